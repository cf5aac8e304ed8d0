#pragma once

#include <QString>

class QToolButton;
class QWidget;

namespace pelorin::global {

/// A 40-pixel icon button of a page's bar: the icon (22 pixels, in the theme's muted text
/// colour), name as its tooltip and accessible name, the pointing cursor.
QToolButton *makeIconToolButton(const QString &name, const QString &icon, QWidget *parent);

} // namespace pelorin::global
