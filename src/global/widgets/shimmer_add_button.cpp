#include "shimmer_add_button.h"

#include "icon_font.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

namespace pelorin::global {

namespace {
constexpr QRgb background = 0xFF044895;
constexpr int radius = 16;
constexpr int plusSize = 28;
constexpr int sweepMs = 2000;
// Rounded up, and on a precise timer, so the rate never goes above framesPerSecond.
constexpr int frameMs =
    (1000 + ShimmerAddButton::framesPerSecond - 1) / ShimmerAddButton::framesPerSecond;
} // namespace

ShimmerAddButton::ShimmerAddButton(const QString &accessibleName, QWidget *parent)
    : QAbstractButton(parent)
{
    setAccessibleName(accessibleName);
    setToolTip(accessibleName);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(side, side);
    m_frames.setInterval(frameMs);
    m_frames.setTimerType(Qt::PreciseTimer);
    connect(&m_frames, &QTimer::timeout, this, &ShimmerAddButton::nextFrame);
}

void ShimmerAddButton::placeInCorner()
{
    if (QWidget *host = parentWidget())
        move(host->width() - side - margin, host->height() - side - margin);
    raise();
}

bool ShimmerAddButton::isShimmering() const
{
    return m_frames.isActive();
}

bool ShimmerAddButton::canBeSeen() const
{
    // The window's own activity: a window shown again keeps the focus without the widgets
    // hearing of it.
    const QWidget *top = window();
    const QWindow *handle = top->windowHandle();
    return isVisible() && !top->isMinimized() && handle && handle->isActive()
           && !visibleRegion().isEmpty();
}

void ShimmerAddButton::followVisibility()
{
    if (!m_clock.isValid())
        return; // never shown yet
    if (!canBeSeen())
        m_frames.stop();
    else if (!m_frames.isActive())
        m_frames.start();
}

void ShimmerAddButton::nextFrame()
{
    if (canBeSeen())
        update();
    else
        m_frames.stop();
}

void ShimmerAddButton::watchWindow()
{
    QWidget *top = window();
    if (top == this)
        return;
    if (m_window != top) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = top;
        m_window->installEventFilter(this);
    }
    if (QWindow *handle = top->windowHandle()) {
        connect(handle,
                &QWindow::activeChanged,
                this,
                &ShimmerAddButton::followVisibility,
                Qt::UniqueConnection);
    }
}

void ShimmerAddButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(shape, QColor(background));
    if (hasFocus()) {
        painter.setPen(QPen(Qt::white, 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), radius - 3, radius - 3);
    }
    painter.drawPixmap(
        (width() - plusSize) / 2,
        (height() - plusSize) / 2,
        IconFont::pixmap(QStringLiteral("plus"), Qt::white, plusSize, devicePixelRatioF()));

    // The band: a soft white stripe crossing from left to right.
    const qreal progress = m_clock.isValid() ? qreal(m_clock.elapsed() % sweepMs) / sweepMs : 0.0;
    const qreal band = width() * 0.6;
    const qreal x = -band + progress * (width() + band);
    QLinearGradient gradient(x, 0, x + band, 0);
    gradient.setColorAt(0, QColor(255, 255, 255, 0));
    gradient.setColorAt(0.5, QColor(255, 255, 255, 51));
    gradient.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setClipPath(shape);
    painter.fillRect(rect(), gradient);

    // A paint after a pause means the button is uncovered or back in view.
    if (!m_frames.isActive())
        followVisibility();
}

void ShimmerAddButton::showEvent(QShowEvent *event)
{
    QAbstractButton::showEvent(event);
    if (!m_clock.isValid())
        m_clock.start();
    watchWindow();
    followVisibility();
}

void ShimmerAddButton::hideEvent(QHideEvent *event)
{
    QAbstractButton::hideEvent(event);
    m_frames.stop();
}

void ShimmerAddButton::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::ParentChange) {
        watchWindow();
        followVisibility();
    }
}

bool ShimmerAddButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::WindowStateChange:
        case QEvent::ActivationChange:
        case QEvent::Show:
        case QEvent::Hide:
            followVisibility();
            break;
        default:
            break;
        }
    }
    return QAbstractButton::eventFilter(watched, event);
}

} // namespace pelorin::global
