/*
 * Draws a playback position over a duration and turns mouse and key input into seek requests. The
 * owner feeds it through setProgress; presses, drags and keys all pass through seekTo, which moves
 * the handle at once and emits seekRequested, leaving the actual seeking to the listener. Painting
 * and positionAt share the same inset, so the handle appears under the pointer.
 */
#include "scrub_bar.h"

#include "global/widgets/theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace pelorin::meetings {

using global::Theme;

namespace {
constexpr int track = 4;
// Space left free at each end; it must stay at least the handle's radius of 6, or the handle is
// cut off at the start and the end.
constexpr int inset = 8;
} // namespace

ScrubBar::ScrubBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("scrubBar"));
    setAccessibleName(QStringLiteral("Playback position"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(20);
}

QSize ScrubBar::sizeHint() const
{
    return QSize(200, 20);
}

void ScrubBar::setProgress(qint64 position, qint64 duration, qint64 buffered)
{
    // The duration comes first because it is the upper bound of both clamps below, and std::clamp
    // requires that bound not to be under the lower one.
    m_duration = std::max<qint64>(0, duration);
    m_position = std::clamp<qint64>(position, 0, m_duration);
    m_buffered = std::clamp<qint64>(buffered, 0, m_duration);
    // Whole seconds, rounded down: 65900 of 125000 reads "65 of 125 seconds".
    setAccessibleDescription(
        QStringLiteral("%1 of %2 seconds").arg(m_position / 1000).arg(m_duration / 1000));
    update();
}

qint64 ScrubBar::positionAt(int x) const
{
    // At least 1, so a widget no wider than its two insets does not divide by zero. For a width of
    // 216 the track is 200: x = 58 gives 50 / 200 = 0.25, or 30000 of a duration of 120000. An x
    // beyond either end gives that end.
    const int width = std::max(1, this->width() - 2 * inset);
    const double share = std::clamp(double(x - inset) / width, 0.0, 1.0);
    return qint64(share * double(m_duration));
}

void ScrubBar::seekTo(qint64 position)
{
    // Without a duration there is nowhere to seek, so no signal goes out.
    if (m_duration <= 0)
        return;
    // Clamping here lets the callers pass raw sums: Left at 3000 asks for -2000 and seeks to 0.
    m_position = std::clamp<qint64>(position, 0, m_duration);
    update();
    Q_EMIT seekRequested(m_position);
}

void ScrubBar::paintEvent(QPaintEvent *)
{
    const auto &colors = Theme::colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int width = this->width() - 2 * inset;
    const QRectF line(inset, (height() - track) / 2.0, width, track);
    const auto part = [&](qint64 value) {
        // Zero length while the duration is unknown, which also avoids dividing by zero.
        return m_duration > 0 ? width * double(value) / double(m_duration) : 0.0;
    };
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 90));
    painter.drawRoundedRect(line, 2, 2);
    // The buffered part goes under the played part, so the order of these two drawings matters:
    // the later one covers the earlier.
    painter.setBrush(QColor(255, 255, 255, 150));
    painter.drawRoundedRect(QRectF(line.left(), line.top(), part(m_buffered), track), 2, 2);
    painter.setBrush(colors.primaryContainer);
    painter.drawRoundedRect(QRectF(line.left(), line.top(), part(m_position), track), 2, 2);
    const QPointF handle(line.left() + part(m_position), line.center().y());
    painter.setBrush(hasFocus() ? colors.primary : colors.primaryContainer);
    painter.drawEllipse(handle, 6, 6);
}

void ScrubBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        seekTo(positionAt(event->position().toPoint().x()));
}

void ScrubBar::mouseMoveEvent(QMouseEvent *event)
{
    // A move event reports no single button(), so the held buttons are tested instead.
    if (event->buttons() & Qt::LeftButton)
        seekTo(positionAt(event->position().toPoint().x()));
}

void ScrubBar::mouseReleaseEvent(QMouseEvent *event)
{
    // The press was the bar's: its release is no tap on the video behind it.
    event->accept();
}

void ScrubBar::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        seekTo(m_position - keyStep);
        return;
    case Qt::Key_Right:
        seekTo(m_position + keyStep);
        return;
    case Qt::Key_Home:
        seekTo(0);
        return;
    case Qt::Key_End:
        seekTo(m_duration);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace pelorin::meetings
