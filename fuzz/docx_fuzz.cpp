// The .docx reader over any bytes: it decodes or throws DocxError.
#include "platform/docx/docx_error.h"
#include "platform/docx/docx_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        pelorin::platform::DocxReader::decode(bytes);
    } catch (const pelorin::platform::DocxError &) {
    }
    return 0;
}
