/*
 * Paints a round mark from a name and optional text. The background comes from the name alone, the
 * ink from that background's lightness, and both serve either the text or the glyph.
 */
#include "name_circle.h"

#include "global/widgets/avatar.h"
#include "global/widgets/icon_font.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

namespace pelorin::global {

void paintNameCircle(QPainter *painter,
                     const QRect &circle,
                     const QString &name,
                     const QString &text,
                     const QFont &font)
{
    const QColor background = Avatar::colorFor(name);
    const QColor ink = background.lightnessF() > 0.6 ? Qt::black : Qt::white;
    // The caller's pen, font and render hints come back at restore(), so the rest of the row
    // paints as before.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addEllipse(QRectF(circle));
    painter->fillPath(path, background);
    if (text.isEmpty()) {
        // The glyph keeps a fifth of the circle free on each side.
        const int inset = circle.width() / 5;
        // For a circle 40 px wide the inset is 8 and the glyph 24.
        painter->drawPixmap(circle.adjusted(inset, inset, -inset, -inset),
                            IconFont::pixmap(QStringLiteral("account"),
                                             ink,
                                             circle.width() - 2 * inset,
                                             painter->device()->devicePixelRatioF()));
    } else {
        painter->setFont(font);
        painter->setPen(ink);
        painter->drawText(circle, Qt::AlignCenter, text);
    }
    painter->restore();
}

} // namespace pelorin::global
