/*
 * Splits XML that arrives in pieces into tokens and checks them as it goes. feed holds back the
 * first bytes until the encoding is chosen, append brings each piece to UTF-8 in m_pending, and
 * scan takes whole tokens off its front, passing markup to scanMarkup and the rest to handleText.
 * A token still incomplete stays in m_pending and is read again from its start with the next
 * piece. The views given to the Handler point into m_pending or m_decoded, so they hold only
 * during the call. finish must come last, as only it refuses an incomplete part.
 */
#include "platform/workbook/xml_scanner.h"

#include "platform/workbook/xml_declaration.h"
#include "platform/workbook/xml_names.h"
#include "platform/workbook/xml_references.h"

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
    return XmlNames::isSpace(c);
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
    return XmlNamespaceScope::localName(name);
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
    // False is no refusal, only a call for the full check in XmlNames. A ':' or a byte from 0x80
    // up has kind 0, so a plain name never has a prefix, which scanStartTag relies on.
    if (name.isEmpty() || kKinds[uchar(name[0])] != 3)
        return false;
    for (qsizetype i = 1; i < name.size(); ++i) {
        if (kKinds[uchar(name[i])] == 0)
            return false;
    }
    return true;
}

bool isDeclarationName(QByteArrayView name)
{
    return XmlNamespaceScope::isDeclaration(name);
}

} // namespace

// The handler is held by reference and must outlive the scanner.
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
        // In UTF-16 a zero byte stands between '?' and '>', so there the 256 bytes decide. A
        // shorter part is left for finish to decode.
        if (m_head.size() < 256 && !m_head.contains("?>"))
            return;
        chooseDecoding(m_head);
        // Moved to a local first: append gets a view, and the local keeps its bytes alive while
        // m_head is emptied.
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
    // A high surrogate still held here will never get its low half.
    if (m_decoder && (m_decoder->hasError() || !m_highSurrogate.isEmpty()))
        corrupted();
    m_validated = XmlDeclaration::checkUtf8(m_pending, m_validated, true);
    scan(true);
}

void XmlScanner::append(QByteArrayView bytes)
{
    if (m_decoder) {
        // A character outside the basic plane may be cut between two pieces: U+1F600 is 0xD83D and
        // 0xDE00, so a trailing 0xD83D is held back and put before the next piece.
        QString text = std::exchange(m_highSurrogate, {}) + (*m_decoder)(bytes);
        if (m_decoder->hasError())
            corrupted();
        if (!text.isEmpty() && text.back().isHighSurrogate()) {
            m_highSurrogate = text.back();
            text.chop(1);
        }
        // The decoder lets a lone surrogate through, and UTF-8 would turn it into '?'.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
            else if (text[i].isSurrogate())
                corrupted();
        }
        m_pending.append(text.toUtf8());
    } else {
        m_pending.append(bytes);
    }
    m_validated = XmlDeclaration::checkUtf8(m_pending, m_validated, false);
    scan(false);
}

// Runs once, as m_decodingChosen stays set. With no encoding returned, m_decoder stays empty and
// append takes the bytes as UTF-8.
void XmlScanner::chooseDecoding(QByteArrayView head)
{
    m_decodingChosen = true;
    if (const auto encoding = XmlDeclaration::encodingOf(head))
        m_decoder.emplace(*encoding);
}

