#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace pelorin::platform {

/// Number texts as the spreadsheet shows and reads them: the shortest decimal that reads back
/// to the same double, "3.0" for whole values, exponent form outside 1e-6 .. 1e21.
class DoubleText
{
public:
    /// Outcome of reading a whole number that may not fit 64 bits.
    struct WholeNumber
    {
        enum class Kind { Invalid, Value, Overflow };
        Kind kind = Kind::Invalid;
        qint64 value = 0;
        bool isNegative = false;
    };

    /// The text of a double: "3.0", "2.5", "1e+21", "1.5e-7", "Infinity", "-Infinity", "NaN".
    static QString toText(double value);
    /// Appends the same text as UTF-8.
    static void appendUtf8(QByteArray &out, double value);
    /// Reads a decimal number (sign, digits, optional fraction and exponent) with white space
    /// around it ignored; "Infinity" and "NaN" only when allowSpecial is set.
    static std::optional<double> parse(QStringView text, bool allowSpecial = true);
    /// Reads a whole number (optional sign, decimal digits) with white space around it ignored.
    static WholeNumber parseWhole(QStringView text);
};

} // namespace pelorin::platform
