#include "shimmer_add_button.h"

#include "icon_font.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <iterator>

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

// The band's width as a share of the button's.
constexpr qreal bandShare = 0.6;
// How often, in frames, the sweep asks whether any of the button is still in view: a covered
// button gets no paint anyway, so the sweep stops within about a second of it.
constexpr int framesPerViewCheck = ShimmerAddButton::framesPerSecond;

// A soft white stripe, clear at both sides, 20 % white in its middle.
void paintBand(QPainter &painter, qreal x, qreal band, int height)
{
    QLinearGradient gradient(x, 0, x + band, 0);
    gradient.setColorAt(0, QColor(255, 255, 255, 0));
    gradient.setColorAt(0.5, QColor(255, 255, 255, 51));
    gradient.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillRect(QRectF(std::max(0.0, x), 0, band, height), gradient);
}

// What lies inside a rounded rectangle, as a few bands of whole rectangles: each band of a
// corner's rows keeps clear of the curve at its first row. A frame's repaint, clip and flush
// cost by the rectangles, so a handful is cheaper than one a row, and the sliver the band
// leaves out near each corner is too thin to see.
QRegion insideOf(const QRect &rect, int cornerRadius)
{
    QRegion inside(rect.adjusted(0, cornerRadius, 0, -cornerRadius));
    const int rows[] = {0, 2, 5, 9, cornerRadius};
    for (size_t i = 0; i + 1 < std::size(rows); ++i) {
        const qreal rise = cornerRadius - rows[i];
        const int indent = int(
            std::ceil(cornerRadius - std::sqrt(qreal(cornerRadius) * cornerRadius - rise * rise)));
        const int height = rows[i + 1] - rows[i];
        const QRect band(rect.left() + indent, 0, rect.width() - 2 * indent, height);
        inside += band.translated(0, rect.top() + rows[i]);
        inside += band.translated(0, rect.bottom() + 1 - rows[i + 1]);
    }
    return inside;
}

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
        setMask(insideOf(rect().adjusted(faceInset, faceInset, -faceInset, -faceInset),
                         radius - faceInset));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (m_button->hasFocus()) {
            // The focus ring is rare enough to be drawn in full.
            m_button->paintInside(painter, true);
            return;
        }
        // A frame is two copies of what was drawn once: the fill with its plus, and the band at
        // its place, so the sweep costs the least a repaint can.
        const qreal ratio = devicePixelRatioF();
        if (m_base.isNull() || m_base.devicePixelRatio() != ratio) {
            m_base = QPixmap((QSizeF(size()) * ratio).toSize());
            m_base.setDevicePixelRatio(ratio);
            QPainter base(&m_base);
            m_button->paintInside(base, false, false);
            m_band = QPixmap((QSizeF(bandWidth(), height()) * ratio).toSize());
            m_band.setDevicePixelRatio(ratio);
            m_band.fill(Qt::transparent);
            QPainter band(&m_band);
            paintBand(band, 0, bandWidth(), height());
        }
        painter.drawPixmap(0, 0, m_base);
        painter.drawPixmap(QPointF(m_button->bandStart(), 0), m_band);
    }

private:
    int bandWidth() const { return qRound(width() * bandShare); }

    ShimmerAddButton *m_button;
    QPixmap m_base;
    QPixmap m_band;
};

ShimmerAddButton::ShimmerAddButton(const QString &accessibleName, QWidget *parent)
    : QAbstractButton(parent)
{
    // Floats over the page's corner: Tab reaches it after what the page shows.
    setProperty("floatingButton", true);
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

bool ShimmerAddButton::shownInActiveWindow() const
{
    // The window's own activity: a window shown again keeps the focus without the widgets
    // hearing of it.
    const QWidget *top = window();
    const QWindow *handle = top->windowHandle();
    return isVisible() && !top->isMinimized() && handle && handle->isActive();
}

bool ShimmerAddButton::canBeSeen() const
{
    return shownInActiveWindow() && !visibleRegion().isEmpty();
}

bool ShimmerAddButton::mayStillBeSeen()
{
    if (!shownInActiveWindow())
        return false;
    // Whether anything covers the button is the costly question; it is asked now and then.
    if (++m_framesSinceViewCheck < framesPerViewCheck)
        return true;
    m_framesSinceViewCheck = 0;
    return !visibleRegion().isEmpty();
}

void ShimmerAddButton::followVisibility()
{
    if (!m_clock.isValid())
        return; // never shown yet
    if (!canBeSeen()) {
        m_frames.stop();
    } else if (!m_frames.isActive()) {
        m_framesSinceViewCheck = 0;
        m_frames.start();
    }
}

void ShimmerAddButton::nextFrame()
{
    // Painted at once: nothing else waits for the frame, so no posted event is needed.
    if (mayStillBeSeen())
        m_face->repaint();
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

void ShimmerAddButton::paintInside(QPainter &painter, bool withBand, bool withFocus) const
{
    if (withBand || !withFocus) {
        // The face: its mask keeps it inside the round edge, so plain fills do.
        painter.fillRect(rect(), QColor(background));
    } else {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(shapeOf(QRectF(rect()), radius), QColor(background));
    }
    if (withFocus && hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), radius - 3, radius - 3);
    }
    painter.drawPixmap(
        (width() - plusSize) / 2,
        (height() - plusSize) / 2,
        IconFont::pixmap(QStringLiteral("plus"), Qt::white, plusSize, devicePixelRatioF()));
    if (withBand)
        paintBand(painter, bandStart(), width() * bandShare, height());
}

qreal ShimmerAddButton::bandStart() const
{
    // The band crosses from left to right once a sweep, its place following the clock.
    const qreal progress = m_clock.isValid() ? qreal(m_clock.elapsed() % sweepMs) / sweepMs : 0.0;
    const qreal band = width() * bandShare;
    return -band + progress * (width() + band);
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
