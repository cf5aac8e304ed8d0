/*
 * Picks each colour by the dark flag from fixed theme shades, except the light accent, which reads
 * the theme's primary at each call.
 */
#include "doc/widgets/sheet_look.h"

#include "global/widgets/theme.h"

namespace pelorin::doc {

using Shade = global::Theme::Shade;

QColor SheetLook::text(bool dark)
{
    return QColor(dark ? Shade::grey200 : Shade::grey900);
}

QColor SheetLook::border(bool dark)
{
    return QColor(dark ? Shade::grey800 : Shade::grey300);
}

QColor SheetLook::accent(bool dark)
{
    return dark ? QColor(Shade::blue200) : global::Theme::colors().primary;
}

} // namespace pelorin::doc
