// The .xlsx reader over any bytes: it decodes or throws WorkbookError.
#include "platform/workbook/workbook_error.h"
#include "platform/workbook/xlsx_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        pelorin::platform::XlsxReader::decode(bytes);
    } catch (const pelorin::platform::WorkbookError &) {
    }
    return 0;
}
