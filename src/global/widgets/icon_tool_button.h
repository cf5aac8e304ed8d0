#pragma once

#include <QColor>
#include <QString>

class QToolButton;
class QWidget;

namespace pelorin::global {

/// How makeIconButton draws a button.
struct IconButtonLook
{
    /// The icon's side in pixels.
    int iconSize = 22;
    /// The icon's colour; left invalid, the theme's muted text colour.
    QColor color;
    /// The button's fixed side; 0 leaves the size to the style.
    int side = 0;
    /// Whether a click also gives the button the focus, not only Tab.
    bool clickFocus = false;
};

/// An auto-raised icon button with the pointing cursor; name is its tooltip and accessible name.
QToolButton *makeIconButton(const QString &icon,
                            const QString &name,
                            QWidget *parent,
                            const IconButtonLook &look = {});

/// A 40-pixel icon button of a page's bar: the icon (22 pixels, in the theme's muted text
/// colour), name as its tooltip and accessible name, the pointing cursor.
QToolButton *makeIconToolButton(const QString &name, const QString &icon, QWidget *parent);

} // namespace pelorin::global
