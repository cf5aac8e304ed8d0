#include "platform/workbook/xml_scanner.h"

#include "platform/text/hex_digit.h"
#include "platform/workbook/xml_names.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace pelorin::platform {

namespace {

[[noreturn]] void refuse(XmlScanner::Refusal refusal)
{
    throw XmlScanner::Error{refusal};
}

[[noreturn]] void corrupted()
{
    refuse(XmlScanner::Refusal::Corrupted);
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Where a name ends; the characters after the white space and '>', '/', '=' cannot be in a
// name and make the tag malformed.
bool endsName(char c)
{
    return isSpace(c) || c == '>' || c == '/' || c == '=' || c == '<' || c == '"' || c == '\''
           || c == '&';
}

// Whether an attribute value is used as it stands: no reference, no white space to normalise,
// and none of the '<' a value may not hold (checked here too). One pass: values are short.
bool isPlainValue(QByteArrayView value)
{
    for (const char c : value) {
        if (c == '&' || c == '\t' || c == '\n' || c == '\r' || c == '<')
            return false;
    }
    return true;
}

bool startsWith(QByteArrayView bytes, qsizetype at, const char *prefix)
{
    const qsizetype length = qsizetype(std::strlen(prefix));
    return bytes.size() - at >= length
           && std::memcmp(bytes.data() + at, prefix, size_t(length)) == 0;
}

qsizetype find(QByteArrayView bytes, qsizetype from, const char *needle)
{
    const qsizetype at = bytes.indexOf(QByteArrayView(needle), from);
    return at;
}

QByteArrayView localName(QByteArrayView name)
{
    // Names are a few characters: a plain loop, where lastIndexOf() costs a call per name.
    qsizetype colon = name.size() - 1;
    while (colon >= 0 && name[colon] != ':')
        --colon;
    if (colon < 0)
        return name;
    if (colon == 0 || colon == name.size() - 1)
        corrupted();
    return name.sliced(colon + 1);
}

bool isCharacter(quint32 code)
{
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF)
           || (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

void appendUtf8(std::string &out, quint32 code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// The character a reference's name (between '&' and ';') stands for, appended as UTF-8.
void appendReference(std::string &out, QByteArrayView name)
{
    if (isLiteral(name, "lt"))
        out += '<';
    else if (isLiteral(name, "gt"))
        out += '>';
    else if (isLiteral(name, "amp"))
        out += '&';
    else if (isLiteral(name, "apos"))
        out += '\'';
    else if (isLiteral(name, "quot"))
        out += '"';
    else if (name.size() >= 2 && name[0] == '#') {
        const bool hex = name[1] == 'x';
        const QByteArrayView digits = name.sliced(hex ? 2 : 1);
        if (digits.isEmpty())
            corrupted();
        quint32 code = 0;
        for (const char c : digits) {
            const int digit =
                hex ? hexDigitValue(char32_t(uchar(c))) : (c >= '0' && c <= '9' ? c - '0' : -1);
            if (digit < 0)
                corrupted();
            code = code * (hex ? 16 : 10) + quint32(digit);
            if (code > 0x10FFFF)
                corrupted();
        }
        if (!isCharacter(code))
            corrupted();
        appendUtf8(out, code);
    } else {
        // A declared entity needs a document type declaration, which is refused.
        corrupted();
    }
}

// The encoding an XML declaration's body (after "xml") names, if it names one; a malformed
// one is refused.
std::optional<QByteArray> declaredEncoding(QByteArrayView declaration)
{
    const qsizetype key = declaration.indexOf("encoding");
    if (key < 0)
        return std::nullopt;
    qsizetype i = key + 8;
    while (i < declaration.size() && isSpace(declaration[i]))
        ++i;
    if (i == declaration.size() || declaration[i] != '=')
        corrupted();
    ++i;
    while (i < declaration.size() && isSpace(declaration[i]))
        ++i;
    if (i == declaration.size() || (declaration[i] != '"' && declaration[i] != '\''))
        corrupted();
    const qsizetype close = declaration.indexOf(declaration[i], i + 1);
    if (close < 0)
        corrupted();
    return declaration.sliced(i + 1, close - i - 1).toByteArray();
}

// Whether a name is plainly one: ASCII letters, digits, '.', '-' and '_' after a letter or '_',
// without a prefix. Nearly every name of a sheet is; the others go to XmlNames.
bool isPlainName(QByteArrayView name)
{
    static constexpr auto kKinds = [] {
        // 1: may go on a name, 2: may also begin one.
        std::array<unsigned char, 256> kinds{};
        for (int c = 'a'; c <= 'z'; ++c)
            kinds[size_t(c)] = kinds[size_t(c - 'a' + 'A')] = 3;
        kinds['_'] = 3;
        for (int c = '0'; c <= '9'; ++c)
            kinds[size_t(c)] = 1;
        kinds['.'] = kinds['-'] = 1;
        return kinds;
    }();
    if (name.isEmpty() || kKinds[uchar(name[0])] != 3)
        return false;
    for (qsizetype i = 1; i < name.size(); ++i) {
        if (kKinds[uchar(name[i])] == 0)
            return false;
    }
    return true;
}

// The namespaces a prefix may not be bound to but by the reserved prefix "xml", and not at all.
const std::string kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
const std::string kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";

bool isDeclarationName(QByteArrayView name)
{
    return name.size() >= 5 && std::memcmp(name.data(), "xmlns", 5) == 0
           && (name.size() == 5 || name[5] == ':');
}

bool isEncodingName(QByteArrayView name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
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
    return ((word & kHigh) | ((word - kSpaces) & ~word & kHigh)) != 0;
}

// ASCII is UTF-8 too.
bool isUtf8Label(const QByteArray &label)
{
    const QByteArray lower = label.toLower();
    return lower == "utf-8" || lower == "utf8" || lower == "us-ascii";
}

} // namespace

XmlScanner::XmlScanner(Handler &handler, qint64 maxBytesWithoutToken, int maxDepth)
    : m_handler(handler)
    , m_maxBytesWithoutToken(maxBytesWithoutToken)
    , m_maxDepth(maxDepth)
{}

void XmlScanner::feed(QByteArrayView bytes)
{
    if (!m_decodingChosen) {
        // Enough to hold a byte order mark and the declaration.
        m_head.append(bytes);
        if (m_head.size() < 256 && !m_head.contains("?>"))
            return;
        chooseDecoding(m_head);
        const QByteArray head = std::exchange(m_head, {});
        append(head);
        return;
    }
    append(bytes);
}

void XmlScanner::finish()
{
    if (!m_decodingChosen) {
        chooseDecoding(m_head);
        const QByteArray head = std::exchange(m_head, {});
        append(head);
    }
    if (m_decoder && m_decoder->hasError())
        corrupted();
    validate(true);
    scan(true);
}

void XmlScanner::append(QByteArrayView bytes)
{
    if (m_decoder) {
        const QString text = (*m_decoder)(bytes);
        if (m_decoder->hasError())
            corrupted();
        m_pending.append(text.toUtf8());
    } else {
        m_pending.append(bytes);
    }
    validate(false);
    scan(false);
}

void XmlScanner::validate(bool atEnd)
{
    const char *data = m_pending.constData();
    const qsizetype size = m_pending.size();
    qsizetype i = m_validated;
    while (i < size) {
        // Eight bytes at a time while they are plain ASCII.
        while (size - i >= 8) {
            quint64 word;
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
        const int length = lead >= 0xC2 && lead <= 0xDF   ? 2
                           : lead >= 0xE0 && lead <= 0xEF ? 3
                           : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                          : 0;
        if (length == 0)
            corrupted();
        char32_t code = lead & (0x7F >> length);
        const qsizetype available = std::min<qsizetype>(length, size - i);
        for (qsizetype k = 1; k < available; ++k) {
            const auto next = uchar(data[i + k]);
            if ((next & 0xC0) != 0x80)
                corrupted();
            code = (code << 6) | (next & 0x3F);
        }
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
    m_validated = i;
}

void XmlScanner::chooseDecoding(QByteArrayView head)
{
    m_decodingChosen = true;
    const auto starts = [&head](const char *bytes, qsizetype size) {
        return head.size() >= size && std::memcmp(head.data(), bytes, size_t(size)) == 0;
    };
    std::optional<QStringConverter::Encoding> encoding;
    if (starts("\x00\x00\xFE\xFF", 4) || starts("\x00\x00\x00<", 4))
        encoding = QStringConverter::Utf32BE;
    else if (starts("\xFF\xFE\x00\x00", 4) || starts("<\x00\x00\x00", 4))
        encoding = QStringConverter::Utf32LE;
    else if (starts("\xFE\xFF", 2) || starts("\x00<", 2))
        encoding = QStringConverter::Utf16BE;
    else if (starts("\xFF\xFE", 2) || starts("<\x00", 2))
        encoding = QStringConverter::Utf16LE;
    if (!encoding && head.startsWith("<?xml") && head.size() > 5 && isSpace(head[5])) {
        // An ASCII-compatible part names its encoding in the declaration.
        const qsizetype end = head.indexOf("?>");
        const std::optional<QByteArray> label =
            declaredEncoding(head.first(end < 0 ? head.size() : end).sliced(5));
        if (label && !isUtf8Label(*label)) {
            encoding = QStringConverter::encodingForName(label->constData());
            if (!encoding)
                corrupted();
        }
    }
    if (encoding && *encoding != QStringConverter::Utf8)
        m_decoder.emplace(*encoding);
}

void XmlScanner::scan(bool atEnd)
{
    const QByteArrayView data(m_pending);
    const qsizetype size = data.size();
    qsizetype at = 0;
    if (!m_started) {
        if (size < 3 && !atEnd)
            return;
        // UTF-16 and UTF-32 begin with a byte order mark or a zero byte.
        if (size > 0 && (data[0] == '\0' || uchar(data[0]) == 0xFE || uchar(data[0]) == 0xFF))
            corrupted();
        if (startsWith(data, 0, "\xEF\xBB\xBF"))
            at = 3;
        m_started = true;
    }
    const qsizetype startedAt = at;
    while (at < size) {
        if (at > startedAt)
            m_atDocumentStart = false;
        if (data[at] != '<') {
            const qsizetype next = data.indexOf('<', at);
            if (next < 0 && !atEnd)
                break;
            const qsizetype end = next < 0 ? size : next;
            handleText(data.sliced(at, end - at));
            at = end;
            continue;
        }
        if (scanMarkup(at, atEnd) == Step::NeedMore) {
            if (atEnd)
                corrupted();
            break;
        }
    }
    m_pending.remove(0, at);
    m_validated -= at;
    if (m_pending.size() > m_maxBytesWithoutToken)
        refuse(Refusal::TooLarge);
    if (atEnd && (!m_pending.isEmpty() || m_place != Place::AfterRoot))
        corrupted();
}

XmlScanner::Step XmlScanner::scanMarkup(qsizetype &at, bool atEnd)
{
    const QByteArrayView data(m_pending);
    if (data.size() - at < 2)
        return Step::NeedMore;
    const char kind = data[at + 1];
    if (kind == '/')
        return scanEndTag(at);
    if (kind == '?') {
        const qsizetype end = find(data, at + 2, "?>");
        if (end < 0)
            return Step::NeedMore;
        const QByteArrayView body = data.sliced(at + 2, end - at - 2);
        qsizetype targetEnd = 0;
        while (targetEnd < body.size() && !isSpace(body[targetEnd]))
            ++targetEnd;
        const QByteArrayView target = body.first(targetEnd);
        if (!XmlNames::isLocalName(target))
            corrupted();
        if (target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm'
            && (target[2] | 0x20) == 'l') {
            // The declaration comes first or not at all; the name is reserved.
            if (!m_atDocumentStart || !isLiteral(target, "xml"))
                corrupted();
            checkDeclaration(body.sliced(3));
        }
        at = end + 2;
        return Step::Done;
    }
    if (kind == '!') {
        if (data.size() - at < 9 && !atEnd)
            return Step::NeedMore;
        if (startsWith(data, at, "<!--")) {
            const qsizetype end = find(data, at + 4, "-->");
            if (end < 0)
                return Step::NeedMore;
            const QByteArrayView comment = data.sliced(at + 4, end - at - 4);
            if (comment.endsWith('-') || comment.contains("--"))
                corrupted();
            at = end + 3;
            return Step::Done;
        }
        if (startsWith(data, at, "<![CDATA[")) {
            if (m_place != Place::InRoot)
                corrupted();
            const qsizetype end = find(data, at + 9, "]]>");
            if (end < 0)
                return Step::NeedMore;
            const QByteArrayView text = data.sliced(at + 9, end - at - 9);
            if (text.contains('\r')) {
                m_decoded.clear();
                for (qsizetype i = 0; i < text.size(); ++i) {
                    if (text[i] != '\r') {
                        m_decoded += text[i];
                    } else {
                        m_decoded += '\n';
                        if (i + 1 < text.size() && text[i + 1] == '\n')
                            ++i;
                    }
                }
                m_handler.onText(QByteArrayView(m_decoded.data(), qsizetype(m_decoded.size())));
            } else if (!text.isEmpty()) {
                m_handler.onText(text);
            }
            at = end + 3;
            return Step::Done;
        }
        if (startsWith(data, at, "<!DOCTYPE"))
            refuse(Refusal::Declarations);
        corrupted();
    }
    return scanStartTag(at);
}

XmlScanner::Step XmlScanner::scanStartTag(qsizetype &at)
{
    const QByteArrayView data(m_pending);
    const qsizetype size = data.size();
    if (m_place == Place::AfterRoot)
        corrupted();
    qsizetype i = at + 1;
    while (i < size && !endsName(data[i]))
        ++i;
    if (i == size)
        return Step::NeedMore;
    const QByteArrayView name = data.sliced(at + 1, i - at - 1);
    const bool plainName = isPlainName(name);
    if (!plainName && !XmlNames::isQualifiedName(name))
        corrupted();
    bool prefixed = !plainName && holdsByte(name, ':');

    // Plain values are views of the input; the others are decoded once the tag is whole.
    m_attributes.clear();
    m_rawAttributes.clear();
    bool allPlain = true;
    bool isEmptyElement = false;
    for (;;) {
        const qsizetype before = i;
        while (i < size && isSpace(data[i]))
            ++i;
        if (i == size)
            return Step::NeedMore;
        if (data[i] == '>') {
            ++i;
            break;
        }
        if (data[i] == '/') {
            if (i + 1 == size)
                return Step::NeedMore;
            if (data[i + 1] != '>')
                corrupted();
            isEmptyElement = true;
            i += 2;
            break;
        }
        // Attributes are set apart by white space.
        if (i == before)
            corrupted();
        const qsizetype nameStart = i;
        while (i < size && !endsName(data[i]))
            ++i;
        if (i == size)
            return Step::NeedMore;
        const QByteArrayView attributeName = data.sliced(nameStart, i - nameStart);
        const bool plainAttributeName = isPlainName(attributeName);
        if (!plainAttributeName && !XmlNames::isQualifiedName(attributeName))
            corrupted();
        while (i < size && isSpace(data[i]))
            ++i;
        if (i == size)
            return Step::NeedMore;
        if (data[i] != '=')
            corrupted();
        ++i;
        while (i < size && isSpace(data[i]))
            ++i;
        if (i == size)
            return Step::NeedMore;
        const char quote = data[i];
        if (quote != '"' && quote != '\'')
            corrupted();
        ++i;
        const qsizetype close = data.indexOf(quote, i);
        if (close < 0)
            return Step::NeedMore;
        const QByteArrayView value = data.sliced(i, close - i);
        const bool plain = isPlainValue(value);
        if (!plain && holdsByte(value, '<'))
            corrupted();
        i = close + 1;
        m_rawAttributes.append({attributeName, value});
        // Namespace declarations are no attributes.
        if (isDeclarationName(attributeName)) {
            prefixed = true;
            continue;
        }
        allPlain = allPlain && plain;
        prefixed = prefixed || (!plainAttributeName && holdsByte(attributeName, ':'));
        m_attributes.append({localName(attributeName), value});
    }
    if (prefixed) {
        bindNamespaces(name);
    } else {
        // No prefix anywhere: attributes repeat only by their names.
        for (qsizetype a = 0; a + 1 < m_rawAttributes.size(); ++a) {
            for (qsizetype b = a + 1; b < m_rawAttributes.size(); ++b) {
                if (m_rawAttributes[a].name == m_rawAttributes[b].name)
                    corrupted();
            }
        }
    }

    if (!allPlain) {
        // Into one buffer; the views into it are taken once it no longer grows.
        m_decoded.clear();
        m_decodedSpans.clear();
        for (const Attribute &attribute : std::as_const(m_attributes)) {
            if (isPlainValue(attribute.value)) {
                m_decodedSpans.emplace_back(-1, 0);
                continue;
            }
            const auto start = qsizetype(m_decoded.size());
            decode(attribute.value, true, m_decoded);
            m_decodedSpans.emplace_back(start, qsizetype(m_decoded.size()) - start);
        }
        for (qsizetype k = 0; k < m_attributes.size(); ++k) {
            const auto [start, length] = m_decodedSpans[size_t(k)];
            if (start >= 0)
                m_attributes[k].value = QByteArrayView(m_decoded.data() + start, length);
        }
    }

    if (qsizetype(m_openStarts.size()) + 1 > m_maxDepth)
        refuse(Refusal::TooLarge);
    const QByteArrayView local = localName(name);
    m_place = Place::InRoot;
    if (!isEmptyElement) {
        m_openStarts.push_back(qsizetype(m_openNames.size()));
        m_openNames.append(name.data(), size_t(name.size()));
    }
    at = i;
    m_handler.onStart(local, m_attributes);
    if (isEmptyElement) {
        m_handler.onEnd(local);
        if (!m_bindings.empty() && m_bindings.back().depth >= m_openStarts.size())
            unbindNamespaces();
        if (m_openStarts.empty())
            m_place = Place::AfterRoot;
    }
    return Step::Done;
}

XmlScanner::Step XmlScanner::scanEndTag(qsizetype &at)
{
    const QByteArrayView data(m_pending);
    const qsizetype close = data.indexOf('>', at + 2);
    if (close < 0)
        return Step::NeedMore;
    QByteArrayView name = data.sliced(at + 2, close - at - 2);
    while (!name.isEmpty() && isSpace(name.back()))
        name.chop(1);
    if (m_openStarts.empty())
        corrupted();
    const qsizetype start = m_openStarts.back();
    const QByteArrayView open(m_openNames.data() + start, qsizetype(m_openNames.size()) - start);
    if (name != open)
        corrupted();
    m_openStarts.pop_back();
    m_openNames.resize(size_t(start));
    if (!m_bindings.empty() && m_bindings.back().depth >= m_openStarts.size())
        unbindNamespaces();
    at = close + 1;
    m_handler.onEnd(localName(name));
    if (m_openStarts.empty())
        m_place = Place::AfterRoot;
    return Step::Done;
}

void XmlScanner::handleText(QByteArrayView raw)
{
    if (m_place != Place::InRoot) {
        for (const char c : raw) {
            if (!isSpace(c))
                corrupted();
        }
        return;
    }
    // "]]>" ends character data, and never stands in text.
    if (holdsByte(raw, ']') && raw.contains("]]>"))
        corrupted();
    if (holdsByte(raw, '&') || holdsByte(raw, '\r')) {
        m_decoded.clear();
        decode(raw, false, m_decoded);
        m_handler.onText(QByteArrayView(m_decoded.data(), qsizetype(m_decoded.size())));
        return;
    }
    m_handler.onText(raw);
}

void XmlScanner::bindNamespaces(QByteArrayView element)
{
    const size_t depth = m_openStarts.size();
    // The element's declarations hold for its own name and attributes too.
    for (const RawAttribute &attribute : std::as_const(m_rawAttributes)) {
        if (!isDeclarationName(attribute.name))
            continue;
        const QByteArrayView prefix =
            attribute.name.size() == 5 ? QByteArrayView() : attribute.name.sliced(6);
        std::string uri;
        decode(attribute.value, true, uri);
        const bool reservedUri = uri == kXmlNamespace || uri == kXmlnsNamespace;
        if (isLiteral(prefix, "xml")) {
            if (uri != kXmlNamespace)
                corrupted();
        } else if (isLiteral(prefix, "xmlns") || reservedUri
                   || (uri.empty() && !prefix.isEmpty())) {
            corrupted();
        }
        m_bindings.push_back({prefix.toByteArray().toStdString(), std::move(uri), depth});
    }
    const qsizetype colon = element.indexOf(':');
    if (colon >= 0 && !namespaceOf(element.first(colon)))
        corrupted();
    // Prefixes of attributes are declared, and no attribute comes twice, by its name or by its
    // namespace and local name.
    QVarLengthArray<const std::string *, 8> namespaces;
    for (const RawAttribute &attribute : std::as_const(m_rawAttributes)) {
        const qsizetype split = attribute.name.indexOf(':');
        const std::string *uri = nullptr;
        if (split >= 0 && !isDeclarationName(attribute.name)) {
            uri = namespaceOf(attribute.name.first(split));
            if (!uri)
                corrupted();
        }
        namespaces.append(uri);
    }
    for (qsizetype a = 0; a < m_rawAttributes.size(); ++a) {
        for (qsizetype b = a + 1; b < m_rawAttributes.size(); ++b) {
            const QByteArrayView first = m_rawAttributes[a].name;
            const QByteArrayView second = m_rawAttributes[b].name;
            if (first == second && !isDeclarationName(first))
                corrupted();
            if (namespaces[a] && namespaces[b] && *namespaces[a] == *namespaces[b]
                && localName(first) == localName(second))
                corrupted();
        }
    }
}

const std::string *XmlScanner::namespaceOf(QByteArrayView prefix) const
{
    if (isLiteral(prefix, "xml"))
        return &kXmlNamespace;
    for (auto binding = m_bindings.rbegin(); binding != m_bindings.rend(); ++binding) {
        if (QByteArrayView(binding->prefix.data(), qsizetype(binding->prefix.size())) == prefix)
            return binding->uri.empty() ? nullptr : &binding->uri;
    }
    return nullptr;
}

void XmlScanner::unbindNamespaces()
{
    while (!m_bindings.empty() && m_bindings.back().depth >= m_openStarts.size())
        m_bindings.pop_back();
}

void XmlScanner::checkDeclaration(QByteArrayView declaration) const
{
    // version first and only 1.0, then an encoding, then standalone, each after white space.
    qsizetype i = 0;
    const auto skipSpace = [&] {
        const qsizetype from = i;
        while (i < declaration.size() && isSpace(declaration[i]))
            ++i;
        return i > from;
    };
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
    bool spaced = skipSpace();
    if (spaced && startsWith(declaration, i, "encoding")) {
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
    const std::optional<QByteArray> encoding = declaredEncoding(declaration);
    // A part in another encoding was decoded to UTF-8 on its way in; one known by its byte
    // order mark still names an encoding there is.
    if (encoding && !isUtf8Label(*encoding)
        && (!m_decoder || !QStringConverter::encodingForName(encoding->constData())))
        corrupted();
}

void XmlScanner::decode(QByteArrayView raw, bool isAttribute, std::string &out)
{
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '&') {
            const qsizetype end = raw.indexOf(';', i + 1);
            if (end < 0)
                corrupted();
            appendReference(out, raw.sliced(i + 1, end - i - 1));
            i = end;
        } else if (c == '\r') {
            out += isAttribute ? ' ' : '\n';
            if (i + 1 < raw.size() && raw[i + 1] == '\n')
                ++i;
        } else if (isAttribute && (c == '\n' || c == '\t')) {
            out += ' ';
        } else {
            out += c;
        }
    }
}

} // namespace pelorin::platform
