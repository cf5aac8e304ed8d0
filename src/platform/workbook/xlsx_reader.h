#pragma once

#include "platform/workbook/workbook_limits.h"
#include "platform/workbook/workbook_sheet.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <utility>

namespace pelorin::platform {

/// Reads an .xlsx workbook held in memory into one table of cell texts per sheet.
///
/// Cell texts: shared and inline strings as their text, formula results of string, boolean
/// and error kind as that result, other formulas as their text without "=", booleans as
/// "true"/"false", numbers as digits or the shortest double text, numbers styled with a date or
/// time format as "yyyy-MM-ddTHH:mm:ss.zzz" or "HH:mm:ss", and those styled with an elapsed
/// time ("[h]:mm:ss", "[mm]:ss", "[ss]") as the whole duration in its largest unit ("36:00:00").
class XlsxReader
{
public:
    /// Decodes every sheet. Throws WorkbookError: "Excel format unsupported. Only .xlsx files
    /// are supported" for bytes that are not an .xlsx archive, "Corrupted Excel file." for
    /// unreadable parts, and its own texts for documents with a DTD or beyond the limits.
    static XlsxReader decode(const QByteArray &bytes, const WorkbookLimits &limits = {});

    /// The sheet names in workbook order.
    QStringList sheetNames() const;
    /// The first sheet of that name, or null.
    const WorkbookSheet *sheet(const QString &name) const;
    WorkbookSheet *sheet(const QString &name);
    /// All sheets in workbook order.
    const QList<WorkbookSheet> &sheets() const { return m_sheets; }
    /// Moves all sheets out of the reader, in workbook order.
    QList<WorkbookSheet> takeSheets() { return std::exchange(m_sheets, {}); }

private:
    QList<WorkbookSheet> m_sheets;
};

} // namespace pelorin::platform
