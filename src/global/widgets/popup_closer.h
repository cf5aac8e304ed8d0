#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QPoint;
class QWidget;

namespace pelorin::global {

/// Makes a panel drawn inside the window (a drop-down of a filter field) close like a popup
/// window: on Escape while the focus is in the panel or its owner, and on a press anywhere
/// outside both. It lives as long as the panel.
class PopupCloser : public QObject
{
    Q_OBJECT

public:
    /// Watches panel, opened from owner; close is called at most once.
    static PopupCloser *attach(QWidget *panel, QWidget *owner, std::function<void()> close);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PopupCloser(QWidget *panel, QWidget *owner, std::function<void()> close);
    bool holds(const QWidget *widget) const;
    bool covers(const QPoint &globalPoint) const;
    void closeOnce();

    QPointer<QWidget> m_panel;
    QPointer<QWidget> m_owner;
    std::function<void()> m_close;
};

} // namespace pelorin::global
