#pragma once

#include "platform/delta/delta.h"
#include "platform/docx/docx_limits.h"

#include <QByteArray>

namespace pelorin::platform {

/// Reads the body text of a .docx document held in memory into a delta: one line per
/// paragraph; runs with "bold", "italic", "underline", "strike", "color", "background" (shading
/// or highlight), "code" (an inline code style) and "link" (a hyperlink to an address); lines
/// with "header" (1 to 3, from the Heading styles), "list" ("bullet", "ordered", and "checked"
/// or "unchecked" for box bullets) with "indent" for a deeper level (its numbering's level, or
/// the 2 of "List Bullet 2"), "blockquote" and "code-block" (the Quote and Code Block styles)
/// and "align". Tabs stay tabs, line breaks become U+2028; tables give their paragraphs in
/// order; pictures, page breaks, fields' codes, deleted text and text boxes are left out.
class DocxReader
{
public:
    /// The document's delta, ending with a line break (the empty document for no paragraph).
    /// Throws DocxError for bytes that are no .docx document (a package whose main part is no
    /// word-processing document, a renamed workbook say), unreadable parts, a part with a DTD,
    /// and a document beyond the limits (nesting, paragraph and word length included).
    static Delta decode(const QByteArray &bytes, const DocxLimits &limits = {});
};

} // namespace pelorin::platform
