#pragma once

#include <QWidget>

namespace pelorin::board {

/// Holds the place of a board view that is not built yet: its name in the middle of the page.
class ViewStandIn : public QWidget
{
    Q_OBJECT

public:
    explicit ViewStandIn(const QString &viewName, QWidget *parent = nullptr);
};

} // namespace pelorin::board
