/*
 * Prepares text for writing into XML. appendEscaped turns UTF-16 into escaped UTF-8 in one pass
 * over a buffer sized beforehand, and needsPreserve tells from the first and last character
 * whether white space at the ends needs care. Neither keeps any state, so they may be called in
 * any order.
 */
#include "platform/workbook/xml_text.h"

#include <cstring>

namespace pelorin::platform {

void XmlText::appendEscaped(QByteArray &out, QStringView text)
{
    const qsizetype size = text.size();
    const char16_t *data = reinterpret_cast<const char16_t *>(text.utf16());
    // Room for the worst case ("&quot;" for one unit), written through a raw pointer and cut
    // back at the end: appending byte by byte is several times slower.
    const qsizetype start = out.size();
    out.resize(start + size * 6);
    // Taken after resize, which may move the buffer. For a<b 18 bytes are reserved, 6 are written
    // and the other 12 cut off.
    char *p = out.data() + start;
    const auto put = [&p](const char *literal, int length) {
        std::memcpy(p, literal, size_t(length));
        p += length;
    };
    for (qsizetype i = 0; i < size; ++i) {
        char32_t c = data[i];
        if (c < 0x80) {
            switch (c) {
            case '&':
                put("&amp;", 5);
                break;
            case '<':
                put("&lt;", 4);
                break;
            case '>':
                put("&gt;", 4);
                break;
            case '"':
                put("&quot;", 6);
                break;
            // A bare carriage return would be read back as a line feed; XmlReferences::decode
            // turns the reference into a carriage return again.
            case '\r':
                put("&#13;", 5);
                break;
            default:
                if (c >= 0x20 || c == '\t' || c == '\n')
                    *p++ = char(c);
                break;
            }
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 < size && data[i + 1] >= 0xDC00 && data[i + 1] <= 0xDFFF) {
                // 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200, which is U+1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (data[i + 1] - 0xDC00);
                ++i;
            } else {
                // Only the lone half is dropped; the unit after it is looked at on its own.
                continue;
            }
        } else if ((c >= 0xDC00 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF) {
            continue;
        }
        if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        } else {
            *p++ = char(0xF0 | (c >> 18));
            *p++ = char(0x80 | ((c >> 12) & 0x3F));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        }
    }
    out.truncate(p - out.constData());
}

bool XmlText::needsPreserve(QStringView text)
{
    // front and back need at least one character.
    if (text.isEmpty())
        return false;
    const auto isBlank = [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
    };
    return isBlank(text.front()) || isBlank(text.back());
}

} // namespace pelorin::platform
