/*
 * Gives a widget a plain background through its palette; without autoFillBackground Qt would not
 * paint that colour itself.
 */
#include "fill_color.h"

#include <QPalette>
#include <QWidget>

namespace pelorin::global {

void setFillColor(QWidget *widget, const QColor &color)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

} // namespace pelorin::global
