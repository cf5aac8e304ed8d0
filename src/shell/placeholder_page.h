#pragma once

#include <QWidget>

namespace pelorin::shell {

/// A module page that is not built yet: the module's name, centred.
class PlaceholderPage : public QWidget
{
    Q_OBJECT

public:
    explicit PlaceholderPage(const QString &name, QWidget *parent = nullptr);
};

} // namespace pelorin::shell
