#include "platform/workbook/xml_text.h"

namespace pelorin::platform {

void XmlText::appendEscaped(QByteArray &out, QStringView text)
{
    const qsizetype size = text.size();
    const char16_t *data = reinterpret_cast<const char16_t *>(text.utf16());
    for (qsizetype i = 0; i < size; ++i) {
        char32_t c = data[i];
        if (c < 0x80) {
            switch (c) {
            case '&':
                out.append("&amp;", 5);
                break;
            case '<':
                out.append("&lt;", 4);
                break;
            case '>':
                out.append("&gt;", 4);
                break;
            case '"':
                out.append("&quot;", 6);
                break;
            case '\r':
                out.append("&#13;", 5);
                break;
            default:
                if (c >= 0x20 || c == '\t' || c == '\n')
                    out.append(char(c));
                break;
            }
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 < size && data[i + 1] >= 0xDC00 && data[i + 1] <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (data[i + 1] - 0xDC00);
                ++i;
            } else {
                continue;
            }
        } else if ((c >= 0xDC00 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF) {
            continue;
        }
        if (c < 0x800) {
            out.append(char(0xC0 | (c >> 6)));
            out.append(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.append(char(0xE0 | (c >> 12)));
            out.append(char(0x80 | ((c >> 6) & 0x3F)));
            out.append(char(0x80 | (c & 0x3F)));
        } else {
            out.append(char(0xF0 | (c >> 18)));
            out.append(char(0x80 | ((c >> 12) & 0x3F)));
            out.append(char(0x80 | ((c >> 6) & 0x3F)));
            out.append(char(0x80 | (c & 0x3F)));
        }
    }
}

bool XmlText::needsPreserve(QStringView text)
{
    if (text.isEmpty())
        return false;
    const auto isBlank = [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
    };
    return isBlank(text.front()) || isBlank(text.back());
}

} // namespace pelorin::platform
