// The scanner of large office parts over any bytes, fed in two pieces cut where the first
// byte says, against Qt's reader over the same bytes: it refuses what Qt refuses and hands on
// what Qt reads (tests/support/xml_readers_compared.h says where it may refuse more).
#include "platform/workbook/xml_scanner.h"
#include "tests/support/xml_readers_compared.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    using namespace pelorin::testing;
    const XmlReading qt = readWithQt(bytes);
    const XmlReading scanner = readWithScanner(bytes, bytes.size() + 1, data[0], 4096, 64);
    if (!readAlike(qt, scanner)) {
        std::fprintf(stderr,
                     "Qt: %d\n%s\nscanner: %d\n%s\n",
                     int(qt.outcome),
                     qPrintable(qt.events),
                     int(scanner.outcome),
                     qPrintable(scanner.events));
        std::abort();
    }
    return 0;
}
