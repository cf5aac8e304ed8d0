#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace pelorin::platform {

/// English (en_US) date formatting through ICU, with ICU's pattern letters and skeletons.
///
/// A date-time is written in its own zone: local values as local wall-clock time, UTC values
/// in UTC, offset values at their offset. ICU's narrow no-break space (U+202F, before AM/PM in
/// "jm") and thin space (U+2009) come out as a plain space, the way the program's texts read.
/// Formatters are built once per pattern and kept; everything runs on the GUI thread.
class DateFormat
{
public:
    /// The value written with an ICU pattern such as "MMM d, y • h:mm a"; empty when the value
    /// is invalid or the pattern is rejected by ICU.
    static QString format(const QDateTime &value, const QString &pattern);
    /// The date written with an ICU pattern; time fields read as midnight.
    static QString format(QDate date, const QString &pattern);
    /// The value written with the locale's best pattern for a skeleton such as "yMMMd" or "jm".
    static QString formatSkeleton(const QDateTime &value, const QString &skeleton);
    /// The date written with the locale's best pattern for a skeleton; time fields read as
    /// midnight.
    static QString formatSkeleton(QDate date, const QString &skeleton);
    /// The ICU pattern the locale uses for a skeleton ("jm" gives "h:mm a").
    static QString patternForSkeleton(const QString &skeleton);
};

} // namespace pelorin::platform
