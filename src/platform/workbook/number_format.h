#pragma once

#include <QStringView>

namespace pelorin::platform {

/// What a cell's number format makes of its number when it is shown as text.
class NumberFormat
{
public:
    enum class Kind { Number, Date, Time };

    /// The meaning of a built-in format id: 14 to 17 and 22 dates, 18 to 21 and 45 to 47 times.
    static Kind ofBuiltIn(int id);
    /// Whether the id is one of the built-in dates or times, whose meaning a file cannot change.
    static bool isBuiltInDateOrTime(int id);
    /// The meaning of a format code: a date when it shows a day, month or year, a time when it
    /// shows only hours, minutes, seconds or AM/PM, and a number otherwise, elapsed times
    /// ("[h]:mm:ss") included. Quoted text, escaped characters and bracketed parts (colours,
    /// conditions, currencies) are no part of it.
    static Kind ofCode(QStringView code);
};

} // namespace pelorin::platform
