#pragma once

#include "platform/workbook/archive_limits.h"

namespace pelorin::platform {

/// The archive bounds and those of a document's content.
struct DocxLimits : ArchiveLimits
{
    /// Largest number of paragraphs, counted as each one starts.
    qint64 maxParagraphs = 1'000'000;
    /// Most characters of text in the whole document.
    qint64 maxTextChars = qint64(64) * 1024 * 1024;
};

} // namespace pelorin::platform
