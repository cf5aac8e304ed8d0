#pragma once

#include <QAccessible>
#include <QPointer>
#include <QWidget>

namespace pelorin::global {

/// What a screen reader meets as a thing a widget draws rather than a widget of its own (a
/// list's row, a tab, a calendar's cell): no object and no children of its own, in the window
/// of the widget that draws it, which is its parent.
class AccessibleDrawnItem : public QAccessibleInterface
{
public:
    explicit AccessibleDrawnItem(QWidget *owner);

    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    void setText(QAccessible::Text, const QString &) override {}

private:
    QPointer<QWidget> m_owner;
};

} // namespace pelorin::global
