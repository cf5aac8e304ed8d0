#include "lumexa_drag_handle.h"

#include "global/widgets/theme.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace pelorin::shell {

using namespace pelorin::global;

LumexaDragHandle::LumexaDragHandle(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("lumexaDragHandle"));
    setAccessibleName(QStringLiteral("Resize Lumexa panel"));
    setFixedWidth(handleWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setCursor(Qt::SizeHorCursor);
}

qreal LumexaDragHandle::clampPanelWidth(qreal width)
{
    return std::clamp(width, minimumPanelWidth, maximumPanelWidth);
}

void LumexaDragHandle::setPanelWidth(qreal width)
{
    const qreal held = clampPanelWidth(width);
    if (qFuzzyCompare(held, m_panelWidth))
        return;
    m_panelWidth = held;
    Q_EMIT panelWidthChanged(m_panelWidth);
}

void LumexaDragHandle::dragBy(qreal deltaX)
{
    setPanelWidth(m_panelWidth - deltaX);
}

void LumexaDragHandle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const auto &colors = Theme::colors();
    painter.fillRect(rect(), colors.surfaceContainerLow);
    const int x = width() / 2;
    painter.setPen(colors.outlineVariant);
    painter.drawLine(x, 0, x, height());
}

void LumexaDragHandle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_isDragging = true;
    m_lastGlobalX = event->globalPosition().x();
    event->accept();
}

void LumexaDragHandle::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_isDragging) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // Each update subtracts only this step's movement, so the width held at a limit starts
    // changing again as soon as the pointer turns back.
    const qreal x = event->globalPosition().x();
    dragBy(x - m_lastGlobalX);
    m_lastGlobalX = x;
    event->accept();
}

void LumexaDragHandle::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_isDragging = false;
    QWidget::mouseReleaseEvent(event);
}

} // namespace pelorin::shell
