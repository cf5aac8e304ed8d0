#pragma once

class QColor;
class QWidget;

namespace pelorin::global {

/// Gives widget's text (its palette's window text) color.
void setTextColor(QWidget *widget, const QColor &color);
/// Fills widget's background with color (its palette's window colour, painted by the widget).
void setFillColor(QWidget *widget, const QColor &color);

} // namespace pelorin::global
