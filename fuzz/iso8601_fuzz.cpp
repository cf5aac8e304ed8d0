// The ISO-8601 reader over any text: what it reads is written and read back to the same instant.
#include "platform/date_format/iso8601.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>

using pelorin::platform::Iso8601;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // A zone with local mean time, summer time and a jump or two.
    ::setenv("TZ", "Europe/Amsterdam", 1);
    ::tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const Iso8601::Zone zone :
         {Iso8601::KeepZone, Iso8601::ToLocal, Iso8601::ToUtc, Iso8601::KeepOffset}) {
        const std::optional<QDateTime> value = Iso8601::parse(text, zone);
        if (!value)
            continue;
        const QString written = Iso8601::write(*value, Iso8601::WithLocalOffset);
        const std::optional<QDateTime> back = Iso8601::parse(written);
        if (!back || back->toMSecsSinceEpoch() != value->toMSecsSinceEpoch())
            std::abort();
    }
    Iso8601::parseDate(text);
    return 0;
}
