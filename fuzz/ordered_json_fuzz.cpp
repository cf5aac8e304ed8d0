// The ordered JSON reader over any bytes: it reads an object or throws JsonError, and its two
// forms agree on the keys and their order.
#include "platform/json/json_error.h"
#include "platform/json/json_read.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray json(reinterpret_cast<const char *>(data), qsizetype(size));
    using namespace pelorin::platform;
    try {
        const JsonEntries entries = readOrderedEntries(json);
        const RawJsonEntries raw = readRawEntries(json);
        if (entries.size() != raw.size())
            std::abort();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (entries[i].first != raw[i].first || readValue(raw[i].second) != entries[i].second)
                std::abort();
        }
    } catch (const JsonError &) {
    }
    return 0;
}
