/*
 * Builds a vertically scrolling area and, on request, leaves its ground unpainted.
 */
#include "global/widgets/page_scroll_area.h"

#include <QFrame>
#include <QScrollArea>

namespace pelorin::global {

QScrollArea *makePageScrollArea(QWidget *parent, PageGround ground)
{
    auto *area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Keeps the area itself out of the Tab order.
    area->setFocusPolicy(Qt::NoFocus);
    if (ground == PageGround::SeeThrough) {
        area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
        // The viewport is a widget of its own and would otherwise still fill its background.
        area->viewport()->setAutoFillBackground(false);
    }
    return area;
}

} // namespace pelorin::global
