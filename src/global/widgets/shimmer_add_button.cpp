#include "shimmer_add_button.h"

#include "icon_font.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace pelorin::global {

namespace {
constexpr QRgb background = 0xFF044895;
constexpr int radius = 16;
constexpr int plusSize = 28;
constexpr int sweepMs = 2000;
} // namespace

ShimmerAddButton::ShimmerAddButton(const QString &accessibleName, QWidget *parent)
    : QAbstractButton(parent)
    , m_sweep(new QVariantAnimation(this))
{
    setAccessibleName(accessibleName);
    setToolTip(accessibleName);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(side, side);
    m_sweep->setStartValue(0.0);
    m_sweep->setEndValue(1.0);
    m_sweep->setDuration(sweepMs);
    m_sweep->setLoopCount(-1);
    connect(m_sweep, &QVariantAnimation::valueChanged, this, [this]() { update(); });
}

void ShimmerAddButton::placeInCorner()
{
    if (QWidget *host = parentWidget())
        move(host->width() - side - margin, host->height() - side - margin);
    raise();
}

bool ShimmerAddButton::isShimmering() const
{
    return m_sweep->state() == QAbstractAnimation::Running;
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
    const qreal progress = m_sweep->currentValue().toReal();
    const qreal band = width() * 0.6;
    const qreal x = -band + progress * (width() + band);
    QLinearGradient gradient(x, 0, x + band, 0);
    gradient.setColorAt(0, QColor(255, 255, 255, 0));
    gradient.setColorAt(0.5, QColor(255, 255, 255, 51));
    gradient.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setClipPath(shape);
    painter.fillRect(rect(), gradient);
}

void ShimmerAddButton::showEvent(QShowEvent *event)
{
    QAbstractButton::showEvent(event);
    if (m_sweep->state() != QAbstractAnimation::Running)
        m_sweep->start();
}

} // namespace pelorin::global
