#include "outlined_box.h"

#include "global/widgets/theme.h"

#include <QPainter>
#include <QWidget>

namespace pelorin::board {

void paintOutlinedBox(QPainter &painter, const QWidget &widget)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const auto &colors = global::Theme::colors();
    const bool focused = widget.hasFocus();
    painter.setPen(QPen(focused ? colors.primary : colors.outline, focused ? 2 : 1));
    painter.setBrush(colors.surface);
    painter.drawRoundedRect(QRectF(widget.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

} // namespace pelorin::board
