/*
 * Builds flat tool buttons that carry an icon-font glyph, with one general builder that takes a
 * look and a shorthand that fills in the look for bar buttons.
 */
#include "global/widgets/icon_tool_button.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"

#include <QToolButton>

namespace pelorin::global {

QToolButton *makeIconButton(const QString &icon,
                            const QString &name,
                            QWidget *parent,
                            const IconButtonLook &look)
{
    auto *button = new QToolButton(parent);
    button->setToolTip(name);
    button->setAccessibleName(name);
    button->setAutoRaise(true);
    if (look.side > 0)
        button->setFixedSize(look.side, look.side);
    button->setIconSize(QSize(look.iconSize, look.iconSize));
    button->setCursor(Qt::PointingHandCursor);
    if (look.clickFocus)
        button->setFocusPolicy(Qt::StrongFocus);
    // The theme colour is read once, when the button is made, and goes into the icon.
    const QColor color = look.color.isValid() ? look.color : Theme::colors().onSurfaceVariant;
    button->setIcon(IconFont::icon(icon, color, look.iconSize));
    return button;
}

QToolButton *makeIconToolButton(const QString &name, const QString &icon, QWidget *parent)
{
    // The other fields keep their defaults, so a 22-pixel icon has 9 pixels on each side.
    IconButtonLook look;
    look.side = 40;
    return makeIconButton(icon, name, parent, look);
}

} // namespace pelorin::global
