/*
 * Decides how the bytes of an XML part are to be read and refuses those that break the rules, by
 * throwing XmlScanner::Error. encodingOf looks at the first bytes for a conversion to UTF-8; check
 * then validates the declaration's body, told whether that conversion took place; checkUtf8
 * validates the UTF-8 text itself. No state is kept between calls, so the caller of checkUtf8
 * carries the returned position over to the next one.
 */
#include "platform/workbook/xml_declaration.h"

#include "platform/workbook/xml_names.h"
#include "platform/workbook/xml_scanner.h"

#include <algorithm>
#include <cstring>

namespace pelorin::platform {

namespace {

[[noreturn]] void corrupted()
{
    throw XmlScanner::Error{XmlScanner::Refusal::Corrupted};
}

// Requires at to be no greater than bytes.size(); the length test comes first so that memcmp never
// reads past the end.
bool startsWith(QByteArrayView bytes, qsizetype at, const char *prefix)
{
    const qsizetype length = qsizetype(std::strlen(prefix));
    return bytes.size() - at >= length
           && std::memcmp(bytes.data() + at, prefix, size_t(length)) == 0;
}

// The encoding an XML declaration's body (after "xml") names, if it names one; a malformed
// one is refused.
std::optional<QByteArray> declaredEncoding(QByteArrayView declaration)
{
    // Takes the first "encoding" anywhere in the body, without checking what stands before it; the
    // order of the parts is left to check. For ` version="1.0" encoding='UTF-16'` the result is
    // UTF-16.
    const qsizetype key = declaration.indexOf("encoding");
    if (key < 0)
        return std::nullopt;
    qsizetype i = key + 8;
    while (i < declaration.size() && XmlNames::isSpace(declaration[i]))
        ++i;
    if (i == declaration.size() || declaration[i] != '=')
        corrupted();
    ++i;
    while (i < declaration.size() && XmlNames::isSpace(declaration[i]))
        ++i;
    if (i == declaration.size() || (declaration[i] != '"' && declaration[i] != '\''))
        corrupted();
    // The value ends at the same kind of quote that opened it, so the other kind may stand inside.
    const qsizetype close = declaration.indexOf(declaration[i], i + 1);
    if (close < 0)
        corrupted();
    return declaration.sliced(i + 1, close - i - 1).toByteArray();
}

bool isEncodingName(QByteArrayView name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        // Digits and . _ - are accepted only after the first character: "UTF-8" passes, "8859-1"
        // does not.
        if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-')))
            return false;
    }
    return true;
}

// Whether any of 8 bytes is not ASCII, or a control character.
bool needsLook(quint64 word)
{
    constexpr quint64 kHigh = 0x8080808080808080ULL;
    constexpr quint64 kSpaces = 0x2020202020202020ULL;
    // Subtracting 0x20 sets the top bit of a byte below it: 0x09 gives 0xE9, while 'A' (0x41)
    // gives 0x21. A borrow can disturb the next byte only when a lower byte was already below
    // 0x20, so the answer for the whole word stays right. Tab and line breaks count too, and are
    // sorted out byte by byte in checkUtf8.
    return ((word & kHigh) | ((word - kSpaces) & ~word & kHigh)) != 0;
}

// ASCII is UTF-8 too.
bool isUtf8Label(const QByteArray &label)
{
    const QByteArray lower = label.toLower();
    return lower == "utf-8" || lower == "utf8" || lower == "us-ascii";
}

} // namespace

std::optional<QStringConverter::Encoding> XmlDeclaration::encodingOf(QByteArrayView head)
{
    // Sizes are passed explicitly because the patterns contain zero bytes, at which strlen would
    // stop.
    const auto starts = [&head](const char *bytes, qsizetype size) {
        return head.size() >= size && std::memcmp(head.data(), bytes, size_t(size)) == 0;
    };
    std::optional<QStringConverter::Encoding> encoding;
    // The four-byte patterns must be tried before the two-byte ones: FF FE 00 00 also begins with
    // FF FE, and would otherwise be taken for UTF-16LE.
    if (starts("\x00\x00\xFE\xFF", 4) || starts("\x00\x00\x00<", 4))
        encoding = QStringConverter::Utf32BE;
    else if (starts("\xFF\xFE\x00\x00", 4) || starts("<\x00\x00\x00", 4))
        encoding = QStringConverter::Utf32LE;
    else if (starts("\xFE\xFF", 2) || starts("\x00<", 2))
        encoding = QStringConverter::Utf16BE;
    else if (starts("\xFF\xFE", 2) || starts("<\x00", 2))
        encoding = QStringConverter::Utf16LE;
    if (!encoding && head.startsWith("<?xml") && head.size() > 5 && XmlNames::isSpace(head[5])) {
        // An ASCII-compatible part names its encoding in the declaration.
        const qsizetype end = head.indexOf("?>");
        // When "?>" is not within head, all of head is searched; sliced(5) drops "<?xml".
        const std::optional<QByteArray> label =
            declaredEncoding(head.first(end < 0 ? head.size() : end).sliced(5));
        if (label && !isUtf8Label(*label)) {
            encoding = QStringConverter::encodingForName(label->constData());
            if (!encoding)
                corrupted();
        }
    }
    // Should encodingForName map some other label to UTF-8, the result is still none, as no
    // conversion is needed.
    if (encoding == QStringConverter::Utf8)
        return std::nullopt;
    return encoding;
}

