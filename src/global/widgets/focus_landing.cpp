#include "global/widgets/focus_landing.h"

#include "global/widgets/focus_rules.h"
#include "global/widgets/modal_guard.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace pelorin::global {

namespace {

QPointer<FocusLanding> installed;

/// A widget that holds the focus without taking keys itself: a page or a frame round pages.
bool isContainer(const QWidget *widget)
{
    return widget && !widget->isWindow() && widget->focusPolicy() == Qt::NoFocus
           && !widget->focusProxy();
}

} // namespace

void FocusLanding::install(QApplication *app)
{
    if (installed || !app)
        return;
    installed = new FocusLanding(app);
}

FocusLanding::FocusLanding(QApplication *app)
    : QObject(app)
    , m_app(app)
{
    connect(app, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        focusChanged(now);
    });
}

void FocusLanding::focusChanged(QWidget *now)
{
    m_waiting = isContainer(now) ? now : nullptr;
    // Every event of the application passes the filter: only while a container waits.
    if (m_waiting && !m_filtering)
        m_app->installEventFilter(this);
    else if (!m_waiting && m_filtering)
        m_app->removeEventFilter(this);
    m_filtering = !m_waiting.isNull();
    if (!m_waiting)
        return;
    // After the switch that handed the focus over has shown the whole page.
    landLater();
}

bool FocusLanding::land()
{
    QWidget *container = m_waiting;
    if (!container || QApplication::focusWidget() != container || !container->isVisible())
        return false;
    // Behind an open sheet or dialog the focus stays where the guard keeps it.
    if (!ModalGuard::letsThrough(container))
        return false;
    return FocusRules::focusFirstField(container);
}

void FocusLanding::landLater()
{
    if (m_landQueued)
        return;
    m_landQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_landQueued = false;
            land();
        },
        Qt::QueuedConnection);
}

bool FocusLanding::eventFilter(QObject *watched, QEvent *event)
{
    // A control showing inside the waiting container: the page has something to focus now.
    if (event->type() == QEvent::Show && m_waiting && watched->isWidgetType()
        && m_waiting->isAncestorOf(static_cast<QWidget *>(watched)))
        landLater();
    return QObject::eventFilter(watched, event);
}

} // namespace pelorin::global
