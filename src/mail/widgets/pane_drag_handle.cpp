/*
 * Names the grip for screen readers and paints it; its width and key step are handed to the base
 * class.
 */
#include "pane_drag_handle.h"

#include "global/widgets/theme.h"
#include "mail_look.h"

#include <QPainter>

namespace pelorin::mail {

PaneDragHandle::PaneDragHandle(QWidget *parent)
    : global::PaneResizeHandle(handleWidth, keyStep, parent)
{
    setObjectName(QStringLiteral("paneDragHandle"));
    setAccessibleName(QStringLiteral("Resize message list"));
    setAccessibleDescription(QStringLiteral("Drag, or press Left or Right, to resize the list"));
}

void PaneDragHandle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), hasFocus() ? MailLook::lightBlue() : MailLook::lightGrey());
    painter.setPen(QColor(global::Theme::Shade::grey400));
    // A width of 8 gives x = 4, so the line runs down the centre.
    const int middle = width() / 2;
    painter.drawLine(middle, 0, middle, height());
}

} // namespace pelorin::mail
