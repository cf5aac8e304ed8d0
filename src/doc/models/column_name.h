#pragma once

#include <QString>
#include <QStringView>

namespace pelorin::doc {

/// Spreadsheet column names: 0 is A, 25 is Z, 26 is AA, 701 is ZZ, 702 is AAA.
class ColumnName
{
public:
    /// Indexes this far out lie outside any sheet; they stand for names too long to count.
    static constexpr qint64 kOutside = qint64(1) << 50;

    /// The name of a column index counted from 0; the empty name for a negative index.
    static QString fromIndex(qint64 index);
    /// The inverse of fromIndex: c = c * 26 + (code - 64) over the characters, minus one. Other
    /// characters than capitals enter the sum with their codes; the empty name gives -1. A
    /// result beyond +-kOutside is clamped to it.
    static qint64 toIndex(QStringView name);
};

} // namespace pelorin::doc
