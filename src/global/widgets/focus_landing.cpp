#include "global/widgets/focus_landing.h"

#include "global/widgets/bottom_sheet.h"
#include "global/widgets/focus_rules.h"
#include "global/widgets/modal_guard.h"
#include "global/widgets/overlay_frame.h"
#include "global/widgets/panel_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace pelorin::global {

namespace {

constexpr const char *startProperty = "focusLandingStart";

// Long enough for a page to load over a slow connection, short enough that the focus does not
// jump under a user who has looked away from the window and back.
int patience = 10000;

QPointer<FocusLanding> running;

/// A widget that holds the focus without taking keys itself: a page or a frame round pages.
bool isContainer(const QWidget *widget)
{
    return widget && !widget->isWindow() && widget->focusPolicy() == Qt::NoFocus
           && !widget->focusProxy();
}

bool holds(const QWidget *outer, const QWidget *widget)
{
    return outer && widget && (outer == widget || outer->isAncestorOf(widget));
}

/// True inside a dialog, a sheet or a window of its own: there the focus starts at a field.
bool isInDialog(QWidget *widget)
{
    if (qobject_cast<QDialog *>(widget->window()))
        return true;
    for (QWidget *at = widget; at; at = at->parentWidget()) {
        if (qobject_cast<OverlayFrame *>(at) || qobject_cast<BottomSheet *>(at))
            return true;
    }
    return false;
}

/// The shown widget inside target named as its start, or null: a control, or a part that takes
/// no focus itself (the page stack of a frame round pages) and holds the start of what it shows.
QWidget *namedStart(QWidget *target)
{
    const QList<QWidget *> inside = target->findChildren<QWidget *>();
    for (QWidget *widget : inside) {
        if (widget->property(startProperty).toBool() && widget->isEnabled()
            && widget->isVisibleTo(target))
            return widget;
    }
    return nullptr;
}

} // namespace

void FocusLanding::install(QApplication *app)
{
    static bool installed = false;
    if (installed || !app)
        return;
    installed = true;
    connect(app, &QApplication::focusChanged, app, [](QWidget *, QWidget *now) {
        if (!isContainer(now))
            return;
        // A wait for the page this container holds or stands in goes on as it was asked.
        if (waiting() && running->m_target
            && (holds(running->m_target, now) || holds(now, running->m_target)))
            return;
        land(now, isInDialog(now) ? Start::Field : Start::Page);
    });
}

void FocusLanding::markStart(QWidget *control)
{
    if (control)
        control->setProperty(startProperty, true);
}

QWidget *FocusLanding::startOf(QWidget *target, Start start)
{
    if (!target)
        return nullptr;
    if (QWidget *named = namedStart(target)) {
        // A named part still empty (its page loading) is waited for, not passed over.
        const bool control = (named->focusPolicy() & Qt::TabFocus) && !named->focusProxy();
        return control ? named : startOf(named, start);
    }
    if (start == Start::Field)
        return FocusRules::firstField(target);
    const QList<QWidget *> stops = FocusRules::stopsInReadingOrder(target);
    return stops.isEmpty() ? nullptr : stops.constFirst();
}

void FocusLanding::land(QWidget *target, Start start, From from)
{
    if (!target)
        return;
    // After the showing or the loading at hand: a dialog orders its Tab stops for what shows.
    if (auto *dialog = OverlayFrame::enclosing<PanelDialog>(target))
        dialog->orderTabs();
    if (running)
        running->end();
    running = new FocusLanding(target, start, from);
}

bool FocusLanding::waiting()
{
    return running && !running->m_ended;
}

void FocusLanding::setPatience(int milliseconds)
{
    patience = milliseconds;
}

FocusLanding::FocusLanding(QWidget *target, Start start, From from)
    : QObject(target)
    , m_target(target)
    , m_start(start)
    , m_from(from == From::Window  ? target->window()
             : from == From::Frame ? OverlayFrame::enclosing<OverlayFrame>(target)
                                   : nullptr)
    , m_window(target->window())
    , m_seen(target->window()->focusWidget())
{
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &FocusLanding::focusMoved);
    if (m_from) {
        m_patience = new QTimer(this);
        m_patience->setSingleShot(true);
        connect(m_patience, &QTimer::timeout, this, &FocusLanding::leaveControls);
        m_patience->start(patience);
    }
    askSoon();
}

void FocusLanding::ask()
{
    focusMoved();
    if (m_ended)
        return;
    if (!m_target || !m_window) {
        end();
        return;
    }
    // Hidden for now (a page behind another), or behind an open sheet or dialog: a later
    // showing or layout asks again.
    if (!m_target->isVisible() || !ModalGuard::letsThrough(m_target))
        return;
    QWidget *focused = m_window->focusWidget();
    if (holds(m_target, focused) && !isContainer(focused)) {
        end();
        return;
    }
    const bool mayTake = !focused || isContainer(focused) || holds(m_from, focused);
    if (!mayTake) {
        end();
        return;
    }
    QWidget *start = startOf(m_target, m_start);
    if (!start)
        return;
    // The window may not be active yet: the focus set now is the one it takes when it is.
    m_seen = start;
    start->setFocus(Qt::OtherFocusReason);
    end();
}

void FocusLanding::askSoon()
{
    if (m_asked || m_ended)
        return;
    m_asked = true;
    // After the event at hand is handled: a layout asked for is laid out by then.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_asked = false;
            ask();
        },
        Qt::QueuedConnection);
}

void FocusLanding::focusMoved()
{
    if (m_ended || !m_window)
        return;
    QWidget *now = m_window->focusWidget();
    if (now == m_seen)
        return;
    m_seen = now;
    // Nowhere, or a container a stack handed it to: nobody chose that, the wait goes on.
    if (!now || isContainer(now))
        return;
    // A control took it (the page's own doing, a shortcut, a mnemonic, a screen reader): it
    // stays there.
    end();
}

void FocusLanding::leaveControls()
{
    m_from = nullptr;
    if (m_patience)
        m_patience->stop();
    QWidget *focused = m_window ? m_window->focusWidget() : nullptr;
    if (focused && !isContainer(focused))
        end();
}

void FocusLanding::end()
{
    if (m_ended)
        return;
    m_ended = true;
    qApp->removeEventFilter(this);
    disconnect(qApp, &QApplication::focusChanged, this, &FocusLanding::focusMoved);
    deleteLater();
}

bool FocusLanding::inWindow(const QObject *object) const
{
    return object->isWidgetType() && holds(m_window, static_cast<const QWidget *>(object));
}

bool FocusLanding::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::LayoutRequest:
        if (inWindow(watched))
            askSoon();
        break;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
        // The user acts in the window: what they are using is theirs from now on.
        if (m_from && inWindow(watched))
            leaveControls();
        break;
    default:
        break;
    }
    return false;
}

} // namespace pelorin::global
