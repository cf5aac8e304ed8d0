#include "modal_guard.h"

#include "focus_rules.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QShortcut>
#include <QWidget>

namespace pelorin::global {

namespace {

QList<QPointer<ModalGuard>> &openGuards()
{
    static QList<QPointer<ModalGuard>> guards;
    return guards;
}

ModalGuard *topGuard()
{
    QList<QPointer<ModalGuard>> &guards = openGuards();
    while (!guards.isEmpty() && !guards.constLast())
        guards.removeLast();
    return guards.isEmpty() ? nullptr : guards.constLast().data();
}

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}

} // namespace

ModalGuard::ModalGuard(QWidget *modal)
    : QObject(modal)
    , m_modal(modal)
{
    openGuards().append(this);
    if (qApp)
        qApp->installEventFilter(this);
    QWidget *focused = QApplication::focusWidget();
    if (focused && focused != modal && !modal->isAncestorOf(focused))
        m_returnFocus = focused;
}

ModalGuard::~ModalGuard()
{
    openGuards().removeAll(this);
    // Back to the control that opened the piece, unless the focus has gone elsewhere meanwhile;
    // otherwise it would move on to whatever follows the closed piece in the window.
    QWidget *focused = QApplication::focusWidget();
    const bool focusInside =
        focused && m_modal && (focused == m_modal || m_modal->isAncestorOf(focused));
    if (m_returnFocus && (focusInside || !focused) && m_returnFocus->isVisible()
        && m_returnFocus->isEnabled() && letsThrough(m_returnFocus))
        m_returnFocus->setFocus(Qt::OtherFocusReason);
}

bool ModalGuard::letsThrough(const QWidget *widget)
{
    ModalGuard *guard = topGuard();
    return !guard || guard->holds(widget);
}

bool ModalGuard::holds(const QWidget *widget) const
{
    if (!m_modal || !widget || !m_modal->isVisible())
        return true;
    // Other windows (menus and pickers opened from the modal piece, other dialogs) are not its
    // business.
    if (widget->window() != m_modal->window())
        return true;
    return widget == m_modal || m_modal->isAncestorOf(widget);
}

bool ModalGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (!isInput(event->type()) || topGuard() != this || !m_modal)
        return false;
    const QWidget *target = nullptr;
    if (watched->isWidgetType()) {
        target = static_cast<QWidget *>(watched);
    } else if (auto *shortcut = qobject_cast<QShortcut *>(watched)) {
        target = qobject_cast<QWidget *>(shortcut->parent());
    }
    if (!target || holds(target))
        return false;
    if (event->type() == QEvent::KeyPress)
        FocusRules::focusFirstField(m_modal);
    event->accept();
    return true;
}

} // namespace pelorin::global
