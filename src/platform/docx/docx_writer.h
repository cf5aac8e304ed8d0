#pragma once

#include "platform/delta/delta.h"

#include <QByteArray>

namespace pelorin::platform {

/// Writes a delta as a .docx document, each line a paragraph, so that DocxReader gives the same
/// delta back for all the editor's toolbar makes: "bold", "italic", "underline", "strike",
/// "color", "background" (shading), "code" (the Inline Code style) and "link" (a hyperlink) on
/// runs; "header" 1 to 3 as the Heading styles (deeper as Heading 3), "code-block" and
/// "blockquote" as the Code Block and Quote styles (a header wins over them, a code block over a
/// quote), "list" as numbering at the "indent" level (each numbered list counting from 1 on its
/// own, check lists as box bullets) and "align" as the paragraph's justification. Tabs and
/// U+2028 become tabs and breaks; embeds and other attributes are left out.
class DocxWriter
{
public:
    /// The document's bytes; throws WorkbookError when the archive cannot be built.
    static QByteArray encode(const Delta &delta);
};

} // namespace pelorin::platform
