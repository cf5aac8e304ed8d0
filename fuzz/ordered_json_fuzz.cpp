// The ordered JSON reader over any bytes: it reads an object or throws JsonError, and its two
// forms agree on the keys and their order. The quick reader takes what Qt's takes, with the same
// value, and refuses what it refuses.
#include "platform/json/json_error.h"
#include "platform/json/json_parse.h"
#include "platform/json/json_read.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray json(reinterpret_cast<const char *>(data), qsizetype(size));
    using namespace pelorin::platform;
    QJsonParseError error;
    const QJsonDocument qt = QJsonDocument::fromJson(json, &error);
    const std::optional<QJsonValue> quick = parseJson(json);
    // Whichever reader the text is given to, it reads the same.
    const std::optional<QJsonValue> chosen = readJsonDocument(json);
    if (chosen.has_value() != quick.has_value()
        || (chosen && json.indexOf("\xef\xbb\xbf", 1) < 0
            && chosen->toVariant() != quick->toVariant()))
        std::abort();
    if (error.error != QJsonParseError::NoError) {
        if (quick)
            std::abort();
    } else if (!quick) {
        std::abort();
    } else if (json.indexOf("\xef\xbb\xbf", 1) < 0 && quick->toVariant() != qt.toVariant()) {
        // (Qt drops a byte order mark at the start of a string without an escape when read.)
        std::abort();
    }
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
