#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace pelorin::platform {

/// What a cell's number format makes of its number when it is shown as text.
class NumberFormat
{
public:
    /// Elapsed kinds count time past a day in their largest unit: "[h]:mm:ss", "[mm]:ss", "[ss]".
    enum class Kind { Number, Date, Time, ElapsedHours, ElapsedMinutes, ElapsedSeconds };

    NumberFormat() = default;
    /// digits: the least digits of an elapsed format's first unit ("[hh]" gives 2).
    explicit NumberFormat(Kind kind, int digits = 1)
        : m_kind(kind)
        , m_digits(digits)
    {}

    Kind kind() const { return m_kind; }
    bool isElapsed() const;

    /// The meaning of a built-in format id: 14 to 17 and 22 dates, 18 to 21, 45 and 47 times,
    /// 46 ("[h]:mm:ss") elapsed hours.
    static NumberFormat ofBuiltIn(int id);
    /// Whether the id is one of the built-in dates or times, whose meaning a file cannot change.
    static bool isBuiltInDateOrTime(int id);
    /// The meaning of a format code: elapsed time when it holds "[h]", "[m]" or "[s]" (its
    /// letter repeated or not), else a date when it shows a day, month or year, a time when it
    /// shows only hours, minutes, seconds or AM/PM, and a number otherwise. Quoted text,
    /// escaped characters and other bracketed parts (colours, conditions, currencies) are no
    /// part of it.
    static NumberFormat ofCode(QStringView code);

    /// An elapsed format's text of a number of days, to the nearest second: "36:00:00" for 1.5
    /// in hours, "2160:00" in minutes, "129600" in seconds, with a minus before a negative
    /// duration. None for a format that is not elapsed or a number too large to count.
    std::optional<QString> elapsedText(double days) const;

    bool operator==(const NumberFormat &other) const = default;

private:
    Kind m_kind = Kind::Number;
    int m_digits = 1;
};

} // namespace pelorin::platform
