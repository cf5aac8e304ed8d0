#pragma once

#include "platform/delta/delta.h"
#include "platform/docx/docx_limits.h"

#include <QByteArray>

namespace pelorin::platform {

/// Reads the body text of a .docx document held in memory into a delta: one line per
/// paragraph, runs with "bold", "italic" and "underline", lines with "header" (1 to 3, from
/// the Heading 1 to 3 styles) and "list" ("bullet" or "ordered", with "indent" for a deeper
/// level). Tabs stay tabs, line breaks become U+2028; tables give their paragraphs in order;
/// pictures, fields' codes, deleted text and text boxes are left out.
class DocxReader
{
public:
    /// The document's delta, ending with a line break (the empty document for no paragraph).
    /// Throws DocxError for bytes that are no .docx document, unreadable parts, a part with a
    /// DTD, and a document beyond the limits.
    static Delta decode(const QByteArray &bytes, const DocxLimits &limits = {});
};

} // namespace pelorin::platform
