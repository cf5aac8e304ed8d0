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
    /// Most characters of one paragraph, and of one stretch of it without a place to wrap:
    /// the editor lays a paragraph out whole on every change, and one past these takes it more
    /// than a frame (docx_bench measures both).
    qint64 maxParagraphChars = 20'000;
    qint64 maxWordChars = 5'000;
};

} // namespace pelorin::platform
