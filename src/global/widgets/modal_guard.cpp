#include "modal_guard.h"

#include "focus_rules.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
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

bool isKey(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::KeyRelease
           || type == QEvent::ShortcutOverride;
}

constexpr const char *ownerLinkName = "pelorinModalOwner";

/// Ties a piece to the widget it was opened from; a child of the piece, so it goes with it.
class OwnerLink : public QObject
{
public:
    OwnerLink(QWidget *piece, QWidget *openedFrom)
        : QObject(piece)
        , owner(openedFrom)
    {
        setObjectName(QString::fromLatin1(ownerLinkName));
    }

    QPointer<QWidget> owner;
};

/// The widget that the piece holding widget was opened from, or null when none was.
const QWidget *ownerOf(const QWidget *widget)
{
    for (const QWidget *at = widget; at; at = at->parentWidget()) {
        const auto *link = at->findChild<OwnerLink *>(QString::fromLatin1(ownerLinkName),
                                                      Qt::FindDirectChildrenOnly);
        if (link && link->owner)
            return link->owner;
        if (at->isWindow())
            break;
    }
    return nullptr;
}

} // namespace

ModalGuard::ModalGuard(QWidget *modal, QWidget *focusBefore)
    : QObject(modal)
    , m_modal(modal)
{
    openGuards().append(this);
    if (qApp)
        qApp->installEventFilter(this);
    QWidget *focused = QApplication::focusWidget();
    // A field of the piece that took the focus as it was built hides where it came from.
    if (focusBefore && focused && (focused == modal || modal->isAncestorOf(focused))
        && focusBefore != modal && !modal->isAncestorOf(focusBefore))
        focused = focusBefore;
    // Opened from a menu that is closing, or from no focus at all: back to the control that
    // held the focus in the window behind.
    if ((!focused || focused->window() != modal->window()) && modal->window())
        focused = modal->window()->focusWidget();
    if (focused && focused != modal && !modal->isAncestorOf(focused))
        m_returnFocus = focused;
    // Opened from another piece that is closing (an entry of a sheet): where that one would have
    // given the focus back, should the entry be gone by then.
    for (const QPointer<ModalGuard> &other : std::as_const(openGuards())) {
        if (other && other != this && other->m_modal && focused
            && (other->m_modal == focused || other->m_modal->isAncestorOf(focused)))
            m_fallbackFocus = other->m_returnFocus;
    }
}

ModalGuard::~ModalGuard()
{
    openGuards().removeAll(this);
    // Back to the control that opened the piece, unless the focus has gone elsewhere meanwhile;
    // otherwise it would move on to whatever follows the closed piece in the window.
    QWidget *focused = QApplication::focusWidget();
    const bool focusInside =
        focused && m_modal && (focused == m_modal || m_modal->isAncestorOf(focused));
    if (!focusInside && focused)
        return;
    for (QWidget *target : {m_returnFocus.data(), m_fallbackFocus.data()}) {
        if (target && target->isVisible() && target->isEnabled() && letsThrough(target)) {
            target->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

bool ModalGuard::letsThrough(const QWidget *widget)
{
    ModalGuard *guard = topGuard();
    return !guard || guard->holds(widget);
}

void ModalGuard::belongsTo(QWidget *piece, QWidget *owner)
{
    if (!piece || !owner)
        return;
    delete piece->findChild<OwnerLink *>(QString::fromLatin1(ownerLinkName),
                                         Qt::FindDirectChildrenOnly);
    new OwnerLink(piece, owner);
}

bool ModalGuard::holds(const QWidget *widget) const
{
    if (!m_modal || !widget || !m_modal->isVisible())
        return true;
    // A popup opened from a control inside counts as inside wherever it is laid out.
    for (const QWidget *at = widget; at; at = ownerOf(at)) {
        // Other windows (menus and pickers opened from the modal piece, other dialogs) are not
        // its business.
        if (at->window() != m_modal->window())
            return true;
        if (at == m_modal || m_modal->isAncestorOf(at))
            return true;
    }
    return false;
}

bool ModalGuard::isOwnKey(const QEvent *event, QWidget *receiver)
{
    // Qt hands an ignored key event on to the receiver's parent, the same event each time.
    const auto *key = static_cast<const QKeyEvent *>(event);
    const bool handedOn = event == m_key && m_keyType == int(event->type())
                          && m_keyCode == key->key() && m_keyReceiver
                          && m_keyReceiver->parentWidget() == receiver;
    if (!handedOn) {
        m_key = event;
        m_keyType = int(event->type());
        m_keyCode = key->key();
        m_keyFromInside = holds(receiver);
    }
    m_keyReceiver = receiver;
    return m_keyFromInside;
}

bool ModalGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (!isInput(event->type()) || topGuard() != this || !m_modal)
        return false;
    QWidget *target = nullptr;
    if (watched->isWidgetType()) {
        target = static_cast<QWidget *>(watched);
    } else if (auto *shortcut = qobject_cast<QShortcut *>(watched)) {
        target = qobject_cast<QWidget *>(shortcut->parent());
    }
    if (!target)
        return false;
    if (isKey(event->type()) && watched->isWidgetType() && isOwnKey(event, target)) {
        if (holds(target))
            return false;
        // Left unused inside, it rises to the page behind, which has no say in it. A shortcut
        // override stays unclaimed there, so the dialog's own shortcuts still fire.
        m_key = nullptr;
        if (event->type() != QEvent::ShortcutOverride)
            event->accept();
        return true;
    }
    if (holds(target))
        return false;
    if (event->type() == QEvent::KeyPress)
        FocusRules::focusFirstField(m_modal);
    m_key = nullptr;
    event->accept();
    return true;
}

} // namespace pelorin::global
