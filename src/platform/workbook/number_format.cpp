#include "platform/workbook/number_format.h"

#include <QVarLengthArray>

#include <cmath>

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

bool NumberFormat::isElapsed() const
{
    return m_kind == Kind::ElapsedHours || m_kind == Kind::ElapsedMinutes
           || m_kind == Kind::ElapsedSeconds;
}

NumberFormat NumberFormat::ofBuiltIn(int id)
{
    if ((id >= 14 && id <= 17) || id == 22)
        return NumberFormat(Kind::Date);
    // 46 is "[h]:mm:ss": a duration, not a time of day.
    if (id == 46)
        return NumberFormat(Kind::ElapsedHours);
    if ((id >= 18 && id <= 21) || id == 45 || id == 47)
        return NumberFormat(Kind::Time);
    return NumberFormat(Kind::Number);
}

bool NumberFormat::isBuiltInDateOrTime(int id)
{
    return ofBuiltIn(id).kind() != Kind::Number;
}

NumberFormat NumberFormat::ofCode(QStringView code)
{
    // The date and time letters in order, one entry per run of one letter ('a' for AM/PM):
    // an 'm' next to hours or seconds is minutes, any other a month.
    QVarLengthArray<char16_t, 16> runs;
    std::optional<NumberFormat> elapsed;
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
            // The largest unit counts the whole duration; the first one found stands.
            if (sameLetter && !elapsed && (first == u'h' || first == u'm' || first == u's')) {
                const Kind kind = first == u'h'   ? Kind::ElapsedHours
                                  : first == u'm' ? Kind::ElapsedMinutes
                                                  : Kind::ElapsedSeconds;
                elapsed = NumberFormat(kind, int(inside.size()));
            }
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
        return *elapsed;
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
        return NumberFormat(Kind::Date);
    return NumberFormat(time ? Kind::Time : Kind::Number);
}

std::optional<QString> NumberFormat::elapsedText(double days) const
{
    // Past this the seconds no longer count whole in 64 bits.
    if (!isElapsed() || !std::isfinite(days) || std::abs(days) > 1e12)
        return std::nullopt;
    const qint64 total = qint64(std::llround(std::abs(days) * 86400.0));
    const qint64 lead = m_kind == Kind::ElapsedHours     ? total / 3600
                        : m_kind == Kind::ElapsedMinutes ? total / 60
                                                         : total;
    QString text = QString::number(lead).rightJustified(m_digits, u'0');
    if (m_kind == Kind::ElapsedHours)
        text += QLatin1Char(':') + QString::number(total / 60 % 60).rightJustified(2, u'0');
    if (m_kind != Kind::ElapsedSeconds)
        text += QLatin1Char(':') + QString::number(total % 60).rightJustified(2, u'0');
    return total > 0 && days < 0 ? QLatin1Char('-') + text : text;
}

} // namespace pelorin::platform
