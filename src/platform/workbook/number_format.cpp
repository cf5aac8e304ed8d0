#include "platform/workbook/number_format.h"

#include <QVarLengthArray>

namespace pelorin::platform {

namespace {

char16_t lower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

bool startsWithInsensitive(QStringView text, qsizetype at, QStringView word)
{
    return text.size() - at >= word.size()
           && text.sliced(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

} // namespace

NumberFormat::Kind NumberFormat::ofBuiltIn(int id)
{
    if ((id >= 14 && id <= 17) || id == 22)
        return Kind::Date;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
        return Kind::Time;
    return Kind::Number;
}

bool NumberFormat::isBuiltInDateOrTime(int id)
{
    return ofBuiltIn(id) != Kind::Number;
}

NumberFormat::Kind NumberFormat::ofCode(QStringView code)
{
    // The date and time letters in order, one entry per run of one letter ('a' for AM/PM):
    // an 'm' next to hours or seconds is minutes, any other a month.
    QVarLengthArray<char16_t, 16> runs;
    bool elapsed = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const char16_t c = lower(code[i].unicode());
        if (c == u'"') {
            const qsizetype close = code.indexOf(u'"', i + 1);
            i = close < 0 ? code.size() : close;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            // An escaped character, the width of one, or the fill character.
            ++i;
        } else if (c == u'[') {
            const qsizetype close = code.indexOf(u']', i + 1);
            const QStringView inside =
                code.sliced(i + 1, (close < 0 ? code.size() : close) - i - 1);
            bool sameLetter = !inside.isEmpty();
            for (const QChar letter : inside)
                sameLetter = sameLetter && lower(letter.unicode()) == lower(inside[0].unicode());
            const char16_t first = inside.isEmpty() ? 0 : lower(inside[0].unicode());
            if (sameLetter && (first == u'h' || first == u'm' || first == u's'))
                elapsed = true;
            i = close < 0 ? code.size() : close;
        } else if (startsWithInsensitive(code, i, u"am/pm")) {
            runs.append(u'a');
            i += 4;
        } else if (startsWithInsensitive(code, i, u"a/p")) {
            runs.append(u'a');
            i += 2;
        } else if (c == u'd' || c == u'm' || c == u'y' || c == u'h' || c == u's') {
            while (i + 1 < code.size() && lower(code[i + 1].unicode()) == c)
                ++i;
            runs.append(c);
        }
    }
    // A duration counts time past a day: no date or time of day is shown.
    if (elapsed)
        return Kind::Number;
    bool date = false;
    bool time = false;
    for (qsizetype k = 0; k < runs.size(); ++k) {
        switch (runs[k]) {
        case u'd':
        case u'y':
            date = true;
            break;
        case u'm': {
            const bool afterHours = k > 0 && runs[k - 1] == u'h';
            const bool beforeSeconds = k + 1 < runs.size() && runs[k + 1] == u's';
            (afterHours || beforeSeconds ? time : date) = true;
            break;
        }
        default:
            time = true;
        }
    }
    if (date)
        return Kind::Date;
    return time ? Kind::Time : Kind::Number;
}

} // namespace pelorin::platform
