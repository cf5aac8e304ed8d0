/*
 * A button that paints its own hover, focus and press background and, while busy, a turning arc.
 * Its text is not painted: the menu puts visible labels into the row, and the button text serves
 * lookup and accessibility. setBusy() reserves layout space for the arc and starts the animation
 * that drives the repaints.
 */
#include "notification_menu_item.h"

#include "global/widgets/theme.h"

#include <QHBoxLayout>
#include <QPainter>

namespace pelorin::shell {

using namespace pelorin::global;

namespace {
constexpr int sidePadding = 16;
}

NotificationMenuItem::NotificationMenuItem(QWidget *parent)
    : QAbstractButton(parent)
    , m_row(new QHBoxLayout(this))
{
    setFixedHeight(rowHeight);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint when the pointer enters or leaves, which the background test in
    // paintEvent() relies on.
    setAttribute(Qt::WA_Hover);
    m_row->setContentsMargins(sidePadding, 4, sidePadding, 4);
    m_row->setSpacing(12);
    m_spin.setStartValue(0);
    m_spin.setEndValue(360);
    m_spin.setDuration(1000);
    m_spin.setLoopCount(-1);
    connect(&m_spin, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void NotificationMenuItem::setBusy(bool busy)
{
    // Without this check a repeated true would insert a second gap, and a repeated false would
    // remove a real item from the row.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy) {
        // The spinner is painted over this space at the start of the row.
        m_row->insertSpacing(0, spinnerSize);
        m_spin.start();
    } else {
        // takeAt() hands over ownership, hence the delete. Index 0 must still be the gap, so put
        // nothing before it while busy.
        delete m_row->takeAt(0);
        m_spin.stop();
    }
    update();
}

QSize NotificationMenuItem::sizeHint() const
{
    return QSize(QAbstractButton::sizeHint().width(), rowHeight);
}

void NotificationMenuItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme::Colors &colors = Theme::colors();
    if (isEnabled() && (underMouse() || hasFocus() || isDown()))
        painter.fillRect(rect(), Theme::withAlpha(colors.onSurface, isDown() ? 0.12 : 0.06));
    if (m_busy) {
        // Starts at the row's left margin, over the reserved gap; (48 - 24) / 2 = 12 centres it
        // vertically.
        const QRectF area(sidePadding, (rowHeight - spinnerSize) / 2.0, spinnerSize, spinnerSize);
        QPen pen(colors.primary, 2.5);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        const int start = m_spin.currentValue().toInt();
        // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock. The
        // minus sign makes the three-quarter arc turn clockwise: at 90 it starts at six o'clock.
        painter.drawArc(area.adjusted(2, 2, -2, -2), -start * 16, 270 * 16);
    }
}

} // namespace pelorin::shell
