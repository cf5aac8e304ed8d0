#include "shimmer_add_button.h"

#include "icon_font.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

#include <algorithm>

namespace pelorin::global {

namespace {
constexpr QRgb background = 0xFF044895;
constexpr int radius = 16;
constexpr int plusSize = 28;
constexpr int sweepMs = 2000;
// Rounded up, and on a precise timer, so the rate never goes above framesPerSecond.
constexpr int frameMs =
    (1000 + ShimmerAddButton::framesPerSecond - 1) / ShimmerAddButton::framesPerSecond;
// The sweep's layer keeps this far inside the button's edge, where the fill is whole, so what
// it covers is opaque and nothing under the button repaints with it.
constexpr int faceInset = 2;

QPainterPath shapeOf(const QRectF &rect, qreal cornerRadius)
{
    QPainterPath shape;
    shape.addRoundedRect(rect, cornerRadius, cornerRadius);
    return shape;
}

} // namespace

// The inside of the button, where the band sweeps: opaque within its mask, so a frame of the
// sweep repaints this layer alone.
class ShimmerAddButton::Face : public QWidget
{
public:
    explicit Face(ShimmerAddButton *button)
        : QWidget(button)
        , m_button(button)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(button->rect());
        const QPainterPath inside =
            shapeOf(QRectF(rect()).adjusted(faceInset, faceInset, -faceInset, -faceInset),
                    radius - faceInset);
        setMask(QRegion(inside.toFillPolygon().toPolygon()));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_button->paintInside(painter, true);
    }

private:
    ShimmerAddButton *m_button;
};

ShimmerAddButton::ShimmerAddButton(const QString &accessibleName, QWidget *parent)
    : QAbstractButton(parent)
{
    setAccessibleName(accessibleName);
    setToolTip(accessibleName);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(side, side);
    m_face = new Face(this);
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
        m_face->update();
    else
        m_frames.stop();
}

QWidget *ShimmerAddButton::sweepLayer() const
{
    return m_face;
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

void ShimmerAddButton::paintInside(QPainter &painter, bool withBand) const
{
    if (withBand) {
        // The face: its mask keeps it inside the round edge, so plain fills do.
        painter.fillRect(rect(), QColor(background));
    } else {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(shapeOf(QRectF(rect()), radius), QColor(background));
    }
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), radius - 3, radius - 3);
    }
    painter.drawPixmap(
        (width() - plusSize) / 2,
        (height() - plusSize) / 2,
        IconFont::pixmap(QStringLiteral("plus"), Qt::white, plusSize, devicePixelRatioF()));
    if (!withBand)
        return;
    // The band: a soft white stripe crossing from left to right.
    const qreal progress = m_clock.isValid() ? qreal(m_clock.elapsed() % sweepMs) / sweepMs : 0.0;
    const qreal band = width() * 0.6;
    const qreal x = -band + progress * (width() + band);
    QLinearGradient gradient(x, 0, x + band, 0);
    gradient.setColorAt(0, QColor(255, 255, 255, 0));
    gradient.setColorAt(0.5, QColor(255, 255, 255, 51));
    gradient.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillRect(QRectF(std::max(0.0, x), 0, band, height()), gradient);
}

void ShimmerAddButton::paintEvent(QPaintEvent *)
{
    // The rounded edge over what lies under the corners; the face draws the inside and the band.
    QPainter painter(this);
    paintInside(painter, false);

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
