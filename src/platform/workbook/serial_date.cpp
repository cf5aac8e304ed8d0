#include "platform/workbook/serial_date.h"

#include <cmath>
#include <cstdio>

namespace pelorin::platform {

namespace {

constexpr qint64 kMillisecondsPerDay = 86'400'000;
// Days from 0001-01-01 to 9999-12-31 around the 1899-12-30 epoch, with a margin of one day.
constexpr double kMinSerial = -693'593.0;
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
    days += 719468;
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const qint64 dayOfEra = days - era * 146097;
    const qint64 yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = int(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    const qint64 year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

} // namespace

std::optional<QString> SerialDate::dateTimeText(double serial)
{
    if (!std::isfinite(serial) || serial < kMinSerial || serial > kMaxSerial)
        return std::nullopt;
    // 1899-12-30 is 25569 days before 1970-01-01.
    const auto total = qint64(std::llround(serial * double(kMillisecondsPerDay)))
                       - qint64(25569) * kMillisecondsPerDay;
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
    const double fraction = serial - std::floor(serial);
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
