#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace pelorin::platform {

/// Reads and writes ISO 8601 date-times the way the backend and the program exchange them.
class Iso8601
{
public:
    /// What to do with the zone of a parsed text.
    enum Zone {
        /// A text with "Z" or an offset is a UTC instant; a text without a zone is local time.
        KeepZone,
        /// As KeepZone, then converted to local time.
        ToLocal,
        /// As KeepZone, then converted to UTC.
        ToUtc,
        /// A text with an offset keeps it as an offset-from-UTC value ("Z" gives UTC); a text
        /// without a zone is local time.
        KeepOffset,
    };

    enum WriteOption {
        /// UTC values end in "Z", local values carry no zone, other values their offset.
        Plain = 0x0,
        /// Local values also carry their offset ("+01:00").
        WithLocalOffset = 0x1,
        /// Six fraction digits instead of three (the last three are always zero).
        Microseconds = 0x2,
    };
    Q_DECLARE_FLAGS(WriteOptions, WriteOption)

    /// The date-time of a text such as "2024-01-15", "2024-01-15T10:30:00.123456+02:00" or
    /// "20240115T1030Z"; none when the text is not an ISO 8601 date or date-time. Fraction
    /// digits beyond milliseconds are dropped.
    static std::optional<QDateTime> parse(QStringView text, Zone zone = KeepZone);
    /// The calendar date of parse(text, KeepZone); none when the text cannot be read.
    static std::optional<QDate> parseDate(QStringView text);
    /// The value as "2024-01-15T10:30:00.000Z" (UTC), "2024-01-15T10:30:00.000" (local) or
    /// "2024-01-15T10:30:00.000+02:00" (offset; "+00:19:32" when the offset has seconds);
    /// empty for an invalid value.
    static QString write(const QDateTime &value, WriteOptions options = Plain);
    /// The date as "yyyy-MM-dd"; empty for an invalid date.
    static QString writeDate(QDate date);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Iso8601::WriteOptions)

} // namespace pelorin::platform
