/*
 * Turns a held left button into a signal by filtering the target's mouse events. A press starts
 * the timer, straying or another button stops it, and its timeout emits the signal while the
 * button is still down. The release then reads both the timer and the fired flag.
 */
#include "global/widgets/long_press_detector.h"

#include <QMouseEvent>
#include <QWidget>

namespace pelorin::global {

LongPressDetector::LongPressDetector(QWidget *target)
    : QObject(target)
    , m_target(target)
    , m_timer(this)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(holdMs);
    connect(&m_timer, &QTimer::timeout, this, [this]() {
        m_fired = true;
        Q_EMIT longPressed(m_pressPoint);
    });
    target->installEventFilter(this);
}

bool LongPressDetector::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_target)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    // The second press of a quick pair arrives as a double click, so it must start a hold too.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        m_fired = false;
        const QPoint at = mouse->position().toPoint();
        if (mouse->button() == Qt::LeftButton && (!m_startsAt || m_startsAt(at))) {
            m_pressPoint = at;
            m_timer.start();
        } else {
            m_timer.stop();
        }
        break;
    }
    case QEvent::MouseMove:
        // With the default slop of 8, moving 5 across and 4 down makes 9 and ends the hold.
        if (m_timer.isActive()
            && (static_cast<QMouseEvent *>(event)->position().toPoint() - m_pressPoint)
                       .manhattanLength()
                   > m_slop)
            m_timer.stop();
        break;
    case QEvent::MouseButtonRelease:
        // Read before the timer stops: a timer still running is what makes this release a tap.
        m_tap = m_timer.isActive() && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        m_timer.stop();
        if (m_fired && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_fired = false;
            if (m_passesRelease)
                break;
            event->accept();
            return true;
        }
        break;
    case QEvent::ContextMenu:
    case QEvent::Hide:
        m_timer.stop();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace pelorin::global
