/*
 * Event filter that listens on a widget and, from its first show on, also on its top-level window,
 * so one callback runs on both occasions.
 */
#include "global/widgets/window_size_watch.h"

#include <QEvent>

namespace pelorin::global {

WindowSizeWatch::WindowSizeWatch(QWidget *widget, std::function<void()> relayout)
    : QObject(widget)
    , m_widget(widget)
    , m_relayout(std::move(relayout))
{
    widget->installEventFilter(this);
}

bool WindowSizeWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widget && event->type() == QEvent::Show) {
        if (m_window != m_widget->window()) {
            if (m_window)
                m_window->removeEventFilter(this);
            m_window = m_widget->window();
            m_window->installEventFilter(this);
        }
        m_relayout();
    } else if (watched == m_window && event->type() == QEvent::Resize) {
        m_relayout();
    }
    // Returning false passes the event on, so both widgets still handle it themselves.
    return false;
}

} // namespace pelorin::global
