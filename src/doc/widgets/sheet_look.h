#pragma once

#include <QColor>

namespace pelorin::doc {

/// The spreadsheet editor's colours that follow its light or dark theme, shared by its bars.
class SheetLook
{
public:
    /// The text on the editor's bars.
    static QColor text(bool dark);
    /// The lines between the editor's bars.
    static QColor border(bool dark);
    /// What marks actions and the chosen tab: light blue in the dark, and in the light the
    /// program's own primary colour.
    static QColor accent(bool dark);
};

} // namespace pelorin::doc
