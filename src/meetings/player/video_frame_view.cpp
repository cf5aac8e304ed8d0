/*
 * Keeps the latest picture and repaints it centred on black whenever a new one is set.
 */
#include "video_frame_view.h"

#include <QPainter>

namespace pelorin::meetings {

VideoFrameView::VideoFrameView(QWidget *parent)
    : QWidget(parent)
{
    // Spares Qt the background fill; it holds because paintEvent covers the whole rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void VideoFrameView::setFrame(QImage frame)
{
    m_frame = std::move(frame);
    update();
}

void VideoFrameView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_frame.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QSize fitted = m_frame.size();
    // A 1920x1080 picture in an 800x600 view becomes 800x450, drawn from y = 75.
    fitted.scale(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                       fitted);
    painter.drawImage(target, m_frame);
}

} // namespace pelorin::meetings