void XmlScanner::scan(bool atEnd)
{
    const QByteArrayView data(m_pending);
    const qsizetype size = data.size();
    qsizetype at = 0;
    if (!m_started) {
        // Three bytes are needed to tell a UTF-8 byte order mark.
        if (size < 3 && !atEnd)
            return;
        // UTF-16 and UTF-32 begin with a byte order mark or a zero byte.
        if (size > 0 && (data[0] == '\0' || uchar(data[0]) == 0xFE || uchar(data[0]) == 0xFF))
            corrupted();
        // A decoded part lost its mark on the way in: a second one is a character.
        if (!m_decoder && startsWith(data, 0, "\xEF\xBB\xBF"))
            at = 3;
        m_started = true;
    }
    const qsizetype startedAt = at;
    while (at < size) {
        if (at > startedAt)
            m_atDocumentStart = false;
        if (data[at] != '<') {
            // Text is handed on only when the '<' after it is there or the part has ended, so a
            // reference or "]]>" cut between two pieces is seen whole.
            const qsizetype next = data.indexOf('<', at);
            if (next < 0 && !atEnd)
                break;
            const qsizetype end = next < 0 ? size : next;
            handleText(data.sliced(at, end - at));
            at = end;
            continue;
        }
        // NeedMore leaves at on the token's '<' with nothing of it handed on, so the token can be
        // read anew.
        if (scanMarkup(at, atEnd) == Step::NeedMore) {
            if (atEnd)
                corrupted();
            break;
        }
    }
    // Cut only after the loop, since data is a view of these bytes. An Error thrown in the loop
    // skips this, so the scanner must not be fed again: tokens already handed on would be read
    // twice.
    m_pending.remove(0, at);
    // Kept relative to the front of m_pending: with 100 bytes checked and 90 removed, 10 remain
    // checked.
    m_validated -= at;
    // Measured after the cut, so a large piece of whole tokens passes and only the unfinished rest
    // counts.
    if (m_pending.size() > m_maxBytesWithoutToken)
        refuse(Refusal::TooLarge);
    // Refuses an empty part too: its place is still BeforeRoot.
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
        // Setting bit 0x20 makes the test ignore case, so "XML" is caught here and refused; a
        // longer target such as "xml-stylesheet" is not.
        if (target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm'
            && (target[2] | 0x20) == 'l') {
            // The declaration comes first or not at all; the name is reserved.
            if (!m_atDocumentStart || !isLiteral(target, "xml"))
                corrupted();
            XmlDeclaration::check(body.sliced(3), m_decoder.has_value());
        }
        at = end + 2;
        return Step::Done;
    }
    if (kind == '!') {
        // "<![CDATA[" and "<!DOCTYPE" are nine bytes long; with fewer the kinds cannot be told
        // apart.
        if (data.size() - at < 9 && !atEnd)
            return Step::NeedMore;
        if (startsWith(data, at, "<!--")) {
            const qsizetype end = find(data, at + 4, "-->");
            if (end < 0)
                return Step::NeedMore;
            const QByteArrayView comment = data.sliced(at + 4, end - at - 4);
            // The first test is for "--->", where the search stops at the last two dashes and
            // leaves one in the comment.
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
            // XmlReferences::decode would also replace references, which CDATA takes as plain
            // characters, so line ends are normalised here.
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

// Reads the whole tag before it changes the open elements, the namespaces or m_place, or calls the
// handler. Each NeedMore comes before that, so the next piece can start again at the '<'.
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
    // The tag's end is not searched for by '>', as a quoted value may hold one; the loop steps
    // over each attribute instead.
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
    // The depth passed is the number of elements around this one. enter gets it before the name is
    // pushed and leave after it is popped, so for the root both are given 0.
    if (prefixed) {
        m_namespaces.enter(name, m_rawAttributes, m_openStarts.size());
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
                // A start of -1 marks a value left as a view of the input and keeps the spans in
                // step with m_attributes. For the values x, a&amp;b and &lt; the spans are (-1,
                // 0), (0, 3) and (3, 1).
                m_decodedSpans.emplace_back(-1, 0);
                continue;
            }
            const auto start = qsizetype(m_decoded.size());
            XmlReferences::decode(attribute.value, true, m_decoded);
            m_decodedSpans.emplace_back(start, qsizetype(m_decoded.size()) - start);
        }
        for (qsizetype k = 0; k < m_attributes.size(); ++k) {
            const auto [start, length] = m_decodedSpans[size_t(k)];
            if (start >= 0)
                m_attributes[k].value = QByteArrayView(m_decoded.data() + start, length);
        }
    }

    // Counts this element itself, empty or not: with m_maxDepth 2 a child of the root passes and a
    // grandchild is refused.
    if (qsizetype(m_openStarts.size()) + 1 > m_maxDepth)
        refuse(Refusal::TooLarge);
    const QByteArrayView local = localName(name);
    m_place = Place::InRoot;
    if (!isEmptyElement) {
        // The start is the length before the name is added: "sheet" and then "row" give
        // m_openNames "sheetrow" with starts 0 and 5. Names are copied because m_pending may be
        // cut before the end tag arrives.
        m_openStarts.push_back(qsizetype(m_openNames.size()));
        m_openNames.append(name.data(), size_t(name.size()));
    }
    at = i;
    m_handler.onStart(local, m_attributes);
    // An empty element is never pushed, so it is ended here, and as the root it closes the
    // document.
    if (isEmptyElement) {
        m_handler.onEnd(local);
        m_namespaces.leave(m_openStarts.size());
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
    // White space may stand before the '>' but not before the name: "</row >" matches, "</ row>"
    // does not.
    while (!name.isEmpty() && isSpace(name.back()))
        name.chop(1);
    // Also guards back() below, which needs an open element.
    if (m_openStarts.empty())
        corrupted();
    const qsizetype start = m_openStarts.back();
    const QByteArrayView open(m_openNames.data() + start, qsizetype(m_openNames.size()) - start);
    if (name != open)
        corrupted();
    m_openStarts.pop_back();
    // open is a view into m_openNames and no longer holds after this, so onEnd gets name, a view
    // of the input.
    m_openNames.resize(size_t(start));
    m_namespaces.leave(m_openStarts.size());
    at = close + 1;
    m_handler.onEnd(localName(name));
    if (m_openStarts.empty())
        m_place = Place::AfterRoot;
    return Step::Done;
}

void XmlScanner::handleText(QByteArrayView raw)
{
    if (m_place != Place::InRoot) {
        // References are refused here as well, even &#32;, since '&' is no space.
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
        XmlReferences::decode(raw, false, m_decoded);
        m_handler.onText(QByteArrayView(m_decoded.data(), qsizetype(m_decoded.size())));
        return;
    }
    m_handler.onText(raw);
}

} // namespace pelorin::platform
