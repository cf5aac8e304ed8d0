/*
 * Turns raw XML text or an attribute value into plain UTF-8 in one pass. decode copies bytes and
 * hands each name between '&' and ';' to appendReference, which appends one character or throws.
 * Nothing is kept between calls, and out is only appended to, so after a throw it still holds what
 * was written before.
 */
#include "platform/workbook/xml_references.h"

#include "platform/text/hex_digit.h"
#include "platform/workbook/xml_scanner.h"

namespace pelorin::platform {

namespace {

[[noreturn]] void corrupted()
{
    throw XmlScanner::Error{XmlScanner::Refusal::Corrupted};
}

// The ranges leave out most control characters, the surrogates 0xD800 to 0xDFFF, 0xFFFE and
// 0xFFFF, so &#0; is refused though it parses as a number.
bool isCharacter(quint32 code)
{
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF)
           || (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// Needs a code that isCharacter has passed, as nothing is checked here. For example 0x20AC takes
// three bytes: 0xE2, 0x82, 0xAC.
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
            // Checked at each digit so that code cannot overflow: at most 0x10FFFF goes into the
            // next step, and 0x10FFFF * 16 + 15 is 0x10FFFFF, well within 32 bits.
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

} // namespace

void XmlReferences::decode(QByteArrayView raw, bool isAttribute, std::string &out)
{
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '&') {
            const qsizetype end = raw.indexOf(';', i + 1);
            if (end < 0)
                corrupted();
            appendReference(out, raw.sliced(i + 1, end - i - 1));
            // Goes on after the ';', so what a reference gives is not read again: &amp;lt; comes
            // out as &lt; and not as '<'.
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
