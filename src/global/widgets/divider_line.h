#pragma once

#include <QColor>
#include <Qt>

class QFrame;
class QWidget;

namespace pelorin::global {

/// A plain one-pixel line across the parent's layout (Qt::Horizontal) or down it (Qt::Vertical),
/// in color; left invalid, the theme's outline variant.
QFrame *makeDivider(Qt::Orientation orientation, QWidget *parent, const QColor &color = {});

} // namespace pelorin::global
