#pragma once

#include "platform/workbook/workbook_limits.h"

#include <QByteArray>
#include <QByteArrayView>

namespace pelorin::platform {

/// Text of one cell or string as it is read, in UTF-8, and its length as UTF-16 counted piece
/// by piece (the count adds up over bytes), so that many small pieces cost no recount each.
struct CapturedText
{
    QByteArray bytes;
    qsizetype units = 0;

    void clear()
    {
        // resize(0) keeps the buffer: clear() would free it for every cell.
        bytes.resize(0);
        units = 0;
    }
    /// Adds the next piece; throws when the text grows past a cell's length.
    void append(QByteArrayView text, const WorkbookLimits &limits);
};

} // namespace pelorin::platform
