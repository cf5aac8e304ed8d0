#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace pelorin::platform {

/// Spreadsheet date serials (days since 1899-12-30) as calendar texts, computed without any
/// time zone so a file reads the same everywhere.
class SerialDate
{
public:
    /// "2024-01-15T00:00:00.000" for 45306; none when the serial lies outside years 1 to 9999.
    static std::optional<QString> dateTimeText(double serial);
    /// "HH:mm:ss" of the serial's fraction of a day; none for a value that is not finite.
    static std::optional<QString> timeText(double serial);
    /// An ISO 8601 date ("2024-01-15", with a time of day or a zone or not) in the form of
    /// dateTimeText, its zone left out; a time of day alone ("13:45:30") in the form of timeText.
    /// None for anything else.
    static std::optional<QString> isoText(QByteArrayView text);
};

} // namespace pelorin::platform
