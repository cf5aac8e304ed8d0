/*
 * Draws a raised button and drives its press state from mouse, keyboard and focus events. The
 * handlers go through setPressed, which flips m_pressed and starts two animations. Their ticks
 * schedule repaints, and paintEvent reads the animated values rather than the flag. The action
 * hangs on the clicked signal, so a completed press reaches it through click() in a release
 * handler.
 */
#include "press_button.h"

#include "slot_look.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace pelorin::slot {

namespace {
constexpr qreal pressedOpacity = 0.7;
constexpr qreal restingElevation = 6;
constexpr qreal pressedElevation = 2;
constexpr int labelSize = 16;
} // namespace

PressButton::PressButton(const QString &label,
                         std::function<void()> action,
                         const QColor &fill,
                         Shape shape,
                         QWidget *parent)
    : QAbstractButton(parent)
    , m_fill(fill)
    , m_shape(shape)
{
    setText(label);
    setAccessibleName(label);
    setFont(SlotLook::font(labelSize, QFont::Medium));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Equal start and end values give currentValue() a resting value to paint with before the
    // first press starts an animation.
    m_opacity.setDuration(100);
    m_opacity.setStartValue(1.0);
    m_opacity.setEndValue(1.0);
    m_elevation.setDuration(200);
    m_elevation.setStartValue(restingElevation);
    m_elevation.setEndValue(restingElevation);
    connect(&m_opacity, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(&m_elevation, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // Calling an empty std::function throws, so an empty action is not connected at all.
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

qreal PressButton::targetOpacity() const
{
    return m_pressed ? pressedOpacity : 1.0;
}

qreal PressButton::targetElevation() const
{
    return m_pressed ? pressedElevation : restingElevation;
}

QSize PressButton::sizeHint() const
{
    // The 32 leaves 16 on either side of the label. With a line height of 20 and a vertical
    // padding of 15, the height is 20 + 30 + 8 = 58.
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 32 + 2 * shadowRoom,
            metrics.height() + 2 * m_shape.verticalPadding + 2 * shadowRoom};
}

QSize PressButton::minimumSizeHint() const
{
    return sizeHint();
}

void PressButton::setPressed(bool pressed)
{
    // Without this check, losing focus or releasing on an idle button would restart both
    // animations.
    if (m_pressed == pressed)
        return;
    m_pressed = pressed;
    const auto animateTo = [](QVariantAnimation &animation, qreal target) {
        // Read before setStartValue, which recalculates the current value. A release halfway
        // through a press thus turns back from what is on screen, say from 0.85 to 1.0, without a
        // jump.
        const QVariant from = animation.currentValue();
        animation.stop();
        animation.setStartValue(from.isValid() ? from : QVariant(target));
        animation.setEndValue(target);
        animation.start();
    };
    animateTo(m_opacity, targetOpacity());
    animateTo(m_elevation, targetElevation());
    update();
}

bool PressButton::isPressKey(int key)
{
    // Enter comes as Space (ControlInput).
    return key == Qt::Key_Space || key == Qt::Key_Select;
}

void PressButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setPressed(true);
    event->accept();
}

void PressButton::mouseMoveEvent(QMouseEvent *event)
{
    // Leaving the button cancels the press for good; coming back does not revive it.
    if (m_pressed && !rect().contains(event->position().toPoint()))
        setPressed(false);
    event->accept();
}

void PressButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Taken before setPressed(false) clears the flag. A press cancelled by leaving has already
    // cleared it, so coming back and releasing clicks nothing.
    const bool completes = m_pressed && rect().contains(event->position().toPoint());
    setPressed(false);
    event->accept();
    if (completes)
        click();
}

void PressButton::keyPressEvent(QKeyEvent *event)
{
    // A key held down sends auto-repeat events; leaving those to the base class keeps one hold to
    // one click.
    if (isPressKey(event->key()) && !event->isAutoRepeat()) {
        setPressed(true);
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void PressButton::keyReleaseEvent(QKeyEvent *event)
{
    if (isPressKey(event->key()) && !event->isAutoRepeat()) {
        const bool completes = m_pressed;
        setPressed(false);
        event->accept();
        if (completes)
            click();
        return;
    }
    QAbstractButton::keyReleaseEvent(event);
}

void PressButton::focusOutEvent(QFocusEvent *event)
{
    // The key release would go to the newly focused widget, so losing focus ends the press here
    // without a click.
    setPressed(false);
    QAbstractButton::focusOutEvent(event);
}

void PressButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity.currentValue().toReal());
    // Only the painting leaves the shadow margin out; the mouse handlers test the whole rect(), so
    // a press on the margin counts too.
    const QRectF surface =
        QRectF(rect()).adjusted(shadowRoom, shadowRoom, -shadowRoom, -shadowRoom);
    SlotLook::paintSurface(
        painter, surface, m_shape.surfaceRadius, m_elevation.currentValue().toReal(), m_fill);
    if (hasFocus()) {
        // The 2-pixel pen is centred on its path, so an inset of 1 keeps the ring within the
        // surface.
        painter.setPen(QPen(m_fill.darker(150), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(surface.adjusted(1, 1, -1, -1), m_shape.radius, m_shape.radius);
    }
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(surface, Qt::AlignCenter, text());
}

} // namespace pelorin::slot
