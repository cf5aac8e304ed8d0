/*
 * Paints a round icon button with its label underneath, and gives ordinary push buttons the same
 * accent colour. The compact flag decides the circle, the icon and the label font together.
 * sizeHint and paintEvent both count on 6 pixels between circle and label, so a change to one has
 * to be made in the other, or the label no longer fits its space.
 */
#include "meeting_action_button.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"

#include <QPainter>
#include <QPushButton>
#include <QStyleOptionFocusRect>

namespace pelorin::meetings {

namespace {

int labelPixels(bool compact)
{
    return compact ? 10 : 12;
}

QFont labelFont(bool compact)
{
    return global::Theme::pixelFont(labelPixels(compact), QFont::DemiBold);
}

} // namespace

MeetingActionButton::MeetingActionButton(const QString &icon, const QString &label, QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(icon)
{
    setText(label);
    setAccessibleName(label);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void MeetingActionButton::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    // The size policy is Fixed, so the layout keeps the old size until it is told that the hint
    // has changed.
    updateGeometry();
    update();
}

QSize MeetingActionButton::sizeHint() const
{
    const QFontMetrics metrics(labelFont(m_compact));
    // A long label widens the button, with 8 pixels to spare; a short one leaves it as wide as the
    // circle. In compact form a label 70 wide gives 78, one 30 wide gives 56.
    const int width = qMax(circleDiameter(), metrics.horizontalAdvance(text()) + 8);
    return {width, circleDiameter() + 6 + metrics.height()};
}

void MeetingActionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int diameter = circleDiameter();
    const QRect circle((width() - diameter) / 2, 0, diameter, diameter);
    QColor fill(global::Theme::seedColor);
    // Pressed is tested before hover, because a button held down with the mouse is normally under
    // it too.
    if (isDown())
        fill = fill.darker(120);
    else if (underMouse())
        fill = fill.lighter(120);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(circle);
    if (hasFocus()) {
        painter.setPen(QPen(global::Theme::colors().primary, 2));
        painter.setBrush(Qt::NoBrush);
        // The ring would stand 3 pixels outside the circle, but the circle touches the widget's
        // top edge. Keeping it 1 pixel inside the widget, half the pen's width, stops the line
        // from being cut off.
        painter.drawEllipse(
            circle.adjusted(-3, -3, 3, 3).intersected(rect().adjusted(1, 1, -1, -1)));
    }
    const int iconSize = m_compact ? 24 : 30;
    const QPixmap glyph =
        global::IconFont::pixmap(m_icon, Qt::white, iconSize, devicePixelRatioF());
    // QRect::center rounds down for even sizes, hence the + 1. A 56-pixel circle at 0 has its
    // centre at 27, and 27 - 12 + 1 = 16 leaves 16 pixels on both sides of the 24-pixel icon.
    painter.drawPixmap(
        circle.center().x() - iconSize / 2 + 1, circle.center().y() - iconSize / 2 + 1, glyph);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(labelFont(m_compact));
    painter.drawText(QRect(0, diameter + 6, width(), height() - diameter - 6),
                     Qt::AlignHCenter | Qt::AlignTop,
                     text());
}

void applyMeetingAccent(QPushButton *button)
{
    global::Theme::setButtonVariant(button, global::Theme::ButtonVariant::Filled);
    const QColor accent(global::Theme::seedColor);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; }"
                       " QPushButton:hover { background: %2; }"
                       " QPushButton:pressed { background: %3; }")
            .arg(accent.name(), accent.lighter(125).name(), accent.darker(120).name()));
}

} // namespace pelorin::meetings
