/*
 * Changes one role of a widget's palette at a time, so its other colours stay as they were.
 */
#include "palette_colors.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace pelorin::global {

namespace {

void setPaletteColor(QWidget *widget, QPalette::ColorRole role, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

} // namespace

void setTextColor(QWidget *widget, const QColor &color)
{
    setPaletteColor(widget, QPalette::WindowText, color);
}

void setFillColor(QWidget *widget, const QColor &color)
{
    // Without this the widget would not fill its background, and the Window colour would not show.
    widget->setAutoFillBackground(true);
    setPaletteColor(widget, QPalette::Window, color);
}

} // namespace pelorin::global
