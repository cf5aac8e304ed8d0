#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace pelorin::platform {

/// A formula a column or row filled from one cell shares with it: the file stores the text
/// once, on the first cell, and the other cells read it moved to their own place.
class SharedFormula
{
public:
    /// The formula's UTF-8 text as it reads rows and columns away from the cell that holds it:
    /// each relative row and column of a reference (A1, A1:B2, A:A, 1:1) moves by the offset,
    /// the parts fixed by '$', text in double quotes, sheet names in single quotes and
    /// bracketed parts stay; a reference moved off the sheet reads "#REF!", a range as a whole
    /// when either end leaves it.
    static QByteArray moved(QByteArrayView formula, qint64 rows, qint64 columns);
};

} // namespace pelorin::platform