void XmlDeclaration::check(QByteArrayView declaration, bool decoded)
{
    // version first and only 1.0, then an encoding, then standalone, each after white space.
    qsizetype i = 0;
    const auto skipSpace = [&] {
        const qsizetype from = i;
        while (i < declaration.size() && XmlNames::isSpace(declaration[i]))
            ++i;
        return i > from;
    };
    // Reads key="value" at i and moves i past the closing quote. With another key at i it returns
    // none and leaves i alone; a broken value after the right key is refused.
    const auto value = [&](const char *key) -> std::optional<QByteArrayView> {
        if (!startsWith(declaration, i, key))
            return std::nullopt;
        i += qsizetype(std::strlen(key));
        skipSpace();
        if (i == declaration.size() || declaration[i] != '=')
            corrupted();
        ++i;
        skipSpace();
        if (i == declaration.size() || (declaration[i] != '"' && declaration[i] != '\''))
            corrupted();
        const qsizetype close = declaration.indexOf(declaration[i], i + 1);
        if (close < 0)
            corrupted();
        const QByteArrayView text = declaration.sliced(i + 1, close - i - 1);
        i = close + 1;
        return text;
    };
    if (!skipSpace())
        corrupted();
    const std::optional<QByteArrayView> version = value("version");
    if (!version || !isLiteral(*version, "1.0"))
        corrupted();
    // Without white space here neither optional part is tried, so `version="1.0"encoding="UTF-8"`
    // leaves i short of the end and is refused by the size test below.
    bool spaced = skipSpace();
    if (spaced && startsWith(declaration, i, "encoding")) {
        // Dereferencing is sound because startsWith has just found the key, so value either
        // returns a text or throws.
        if (!isEncodingName(*value("encoding")))
            corrupted();
        spaced = skipSpace();
    }
    if (spaced && startsWith(declaration, i, "standalone")) {
        const QByteArrayView standalone = *value("standalone");
        if (!isLiteral(standalone, "yes") && !isLiteral(standalone, "no"))
            corrupted();
        skipSpace();
    }
    if (i != declaration.size())
        corrupted();
    // An undecoded part naming ISO-8859-1 is refused, since its bytes are read as UTF-8; a decoded
    // one naming UTF-16 passes.
    const std::optional<QByteArray> encoding = declaredEncoding(declaration);
    // A part in another encoding was decoded to UTF-8 on its way in; one known by its byte
    // order mark still names an encoding there is.
    if (encoding && !isUtf8Label(*encoding)
        && (!decoded || !QStringConverter::encodingForName(encoding->constData())))
        corrupted();
}

qsizetype XmlDeclaration::checkUtf8(QByteArrayView bytes, qsizetype from, bool atEnd)
{
    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype i = from;
    while (i < size) {
        // Eight bytes at a time while they are plain ASCII.
        while (size - i >= 8) {
            quint64 word;
            // memcpy because data + i need not be aligned for a quint64.
            std::memcpy(&word, data + i, 8);
            if (needsLook(word))
                break;
            i += 8;
        }
        if (i == size)
            break;
        const auto lead = uchar(data[i]);
        if (lead < 0x80) {
            if (lead < 0x20 && lead != '\t' && lead != '\n' && lead != '\r')
                corrupted();
            ++i;
            continue;
        }
        // 0 stands for bytes that cannot lead: continuation bytes, C0 and C1 (only overlong
        // forms), and F5 upwards. That is why the overlong test below needs no two-byte case.
        const int length = lead >= 0xC2 && lead <= 0xDF   ? 2
                           : lead >= 0xE0 && lead <= 0xEF ? 3
                           : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                          : 0;
        if (length == 0)
            corrupted();
        // Keeps the lead's payload bits, then adds six per continuation byte: E2 82 AC goes 0x2,
        // 0x82, 0x20AC.
        char32_t code = lead & (0x7F >> length);
        const qsizetype available = std::min<qsizetype>(length, size - i);
        for (qsizetype k = 1; k < available; ++k) {
            const auto next = uchar(data[i + k]);
            if ((next & 0xC0) != 0x80)
                corrupted();
            code = (code << 6) | (next & 0x3F);
        }
        // The bytes present were already checked, so only a sequence that could still be completed
        // waits. i stays on its lead byte, where the next call must resume.
        if (available < length) {
            if (atEnd)
                corrupted();
            break;
        }
        // Overlong forms, surrogates, past U+10FFFF, and the two non-characters XML forbids.
        if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF
            || (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF)
            corrupted();
        i += length;
    }
    return i;
}

} // namespace pelorin::platform
