// The scanner of large office parts over any bytes, fed in two pieces cut where the first
// byte says: it hands on tokens or refuses the input.
#include "platform/workbook/xml_scanner.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// Touches every byte handed on, so a view past its bytes shows under the sanitizer.
class Reader : public pelorin::platform::XmlScanner::Handler
{
public:
    unsigned sum = 0;

    void
    onStart(QByteArrayView name,
            const QVarLengthArray<pelorin::platform::XmlScanner::Attribute, 8> &attributes) override
    {
        add(name);
        for (const auto &attribute : attributes) {
            add(attribute.name);
            add(attribute.value);
        }
    }
    void onEnd(QByteArrayView name) override { add(name); }
    void onText(QByteArrayView text) override { add(text); }

private:
    void add(QByteArrayView bytes)
    {
        for (const char c : bytes)
            sum += unsigned(uchar(c));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    const qsizetype cut = std::min<qsizetype>(data[0], bytes.size());
    Reader reader;
    pelorin::platform::XmlScanner scanner(reader, 4096, 64);
    try {
        scanner.feed(bytes.first(cut));
        scanner.feed(bytes.sliced(cut));
        scanner.finish();
    } catch (const pelorin::platform::XmlScanner::Error &) {
    }
    return 0;
}
