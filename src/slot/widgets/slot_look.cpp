/*
 * Produces the fonts, style sheet text, text colours and shadowed surfaces of the module's
 * widgets, keeping no state between calls.
 */
#include "slot_look.h"

#include "global/widgets/theme.h"

#include <QPainter>
#include <QWidget>

#include <cmath>

namespace pelorin::slot {

QFont SlotLook::font(int pixelSize, QFont::Weight weight)
{
    QFont f = global::Theme::font();
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    return f;
}

QString SlotLook::cardStyle(const QString &name)
{
    // The #name selector limits the rule to the frame with that object name; without it, child
    // labels, which are frames too, would get a border as well.
    return QStringLiteral(
               "QFrame#%1 { background: white; border: 1px solid %2; border-radius: 12px; }")
        .arg(name, QColor(hairline).name());
}

void SlotLook::setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    // Labels draw with WindowText, input fields with Text and buttons with ButtonText, so setting
    // all three covers each kind of widget.
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

void SlotLook::paintSurface(
    QPainter &painter, const QRectF &rect, qreal radius, qreal elevation, const QColor &fill)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A stack of widening, fading outlines stands in for a blurred shadow; the shadow falls a
    // little below the surface like a light from above.
    const int spread = int(std::ceil(elevation));
    const qreal drop = elevation / 2.0;
    for (int i = spread; i > 0; --i) {
        // For elevation 6, i runs from 6 to 1, share from 1/7 to 6/7 and alpha from 2 to 12, so
        // the shadow darkens towards the surface. Elevation 0 skips the loop.
        const qreal share = 1.0 - qreal(i) / (spread + 1);
        painter.setBrush(QColor(0, 0, 0, int(14 * share * share + 2)));
        painter.drawRoundedRect(rect.adjusted(-i / 2.0, -i / 4.0 + drop, i / 2.0, i / 2.0 + drop),
                                radius + i / 2.0,
                                radius + i / 2.0);
    }
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, radius, radius);
    painter.restore();
}

} // namespace pelorin::slot
