/*
 * Turns spreadsheet day counts and ISO 8601 text into fixed forms of date and time text.
 * dateTimeText rounds a serial to whole milliseconds, splits them into days and a rest with
 * floorDiv, and hands the days to civilFromDays. isoText goes from text to text: small parsers
 * check each field by its position, then the fields are printed again. Nothing is kept between
 * calls, and input that does not fit gives none.
 */
#include "platform/workbook/serial_date.h"

#include <cmath>
#include <cstdio>

namespace pelorin::platform {

namespace {

constexpr qint64 kMillisecondsPerDay = 86'400'000;
// Days from 0001-01-01 to 9999-12-31 around the 1899-12-30 epoch, with a margin of one day.
constexpr double kMinSerial = -693'593.0;
// 9999-12-31 is serial 2958465, so this bound lets that day's hours through. What reaches year
// 10000 is turned away by the year check in dateTimeText.
constexpr double kMaxSerial = 2'958'466.0;

struct CivilDate
{
    qint64 year;
    int month;
    int day;
};

// Days since 1970-01-01 to a proleptic Gregorian date (Howard Hinnant's algorithm).
CivilDate civilFromDays(qint64 days)
{
    // Years are counted from 1 March here, which puts the leap day last, and 719468 days lead from
    // 0000-03-01 to 1970-01-01. Day 0 falls in era 4 at day 135080, year 369 of the era and day
    // 306 of that year, month index 10: January 1970, day 1.
    days += 719468;
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const qint64 dayOfEra = days - era * 146097;
    const qint64 yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = int(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // January and February close a year that began in March, so they belong to the next calendar
    // year.
    const qint64 year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

// Division that rounds down where C++ rounds toward zero: one millisecond before 1970 must be day
// -1, not day 0, or the time of day would come out negative.
qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// The number of `count` digits at `at`, or -1.
int digitsAt(QByteArrayView text, qsizetype at, int count)
{
    if (text.size() - at < count)
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

struct TimeOfDay
{
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int milliseconds = 0;
    qsizetype end = 0;
};

// "hh:mm", "hh:mm:ss" or "hh:mm:ss.fff…" at `at`.
std::optional<TimeOfDay> timeOfDayAt(QByteArrayView text, qsizetype at)
{
    TimeOfDay time;
    time.hours = digitsAt(text, at, 2);
    if (time.hours < 0 || time.hours > 23 || text.size() <= at + 2 || text[at + 2] != ':')
        return std::nullopt;
    time.minutes = digitsAt(text, at + 3, 2);
    if (time.minutes < 0 || time.minutes > 59)
        return std::nullopt;
    qsizetype i = at + 5;
    if (i < text.size() && text[i] == ':') {
        time.seconds = digitsAt(text, i + 1, 2);
        if (time.seconds < 0 || time.seconds > 59)
            return std::nullopt;
        i += 3;
        if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
            ++i;
            int scale = 100;
            const qsizetype first = i;
            for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
                time.milliseconds += (text[i] - '0') * scale;
                // The scale falls 100, 10, 1, 0, so ".25" gives 250 and digits after the third are
                // read but add nothing: ".9999" stays 999 and cannot carry into the seconds.
                scale /= 10;
            }
            if (i == first)
                return std::nullopt;
        }
    }
    time.end = i;
    return time;
}

// Whether the rest is a zone ("Z", "+01:00", "-0500") or nothing.
bool isZoneOrNothing(QByteArrayView rest)
{
    if (rest.isEmpty() || (rest.size() == 1 && rest[0] == 'Z'))
        return true;
    if (rest[0] != '+' && rest[0] != '-')
        return false;
    rest = rest.sliced(1);
    if (rest.size() == 5 && rest[2] == ':')
        return digitsAt(rest, 0, 2) >= 0 && digitsAt(rest, 3, 2) >= 0;
    return (rest.size() == 4 || rest.size() == 2) && digitsAt(rest, 0, int(rest.size())) >= 0;
}

} // namespace

std::optional<QString> SerialDate::isoText(QByteArrayView text)
{
    char buf[40];
    // A time alone has a minute digit at index 4, so a dash there tells a date from it.
    if (text.size() >= 10 && text[4] == '-') {
        const int year = digitsAt(text, 0, 4);
        const int month = digitsAt(text, 5, 2);
        const int day = digitsAt(text, 8, 2);
        if (year < 1 || text[7] != '-' || month < 1 || month > 12 || day < 1)
            return std::nullopt;
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        // The month is already known to be 1 to 12, so the index holds; February gets 28 days in
        // 1900 and 29 in 2000.
        if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0))
            return std::nullopt;
        TimeOfDay time;
        // Without a 'T' the zone check starts right after the date, so "2024-01-15Z" passes and a
        // space before a time does not.
        time.end = 10;
        if (text.size() > 10 && text[10] == 'T') {
            const auto parsed = timeOfDayAt(text, 11);
            if (!parsed)
                return std::nullopt;
            time = *parsed;
        }
        if (!isZoneOrNothing(text.sliced(time.end)))
            return std::nullopt;
        const int length = std::snprintf(buf,
                                         sizeof buf,
                                         "%04d-%02d-%02dT%02d:%02d:%02d.%03d",
                                         year,
                                         month,
                                         day,
                                         time.hours,
                                         time.minutes,
                                         time.seconds,
                                         time.milliseconds);
        return QString::fromLatin1(buf, length);
    }
    const auto time = timeOfDayAt(text, 0);
    if (!time || !isZoneOrNothing(text.sliced(time->end)))
        return std::nullopt;
    // This form has no fraction: "13:45:30.9" gives "13:45:30", cut and not rounded.
    const int length =
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", time->hours, time->minutes, time->seconds);
    return QString::fromLatin1(buf, length);
}

