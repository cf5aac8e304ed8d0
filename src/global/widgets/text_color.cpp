/*
 * Recolours a widget's text through the WindowText role of its own palette, in every colour group,
 * disabled included.
 */
#include "text_color.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace pelorin::global {

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

} // namespace pelorin::global
