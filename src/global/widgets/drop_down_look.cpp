/*
 * Paints a closed drop-down by hand: the box first, then the elided value, then the chevron on
 * top. Colours are read from the theme on each call, and the only thing kept between calls is the
 * chevron image in QPixmapCache. Each step saves and restores the painter, so a caller gets its
 * own pen, brush and font back.
 */
#include "drop_down_look.h"

#include "assets.h"
#include "theme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

namespace pelorin::global {

namespace {

// The chevron's image, read from disk once: rows paint it many times a frame.
QPixmap arrowImage(bool enabled)
{
    // The cache is shared by the whole application, so each state needs its own key.
    const QString key = enabled ? QStringLiteral("pelorin-drop-down-arrow")
                                : QStringLiteral("pelorin-drop-down-arrow-disabled");
    QPixmap image;
    // QPixmapCache may evict an entry under memory pressure; a miss then just loads the file
    // again.
    if (!QPixmapCache::find(key, &image)) {
        image = QPixmap(DropDownLook::arrowImagePath(enabled));
        QPixmapCache::insert(key, image);
    }
    return image;
}

} // namespace

void DropDownLook::paintBox(QPainter *painter, const QRect &box, DropDownState state)
{
    const Theme::Colors &c = Theme::colors();
    QColor line = c.outline;
    qreal width = 1;
    // Disabled wins over focused, and focused over hovered: a focused box under the pointer keeps
    // the 2 px primary line.
    if (!state.enabled) {
        line = Theme::withAlpha(c.onSurface, 0.12);
    } else if (state.focused) {
        line = c.primary;
        width = 2;
    } else if (state.hovered) {
        line = c.onSurface;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(line, width));
    painter->setBrush(c.surfaceContainerLowest);
    // A pen is centred on its path, so the path moves in by half the width (0.5 or 1) to keep the
    // line inside box.
    const qreal half = width / 2;
    painter->drawRoundedRect(QRectF(box).adjusted(half, half, -half, -half), radius, radius);
    painter->restore();
}

void DropDownLook::paintArrow(QPainter *painter, const QRect &box, bool enabled)
{
    // Where the style sheet's drop-down button puts it: against the border.
    const QRect room(box.right() - arrowRoom, box.top(), arrowRoom, box.height());
    QRect arrow(0, 0, arrowSize, arrowSize);
    arrow.moveCenter(room.center());
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(arrow, arrowImage(enabled));
    painter->restore();
}

void DropDownLook::paint(QPainter *painter,
                         const QRect &box,
                         const QString &text,
                         const QFont &font,
                         DropDownState state)
{
    paintBox(painter, box, state);
    const Theme::Colors &c = Theme::colors();
    const QRect room = textRect(box);
    painter->save();
    painter->setFont(font);
    painter->setPen(state.enabled ? c.onSurface : Theme::withAlpha(c.onSurface, 0.38));
    painter->drawText(room,
                      Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(font).elidedText(text, Qt::ElideRight, room.width()));
    painter->restore();
    paintArrow(painter, box, state.enabled);
}

QRect DropDownLook::textRect(const QRect &box)
{
    // A box 200 wide leaves 200 - 11 - 24 = 165 for the text.
    return box.adjusted(inset, 0, -(arrowRoom + 4), 0);
}

QPixmap DropDownLook::arrowPixmap(bool enabled, qreal devicePixelRatio)
{
    const int side = qRound(arrowSize * devicePixelRatio);
    QPixmap pixmap =
        arrowImage(enabled).scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // At ratio 1.5 the image is 18 pixels wide; the ratio makes it lay out as 12.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QString DropDownLook::arrowImagePath(bool enabled)
{
    return Assets::path(enabled ? QStringLiteral("image/chevron_down.png")
                                : QStringLiteral("image/chevron_down_disabled.png"));
}

} // namespace pelorin::global
