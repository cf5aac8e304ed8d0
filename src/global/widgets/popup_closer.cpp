#include "popup_closer.h"

#include "modal_guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace pelorin::global {

PopupCloser::PopupCloser(QWidget *panel, QWidget *owner, std::function<void()> close)
    : QObject(panel)
    , m_panel(panel)
    , m_owner(owner)
    , m_close(std::move(close))
{
    qApp->installEventFilter(this);
}

PopupCloser *PopupCloser::attach(QWidget *panel, QWidget *owner, std::function<void()> close)
{
    if (!panel || !qApp)
        return nullptr;
    // Laid out in the window, the panel is still part of a dialog holding its owner.
    ModalGuard::belongsTo(panel, owner);
    return new PopupCloser(panel, owner, std::move(close));
}

bool PopupCloser::holds(const QWidget *widget) const
{
    for (const QWidget *at = widget; at; at = at->parentWidget()) {
        if (at == m_panel || at == m_owner)
            return true;
    }
    return false;
}

bool PopupCloser::covers(const QPoint &globalPoint) const
{
    for (const QWidget *widget : {m_panel.data(), m_owner.data()}) {
        if (widget && widget->isVisible()
            && widget->rect().contains(widget->mapFromGlobal(globalPoint)))
            return true;
    }
    return false;
}

void PopupCloser::closeOnce()
{
    if (!m_close)
        return;
    // Taken out first: the close may delete the panel and with it this object.
    const std::function<void()> close = std::exchange(m_close, nullptr);
    close();
}

bool PopupCloser::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_panel || !m_panel->isVisible())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A press on the owner is its own business (it toggles the panel); the press is also
        // seen again by the parents it propagates to, so the place decides, not the receiver.
        if (watched->isWidgetType() && !holds(static_cast<QWidget *>(watched))
            && !covers(static_cast<QMouseEvent *>(event)->globalPosition().toPoint()))
            closeOnce();
        return false;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && watched->isWidgetType()
            && holds(static_cast<QWidget *>(watched))) {
            QPointer<QWidget> owner = m_owner;
            closeOnce();
            if (owner)
                owner->setFocus(Qt::PopupFocusReason);
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace pelorin::global
