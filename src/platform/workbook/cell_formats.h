#pragma once

#include "platform/workbook/number_format.h"
#include "platform/workbook/workbook_limits.h"
#include "platform/workbook/zip_archive_reader.h"

#include <QList>
#include <QString>

namespace pelorin::platform {

/// The number formats of a workbook's cell styles, read from its styles part.
class CellFormats
{
public:
    /// What each cell style (by its index in <cellXfs>) makes of a number: the built-in dates
    /// and times by their id, every other format by its code, since ids from 164 on are only
    /// the order of a file's own formats. Only the formats under <numFmts> are the cells'; a
    /// conditional format's own (under <dxfs>) may reuse an id.
    static QList<NumberFormat>
    read(ZipArchiveReader &zip, const QString &name, const WorkbookLimits &limits);
};

} // namespace pelorin::platform
