/*
 * Draws a push button that paints a turning arc in place of its label while loading: setLoading
 * runs an endless animation whose ticks request repaints, and paintEvent reads its current angle.
 */
#include "loading_button.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace pelorin::core {

namespace {
constexpr int spinnerSize = 22;
}

LoadingButton::LoadingButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    setAccessibleName(text);
    m_spin.setStartValue(0.0);
    m_spin.setEndValue(360.0);
    m_spin.setDuration(900);
    m_spin.setLoopCount(-1);
    connect(&m_spin, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void LoadingButton::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    if (loading)
        m_spin.start();
    else
        m_spin.stop();
    // Stopping produces no further ticks, so the label needs this repaint to come back.
    update();
}

void LoadingButton::paintEvent(QPaintEvent *event)
{
    if (!m_loading) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Only the style option's copy is cleared; the button keeps its own text.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);

    painter.setRenderHint(QPainter::Antialiasing);
    // Centres the circle: a 100 by 40 button gives x 39 and y 9.
    const QRectF box(
        (width() - spinnerSize) / 2.0, (height() - spinnerSize) / 2.0, spinnerSize, spinnerSize);
    QPen pen(Qt::white, 2.5);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const double angle = m_spin.currentValue().toDouble();
    // Qt counts arcs in sixteenths of a degree, counter-clockwise; turn it clockwise.
    painter.drawArc(box, int(-angle * 16), 270 * 16);
}

} // namespace pelorin::core
