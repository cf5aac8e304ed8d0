#include "pane_drag_handle.h"

#include "mail_look.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace pelorin::mail {

PaneDragHandle::PaneDragHandle(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("paneDragHandle"));
    setAccessibleName(QStringLiteral("Resize message list"));
    setAccessibleDescription(QStringLiteral("Drag, or press Left or Right, to resize the list"));
    setFixedWidth(handleWidth);
    setCursor(Qt::SizeHorCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void PaneDragHandle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), hasFocus() ? MailLook::lightBlue() : MailLook::lightGrey());
    painter.setPen(QColor(0xBD, 0xBD, 0xBD));
    const int middle = width() / 2;
    painter.drawLine(middle, 0, middle, height());
}

void PaneDragHandle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    m_lastX = event->globalPosition().x();
    event->accept();
}

void PaneDragHandle::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const double x = event->globalPosition().x();
    const double delta = x - m_lastX;
    m_lastX = x;
    if (delta != 0)
        Q_EMIT dragged(delta);
    event->accept();
}

void PaneDragHandle::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    event->accept();
}

void PaneDragHandle::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Left) {
        Q_EMIT dragged(-keyStep);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Right) {
        Q_EMIT dragged(keyStep);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace pelorin::mail
