/*
 * Turns horizontal drags into a panel width kept within fixed limits and announces each change.
 * The base class's dragged signal leads to dragBy, then to setPanelWidth, the one place that
 * changes m_panelWidth.
 */
#include "lumexa_drag_handle.h"

#include "global/widgets/theme.h"

#include <QPainter>

#include <algorithm>

namespace pelorin::shell {

using namespace pelorin::global;

LumexaDragHandle::LumexaDragHandle(QWidget *parent)
    : PaneResizeHandle(handleWidth, 0, parent)
{
    setObjectName(QStringLiteral("lumexaDragHandle"));
    setAccessibleName(QStringLiteral("Resize Lumexa panel"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    connect(this, &PaneResizeHandle::dragged, this, &LumexaDragHandle::dragBy);
}

qreal LumexaDragHandle::clampPanelWidth(qreal width)
{
    return std::clamp(width, minimumPanelWidth, maximumPanelWidth);
}

void LumexaDragHandle::setPanelWidth(qreal width)
{
    const qreal held = clampPanelWidth(width);
    // Clamped values are never near zero, where qFuzzyCompare is unreliable.
    if (qFuzzyCompare(held, m_panelWidth))
        return;
    m_panelWidth = held;
    Q_EMIT panelWidthChanged(m_panelWidth);
}

void LumexaDragHandle::dragBy(qreal deltaX)
{
    // The panel lies right of the handle: at 420, a movement of -30 gives 450.
    setPanelWidth(m_panelWidth - deltaX);
}

void LumexaDragHandle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const auto &colors = Theme::colors();
    painter.fillRect(rect(), colors.surfaceContainerLow);
    const int x = width() / 2;
    painter.setPen(colors.outlineVariant);
    painter.drawLine(x, 0, x, height());
}

} // namespace pelorin::shell
