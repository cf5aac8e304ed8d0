#include "public_booking.h"

#include <QPainter>

namespace pelorin::slot {

PublicBooking::PublicBooking(QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Booking page"));
    setAccessibleDescription(QStringLiteral("Placeholder"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize PublicBooking::sizeHint() const
{
    return {400, 400};
}

void PublicBooking::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(0xFF455A64), 2));
    // The pen is 2 wide and centred on the box's edge, so an inset of 1 keeps the whole outline
    // within the widget.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.drawRect(box);
    painter.drawLine(box.topLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomLeft());
}

} // namespace pelorin::slot
