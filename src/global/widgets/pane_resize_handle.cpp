/*
 * Turns mouse drags and arrow keys into dragged() signals and resizes nothing itself. A left press
 * stores the pointer's x, each move emits the difference from the last x, and the left release
 * ends the drag.
 */
#include "pane_resize_handle.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace pelorin::global {

PaneResizeHandle::PaneResizeHandle(int width, int keyStep, QWidget *parent)
    : QWidget(parent)
    , m_keyStep(keyStep)
{
    setFixedWidth(width);
    setCursor(Qt::SizeHorCursor);
    if (keyStep > 0)
        setFocusPolicy(Qt::StrongFocus);
}

void PaneResizeHandle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    // Screen coordinates are used because the bar may move along with the divider, which would
    // shift its own coordinates under a still pointer.
    m_lastX = event->globalPosition().x();
    event->accept();
}

void PaneResizeHandle::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // Each update reports only this step's movement, so a pane held at a limit starts
    // changing again as soon as the pointer turns back.
    const qreal x = event->globalPosition().x();
    // Pressed at 200 and moved to 205, then 203, the bar reports 5 and then -2.
    const qreal delta = x - m_lastX;
    m_lastX = x;
    if (delta != 0)
        Q_EMIT dragged(delta);
    event->accept();
}

void PaneResizeHandle::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    event->accept();
}

void PaneResizeHandle::keyPressEvent(QKeyEvent *event)
{
    if (m_keyStep > 0 && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        Q_EMIT dragged(event->key() == Qt::Key_Left ? -m_keyStep : m_keyStep);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace pelorin::global
