#include "platform/workbook/captured_text.h"

#include "platform/workbook/xlsx_parts.h"

namespace pelorin::platform {

namespace {

// The UTF-16 length of UTF-8 text: a unit per sequence, two for those past the BMP.
qsizetype utf16Length(QByteArrayView bytes)
{
    qsizetype units = 0;
    for (const char c : bytes) {
        const auto byte = uchar(c);
        if ((byte & 0xC0) != 0x80)
            ++units;
        if (byte >= 0xF0)
            ++units;
    }
    return units;
}

} // namespace

void CapturedText::append(QByteArrayView text, const WorkbookLimits &limits)
{
    bytes.append(text);
    units += utf16Length(text);
    if (units > limits.maxCellChars)
        throw XlsxParts::cellTextTooLong(limits);
}

} // namespace pelorin::platform