std::optional<QString> SerialDate::dateTimeText(double serial)
{
    // NaN passes both comparisons, hence isfinite. The range also keeps the product below to about
    // 2.6e14, well inside a qint64.
    if (!std::isfinite(serial) || serial < kMinSerial || serial > kMaxSerial)
        return std::nullopt;
    // 1899-12-30 is 25569 days before 1970-01-01.
    const auto total = qint64(std::llround(serial * double(kMillisecondsPerDay)))
                       - qint64(25569) * kMillisecondsPerDay;
    // 45306.5 lies 19737.5 days after 1970-01-01: days is 19737 and rest 43200000, which reads as
    // 2024-01-15 at 12:00.
    const qint64 days = floorDiv(total, kMillisecondsPerDay);
    qint64 rest = total - days * kMillisecondsPerDay;
    const CivilDate date = civilFromDays(days);
    if (date.year < 1 || date.year > 9999)
        return std::nullopt;
    const int milliseconds = int(rest % 1000);
    rest /= 1000;
    const int seconds = int(rest % 60);
    rest /= 60;
    const int minutes = int(rest % 60);
    const int hours = int(rest / 60);
    char buf[40];
    const int length = std::snprintf(buf,
                                     sizeof buf,
                                     "%04d-%02d-%02dT%02d:%02d:%02d.%03d",
                                     int(date.year),
                                     date.month,
                                     date.day,
                                     hours,
                                     minutes,
                                     seconds,
                                     milliseconds);
    return QString::fromLatin1(buf, length);
}

std::optional<QString> SerialDate::timeText(double serial)
{
    if (!std::isfinite(serial) || std::abs(serial) > 1e15)
        return std::nullopt;
    // Rounding down, not toward zero, gives negative serials a positive fraction: -0.25 becomes
    // 0.75, so 18:00:00.
    const double fraction = serial - std::floor(serial);
    // A fraction such as 0.999999 rounds to 86400 seconds; the remainder turns that into 00:00:00
    // instead of 24:00:00.
    const qint64 seconds = qint64(std::llround(fraction * 86400.0)) % 86400;
    char buf[16];
    const int length = std::snprintf(buf,
                                     sizeof buf,
                                     "%02d:%02d:%02d",
                                     int(seconds / 3600),
                                     int(seconds / 60 % 60),
                                     int(seconds % 60));
    return QString::fromLatin1(buf, length);
}

} // namespace pelorin::platform
