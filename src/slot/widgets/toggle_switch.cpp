/*
 * Paints a checkable button as a track with a thumb, leaving the toggling itself to the base
 * class. A change of the checked state emits toggled, which schedules a repaint, and paintEvent
 * then derives the thumb's place, size and colours from that state, without an animation in
 * between.
 */
#include "toggle_switch.h"

#include "global/widgets/theme.h"

#include <QPainter>

namespace pelorin::slot {

namespace {
constexpr qreal trackWidth = 52;
constexpr qreal trackHeight = 32;
} // namespace

ToggleSwitch::ToggleSwitch(qreal scale, QWidget *parent)
    : QAbstractButton(parent)
    , m_scale(scale)
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::toggled, this, [this] { update(); });
}

QSize ToggleSwitch::sizeHint() const
{
    // The 4 extra pixels leave 2 on each side for the focus ring; at scale 1 the widget asks for
    // 56 by 36.
    return {int(trackWidth * m_scale) + 4, int(trackHeight * m_scale) + 4};
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    const global::Theme::Colors &colors = global::Theme::colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF track(trackWidth * m_scale, trackHeight * m_scale);
    const QRectF trackRect(QPointF((width() - track.width()) / 2, (height() - track.height()) / 2),
                           track);
    const qreal radius = track.height() / 2;
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.primary);
    } else {
        painter.setPen(QPen(colors.outline, 2 * m_scale));
        painter.setBrush(colors.surfaceContainerHighest);
    }
    // The inset is half the width of the off state's pen, so the outline ends exactly at the
    // track's edge.
    painter.drawRoundedRect(
        trackRect.adjusted(m_scale, m_scale, -m_scale, -m_scale), radius, radius);
    const qreal thumb = (isChecked() ? 24 : 16) * m_scale;
    // The thumb's centre lies one radius in from the track's end. At scale 1 in a 56-pixel-wide
    // widget, that is x = 18 when off and 38 when on.
    const qreal centreX = isChecked() ? trackRect.right() - radius : trackRect.left() + radius;
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? colors.onPrimary : colors.outline);
    painter.drawEllipse(QPointF(centreX, trackRect.center().y()), thumb / 2, thumb / 2);
    if (hasFocus()) {
        painter.setPen(QPen(colors.primary, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(trackRect.adjusted(-1, -1, 1, 1), radius + 1, radius + 1);
    }
}

} // namespace pelorin::slot
