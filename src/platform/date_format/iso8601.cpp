/*
 * Reads and writes ISO 8601 dates and date-times; reading takes the extended form with separators
 * and the basic form without. A Reader cursor moves over the text through the date, an optional
 * time and an optional zone, and anything left over refuses the text. The fields gather in a
 * Parsed value, and parse() then settles the day shift, the offset and skipped local times.
 * Writing works from the value's own fields and gives the extended form.
 */
#include "iso8601.h"

#include <QTimeZone>

namespace pelorin::platform {

namespace {

// A cursor over the text; every reader consumes only on success.
class Reader
{
public:
    explicit Reader(QStringView text)
        : m_text(text)
    {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    bool peek(QChar c) const { return !atEnd() && m_text[m_pos] == c; }

    bool take(QChar c)
    {
        if (!peek(c))
            return false;
        ++m_pos;
        return true;
    }

    bool takeAnyOf(QStringView choices, QChar *taken = nullptr)
    {
        if (atEnd() || !choices.contains(m_text[m_pos]))
            return false;
        if (taken)
            *taken = m_text[m_pos];
        ++m_pos;
        return true;
    }

    // All digits are checked before the cursor moves, so a caller can try an optional field and
    // carry on as if it were absent. Callers ask for at most six digits, which an int holds
    // easily.
    bool digits(qsizetype count, int *value)
    {
        if (m_pos + count > m_text.size())
            return false;
        int result = 0;
        for (qsizetype i = 0; i < count; ++i) {
            const QChar c = m_text[m_pos + i];
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            result = result * 10 + (c.unicode() - '0');
        }
        m_pos += count;
        *value = result;
        return true;
    }

    // Any run of digits as milliseconds: the first three count, the rest is dropped.
    bool fractionAsMilliseconds(int *msecs)
    {
        qsizetype count = 0;
        int result = 0;
        // isDigit() alone also accepts digits of other scripts, for which subtracting '0' would
        // not give the digit's value.
        while (!atEnd() && m_text[m_pos].isDigit() && m_text[m_pos].unicode() < 0x80) {
            if (count < 3)
                result = result * 10 + (m_text[m_pos].unicode() - '0');
            ++count;
            ++m_pos;
        }
        if (count == 0)
            return false;
        // Scales a short fraction up: ".5" is read as 5 and becomes 500, while ".1239" has already
        // stopped at 123.
        for (qsizetype i = count; i < 3; ++i)
            result *= 10;
        *msecs = result;
        return true;
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

struct Parsed
{
    QDate date;
    QTime time{0, 0};
    bool nextDay = false; // "24:00" ends the day
    // Unset when the text names no zone, which parse() takes as local time; 0 means UTC.
    std::optional<int> offsetSeconds;
};

bool readDate(Reader &in, QDate *date)
{
    int year = 0;
    QChar sign;
    // A signed year has exactly six digits and an unsigned one exactly four, as in "+012024-03-05"
    // and "2024-03-05".
    if (in.takeAnyOf(u"+-", &sign)) {
        if (!in.digits(6, &year))
            return false;
        if (sign == QLatin1Char('-'))
            year = -year;
    } else if (!in.digits(4, &year)) {
        return false;
    }
    // The first separator decides the form for the rest of the date: "2024-03-05" and "20240305"
    // pass, "2024-0305" does not.
    const bool extended = in.take(QLatin1Char('-'));
    int month = 0;
    int day = 0;
    if (!in.digits(2, &month))
        return false;
    if (extended && !in.take(QLatin1Char('-')))
        return false;
    if (!in.digits(2, &day))
        return false;
    // ISO counts a year 0; QDate goes from 1 BC straight to 1 AD.
    *date = QDate(year <= 0 ? year - 1 : year, month, day);
    return date->isValid();
}

bool readTime(Reader &in, Parsed *out)
{
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msecs = 0;
    if (!in.digits(2, &hour))
        return false;
    const bool extended = in.take(QLatin1Char(':'));
    // Minutes and seconds may be left out, but a colon must be followed by its field, and both
    // separators must agree: "12", "1230" and "12:30:45" pass, "12:" and "12:3045" do not.
    if (in.digits(2, &minute)) {
        const bool secondExtended = in.take(QLatin1Char(':'));
        if (in.digits(2, &second)) {
            if (secondExtended != extended)
                return false;
            if (in.takeAnyOf(u".,") && !in.fractionAsMilliseconds(&msecs))
                return false;
        } else if (secondExtended) {
            return false;
        }
    } else if (extended) {
        return false;
    }
    // Hour 24 is accepted only as the exact end of the day; "24:00:01" falls through to QTime,
    // which refuses it.
    if (hour == 24 && minute == 0 && second == 0 && msecs == 0) {
        out->nextDay = true;
        out->time = QTime(0, 0);
        return true;
    }
    out->time = QTime(hour, minute, second, msecs);
    return out->time.isValid();
}

bool readZone(Reader &in, Parsed *out)
{
    // One blank may stand before the zone, as in "10:00:00 +02:00"; a blank with no zone after it
    // is refused.
    in.take(QLatin1Char(' '));
    if (in.takeAnyOf(u"Zz")) {
        out->offsetSeconds = 0;
        return true;
    }
    QChar sign;
    if (!in.takeAnyOf(u"+-", &sign))
        return false;
    int hours = 0;
    int minutes = 0;
    if (!in.digits(2, &hours))
        return false;
    int seconds = 0;
    const bool extended = in.take(QLatin1Char(':'));
    if (in.digits(2, &minutes)) {
        // Offsets of local mean time carry seconds ("+00:19:32").
        const bool secondExtended = in.take(QLatin1Char(':'));
        if (in.digits(2, &seconds)) {
            if (secondExtended != extended)
                return false;
        } else if (secondExtended) {
            return false;
        }
    } else if (extended) {
        return false;
    }
    if (hours > 23 || minutes > 59 || seconds > 59)
        return false;
    // For example "+05:30" gives 5 * 3600 + 30 * 60 = 19800, and "-05" gives -18000.
    const int total = hours * 3600 + minutes * 60 + seconds;
    out->offsetSeconds = sign == QLatin1Char('-') ? -total : total;
    return true;
}

std::optional<Parsed> read(QStringView text)
{
    Reader in(text);
    Parsed out;
    if (!readDate(in, &out.date))
        return std::nullopt;
    // A date alone keeps the default time, midnight, and has no zone.
    if (!in.atEnd()) {
        if (!in.takeAnyOf(u"Tt "))
            return std::nullopt;
        if (!readTime(in, &out))
            return std::nullopt;
        if (!in.atEnd() && !readZone(in, &out))
            return std::nullopt;
    }
    if (!in.atEnd())
        return std::nullopt;
    return out;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString yearText(int year)
{
    // Undoes the shift made in readDate(): QDate's year -1 is ISO year 0, written "0000", and -2
    // is ISO year -1, written "-000001".
    const int iso = year < 0 ? year + 1 : year;
    if (iso >= 0 && iso <= 9999)
        return QStringLiteral("%1").arg(iso, 4, 10, QLatin1Char('0'));
    return (iso < 0 ? QStringLiteral("-") : QStringLiteral("+"))
           + QStringLiteral("%1").arg(qAbs(iso), 6, 10, QLatin1Char('0'));
}

QString offsetText(int offsetSeconds)
{
    // The sign is written once and the fields come from the magnitude: -12600 gives 12600 / 3600 =
    // 3 and 210 % 60 = 30, so "-03:30".
    const int magnitude = qAbs(offsetSeconds);
    QString text = (offsetSeconds < 0 ? QStringLiteral("-") : QStringLiteral("+"))
                   + twoDigits(magnitude / 3600) + QLatin1Char(':')
                   + twoDigits(magnitude / 60 % 60);
    // Written only when there are any, as local mean time before 1900 has them.
    if (magnitude % 60 != 0)
        text += QLatin1Char(':') + twoDigits(magnitude % 60);
    return text;
}

} // namespace

std::optional<QDateTime> Iso8601::parse(QStringView text, Zone zone)
{
    const std::optional<Parsed> parsed = read(text);
    if (!parsed)
        return std::nullopt;
    // "2024-12-31T24:00" becomes midnight of 2025-01-01.
    const QDate date = parsed->nextDay ? parsed->date.addDays(1) : parsed->date;
    QDateTime result;
    if (parsed->offsetSeconds) {
        // The offset is subtracted to reach UTC: 10:00 at +02:00 is 08:00 UTC.
        const QDateTime utc =
            QDateTime(date, parsed->time, Qt::UTC).addSecs(-qint64(*parsed->offsetSeconds));
        // A zero offset stays plain UTC even under KeepOffset, so "+00:00" and "Z" give the same
        // kind of value.
        result = zone == KeepOffset && *parsed->offsetSeconds != 0
                     ? utc.toOffsetFromUtc(*parsed->offsetSeconds)
                     : utc;
    } else {
        result = QDateTime(date, parsed->time, Qt::LocalTime);
        if (!result.isValid()) {
            // A wall-clock time skipped by a daylight-saving jump reads as the same distance
            // past the jump, so a text the backend sent is never refused for it.
            const int before = QDateTime(date.addDays(-1), parsed->time).offsetFromUtc();
            // Where clocks jump from 02:00 at +01:00 to 03:00 at +02:00, a text of 02:30 less the
            // earlier offset is 01:30 UTC, which is 03:30 local time.
            result = QDateTime(date, parsed->time, Qt::UTC).addSecs(-before).toLocalTime();
        }
    }
    if (!result.isValid())
        return std::nullopt;
    switch (zone) {
    case ToLocal:
        return result.toLocalTime();
    case ToUtc:
        return result.toUTC();
    // KeepZone leaves UTC for a text that names a zone and local time for one that does not.
    case KeepZone:
    case KeepOffset:
        break;
    }
    return result;
}

std::optional<QDate> Iso8601::parseDate(QStringView text)
{
    // With an offset in the text this is the date in UTC: "2024-03-05T23:00-05:00" gives
    // 2024-03-06.
    const std::optional<QDateTime> value = parse(text, KeepZone);
    if (!value)
        return std::nullopt;
    return value->date();
}

QString Iso8601::write(const QDateTime &value, WriteOptions options)
{
    if (!value.isValid())
        return {};
    const QDate date = value.date();
    const QTime time = value.time();
    QString text = yearText(date.year()) + QLatin1Char('-') + twoDigits(date.month())
                   + QLatin1Char('-') + twoDigits(date.day()) + QLatin1Char('T')
                   + twoDigits(time.hour()) + QLatin1Char(':') + twoDigits(time.minute())
                   + QLatin1Char(':') + twoDigits(time.second()) + QLatin1Char('.')
                   + QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0'));
    // QTime holds nothing finer than milliseconds, so the further digits are zeros.
    if (options.testFlag(Microseconds))
        text += QStringLiteral("000");
    switch (value.timeSpec()) {
    case Qt::UTC:
        text += QLatin1Char('Z');
        break;
    case Qt::LocalTime:
        // Without this option a local value carries no zone, and parse() reads such a text as
        // local time again.
        if (options.testFlag(WithLocalOffset))
            text += offsetText(value.offsetFromUtc());
        break;
    case Qt::OffsetFromUTC:
    case Qt::TimeZone:
        text += offsetText(value.offsetFromUtc());
        break;
    }
    return text;
}

QString Iso8601::writeDate(QDate date)
{
    if (!date.isValid())
        return {};
    return yearText(date.year()) + QLatin1Char('-') + twoDigits(date.month()) + QLatin1Char('-')
           + twoDigits(date.day());
}

} // namespace pelorin::platform
