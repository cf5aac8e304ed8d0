#pragma once

#include "platform/delta/delta.h"

#include <QByteArray>

namespace pelorin::platform {

/// Writes a delta as a .docx document: each line a paragraph, "bold", "italic" and "underline"
/// on its runs, "header" 1 to 3 as the Heading 1 to 3 styles (deeper headers as Heading 3),
/// "list" as the List Bullet or List Number style with its numbering ("checked" and
/// "unchecked" as bullets, "indent" as the level). Tabs and U+2028 become tabs and breaks;
/// embeds and other attributes are left out.
class DocxWriter
{
public:
    /// The document's bytes; throws WorkbookError when the archive cannot be built.
    static QByteArray encode(const Delta &delta);
};

} // namespace pelorin::platform
