#pragma once

#include <QStringList>
#include <QWidget>

class QPushButton;

namespace pelorin::doc {

/// The function picker, shown in a 300-pixel bottom sheet: "Insert Function" over ten
/// function buttons, three per line.
class FunctionSelector : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 300;

    explicit FunctionSelector(QWidget *parent = nullptr);

    /// The names offered, in order.
    static QStringList functionNames();
    QPushButton *button(const QString &name) const;

Q_SIGNALS:
    void functionChosen(const QString &name);
};

} // namespace pelorin::doc
