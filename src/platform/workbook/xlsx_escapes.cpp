/*
 * Turns escapes back into characters in one pass from left to right, copying the text between them
 * unchanged. Decoded characters are not scanned again, so "_x005F_x0041_" gives "_x0041_" and not
 * "A".
 */
#include "platform/workbook/xlsx_escapes.h"

#include "platform/text/hex_digit.h"
#include "platform/workbook/xlsx_parts.h"

namespace pelorin::platform {

namespace {

// The UTF-16 code of the "_xHHHH_" at `at`, or -1 when none stands there.
int escapeAt(QStringView text, qsizetype at)
{
    if (text.size() - at < 7 || text[at + 6] != u'_')
        return -1;
    int code = 0;
    for (qsizetype i = at + 2; i < at + 6; ++i) {
        const int digit = hexDigitValue(text[i].unicode());
        if (digit < 0)
            return -1;
        code = code * 16 + digit;
    }
    return code;
}

} // namespace

QString XlsxEscapes::decode(const QString &text)
{
    qsizetype at = text.indexOf(u"_x");
    if (at < 0)
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    while (at >= 0) {
        const int code = escapeAt(text, at);
        // Stays -1 when the code needs no second half, becomes -2 when a high surrogate has no low
        // one directly after it, and otherwise holds the low half's code.
        int low = -1;
        if (code >= 0 && QChar::isHighSurrogate(char32_t(code))) {
            low = text.size() - at >= 14 && text[at + 7] == u'_' ? escapeAt(text, at + 7) : -1;
            if (low < 0 || !QChar::isLowSurrogate(char32_t(low)))
                low = -2;
        }
        if (code < 0 || low == -2 || (low < 0 && QChar::isLowSurrogate(char32_t(code)))) {
            // Moves on by one character only, since a real escape may begin inside the rejected
            // text, as in "_x_x0041_".
            at = text.indexOf(u"_x", at + 1);
            continue;
        }
        out.append(QStringView(text).sliced(from, at - from));
        out.append(QChar(char16_t(code)));
        from = at + 7;
        if (low >= 0) {
            out.append(QChar(char16_t(low)));
            from += 7;
        }
        at = text.indexOf(u"_x", from);
    }
    out.append(QStringView(text).sliced(from));
    return XlsxParts::exact(out);
}

} // namespace pelorin::platform
