#pragma once

#include <QString>

namespace pelorin::platform {

/// The escapes of a workbook's strings: the format writes a character XML cannot hold as
/// "_xHHHH_" (its UTF-16 code in hex), and an underscore that would read as the start of one as
/// "_x005F_".
class XlsxEscapes
{
public:
    /// The text with its escaped characters decoded; a surrogate is decoded only as half of a
    /// pair, and anything else that is no escape stays as it is.
    static QString decode(const QString &text);
};

} // namespace pelorin::platform
