#pragma once

#include "platform/workbook/workbook_error.h"
#include "platform/workbook/workbook_limits.h"
#include "platform/workbook/xml_entry_reader.h"
#include "platform/workbook/xml_scanner.h"
#include "platform/workbook/zip_archive_reader.h"

#include <QString>

#include <utility>

namespace pelorin::platform {

/// Reading the parts of an .xlsx package, with the workbook's wording of each refusal: the
/// small parts through Qt's reader, the large ones (sheets, shared strings) through the scanner.
/// Its static refusals make it the Failures type readXmlEntry takes.
class XlsxParts
{
public:
    /// The reader keeps a token's whole text until its end tag: input this long without a
    /// token is no cell a workbook may hold (32,767 characters, each at most a 10-byte
    /// reference).
    static constexpr qint64 kMaxBytesWithoutToken = 1024 * 1024;

    static WorkbookError declarationsRefused();
    static WorkbookError corrupted();
    static WorkbookError tooLarge();
    static WorkbookError cellTextTooLong(const WorkbookLimits &limits);

    /// Hands each token of a small part to onToken, as readXmlEntry does.
    template <typename Handler>
    static void parse(ZipArchiveReader &zip, const QString &name, Handler &&onToken)
    {
        readXmlEntry<XlsxParts>(zip, name, std::forward<Handler>(onToken), kMaxBytesWithoutToken);
    }

    /// Streams a large part through the scanner.
    static void scan(ZipArchiveReader &zip, const QString &name, XmlScanner::Handler &handler);

    /// The text in an allocation of its own size: parsing buffers and number formatting leave
    /// room to grow, which a million stored cells would carry for nothing.
    static QString exact(const QString &text);
};

} // namespace pelorin::platform
