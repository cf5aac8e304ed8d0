/*
 * Converts doubles to decimal text, and text to doubles or 64-bit whole numbers. For output,
 * formatInto takes the digits and exponent from to_chars and lays them out anew in a buffer its
 * caller owns. For input, parse checks the grammar itself before from_chars computes the value,
 * while parseWhole gathers an unsigned magnitude and applies the sign last. Bad input comes back
 * as an empty optional or an Invalid kind, not as an exception.
 */
#include "platform/workbook/double_text.h"

#include <QByteArray>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace pelorin::platform {

namespace {

// The longest text is 25 characters: a sign, "0.", five zeros and 17 digits. No terminator is
// written, so callers must use the returned length.
constexpr int kBufferSize = 64;

// Writes the text into buf and returns its length; buf must hold kBufferSize bytes.
int formatInto(char *buf, double value)
{
    auto put = [buf](const char *text) {
        const auto length = int(std::strlen(text));
        std::memcpy(buf, text, size_t(length));
        return length;
    };
    if (std::isnan(value))
        return put("NaN");
    if (std::isinf(value))
        return put(value > 0 ? "Infinity" : "-Infinity");
    // Negative zero compares equal to zero, so only signbit can tell them apart.
    if (value == 0)
        return put(std::signbit(value) ? "-0.0" : "0.0");

    // Shortest round-trip digits in scientific form, e.g. "-1.5e-07".
    char sci[kBufferSize];
    const auto result = std::to_chars(sci, sci + kBufferSize, value, std::chars_format::scientific);
    const char *p = sci;
    const char *end = result.ptr;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    // A double needs at most 17 digits to read back exactly, so 32 leaves room.
    char digits[32];
    int digitCount = 0;
    while (p < end && *p != 'e') {
        if (*p != '.')
            digits[digitCount++] = *p;
        ++p;
    }
    int exponent = 0;
    // from_chars accepts a minus but no plus, so a plus is stepped over: "e+21" gives 21 and
    // "e-07" gives -7.
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);

    int length = 0;
    if (negative)
        buf[length++] = '-';
    if (exponent >= -6 && exponent < 21) {
        // The number of digits before the decimal point; zero or less means the value starts with
        // "0." and that many zeros. For 1.5e-05 it is -4, giving "0." + "0000" + "15".
        const int pointAt = exponent + 1;
        if (pointAt <= 0) {
            buf[length++] = '0';
            buf[length++] = '.';
            for (int i = 0; i < -pointAt; ++i)
                buf[length++] = '0';
            std::memcpy(buf + length, digits, size_t(digitCount));
            length += digitCount;
        } else if (pointAt >= digitCount) {
            // The digits end before the point, so zeros fill the gap: 1.5e+02 has digits "15" and
            // the point at 3, giving "150.0".
            std::memcpy(buf + length, digits, size_t(digitCount));
            length += digitCount;
            for (int i = digitCount; i < pointAt; ++i)
                buf[length++] = '0';
            buf[length++] = '.';
            buf[length++] = '0';
        } else {
            // The point falls inside the digits: 2.5 has digits "25" and the point at 1.
            std::memcpy(buf + length, digits, size_t(pointAt));
            length += pointAt;
            buf[length++] = '.';
            std::memcpy(buf + length, digits + pointAt, size_t(digitCount - pointAt));
            length += digitCount - pointAt;
        }
        return length;
    }
    buf[length++] = digits[0];
    if (digitCount > 1) {
        buf[length++] = '.';
        std::memcpy(buf + length, digits + 1, size_t(digitCount - 1));
        length += digitCount - 1;
    }
    buf[length++] = 'e';
    buf[length++] = exponent < 0 ? '-' : '+';
    // Writing the exponent again drops the zero padding of to_chars, so "e-07" becomes "e-7".
    const auto written = std::to_chars(buf + length, buf + kBufferSize, std::abs(exponent));
    return int(written.ptr - buf);
}

bool isSpace(QChar c)
{
    return c.isSpace();
}

QStringView trimmed(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isSpace(text[start]))
        ++start;
    while (end > start && isSpace(text[end - 1]))
        --end;
    // The result is a view into the caller's text, so that text must outlive it.
    return text.mid(start, end - start);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

QString DoubleText::toText(double value)
{
    char buf[kBufferSize];
    const int length = formatInto(buf, value);
    return QString::fromLatin1(buf, length);
}

void DoubleText::appendUtf8(QByteArray &out, double value)
{
    char buf[kBufferSize];
    const int length = formatInto(buf, value);
    out.append(buf, length);
}

std::optional<double> DoubleText::parse(QStringView text, bool allowSpecial)
{
    const QStringView body = trimmed(text);
    // The length cap keeps the body within the fixed buffer below; longer texts are refused even
    // when they are valid numbers.
    if (body.isEmpty() || body.size() > 400)
        return std::nullopt;
    char buf[402];
    for (qsizetype i = 0; i < body.size(); ++i) {
        const char16_t c = body[i].unicode();
        // Refusing non-ASCII first makes the narrowing to char lossless and rules out full-width
        // digits.
        if (c > 0x7f)
            return std::nullopt;
        buf[i] = char(c);
    }
    const char *p = buf;
    const char *end = buf + body.size();
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // The sign is already taken off, so "-Infinity" matches here too; the comparison is
    // case-sensitive.
    const auto rest = std::string_view(p, size_t(end - p));
    if (rest == "Infinity" || rest == "NaN") {
        if (!allowSpecial)
            return std::nullopt;
        const double special = rest == "NaN" ? std::numeric_limits<double>::quiet_NaN()
                                             : std::numeric_limits<double>::infinity();
        return negative ? -special : special;
    }

    // Checks the grammar by hand: from_chars alone would accept "inf", "nan" and hex forms.
    const char *q = p;
    // The significant count skips leading zeros, so that "007" counts as one digit when the
    // magnitude is estimated below.
    int integerDigits = 0;
    int significantIntegerDigits = 0;
    while (q < end && isDigit(*q)) {
        if (*q != '0' || significantIntegerDigits > 0)
            ++significantIntegerDigits;
        ++integerDigits;
        ++q;
    }
    int fractionDigits = 0;
    int leadingFractionZeros = 0;
    bool seenNonZeroFraction = false;
    if (q < end && *q == '.') {
        ++q;
        while (q < end && isDigit(*q)) {
            if (*q != '0')
                seenNonZeroFraction = true;
            else if (!seenNonZeroFraction)
                ++leadingFractionZeros;
            ++fractionDigits;
            ++q;
        }
    }
    // One side of the point may be empty: "5." and ".5" pass, "." does not.
    if (integerDigits == 0 && fractionDigits == 0)
        return std::nullopt;
    long exponent = 0;
    if (q < end && (*q == 'e' || *q == 'E')) {
        ++q;
        bool negativeExponent = false;
        if (q < end && (*q == '+' || *q == '-')) {
            negativeExponent = *q == '-';
            ++q;
        }
        if (q == end)
            return std::nullopt;
        while (q < end && isDigit(*q)) {
            // Stops growing once it reaches 100000, so a long exponent cannot overflow, while its
            // remaining digits are still consumed and checked.
            if (exponent < 100000)
                exponent = exponent * 10 + (*q - '0');
            ++q;
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    if (q != end)
        return std::nullopt;

    double value = 0;
    const auto result = std::from_chars(p, end, value, std::chars_format::general);
    // from_chars reports both extremes with the same error and leaves value unset. "1e400" has
    // magnitude 400 + 1 = 401 and becomes infinity; "0.001e-400" has -400 - 2 = -402 and becomes
    // zero.
    if (result.ec == std::errc::result_out_of_range) {
        // Order of magnitude decides between overflow and underflow.
        const long magnitude = significantIntegerDigits > 0 ? exponent + significantIntegerDigits
                                                            : exponent - leadingFractionZeros;
        value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

DoubleText::WholeNumber DoubleText::parseWhole(QStringView text)
{
    const QStringView body = trimmed(text);
    // Starts out as Invalid, which the early returns below rely on; isNegative may already be set
    // by then.
    WholeNumber number;
    qsizetype i = 0;
    if (i < body.size() && (body[i] == u'+' || body[i] == u'-')) {
        number.isNegative = body[i] == u'-';
        ++i;
    }
    if (i == body.size())
        return number;
    quint64 magnitude = 0;
    bool overflow = false;
    for (; i < body.size(); ++i) {
        const char16_t c = body[i].unicode();
        if (c < u'0' || c > u'9')
            return number;
        // After an overflow the loop goes on, so that a later non-digit still makes the text
        // Invalid rather than Overflow.
        if (!overflow) {
            // The bound leaves room for any next digit, 9 included. A magnitude above it would
            // pass the signed limit with one more digit anyway, so no valid value is lost.
            if (magnitude > (std::numeric_limits<quint64>::max() - 9) / 10)
                overflow = true;
            else
                magnitude = magnitude * 10 + (c - u'0');
        }
    }
    // The negative range reaches one further: 9223372036854775808 fits only with a minus.
    const quint64 limit = number.isNegative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                            : quint64(std::numeric_limits<qint64>::max());
    if (overflow || magnitude > limit) {
        number.kind = WholeNumber::Kind::Overflow;
        return number;
    }
    number.kind = WholeNumber::Kind::Value;
    // Negating while still unsigned avoids signed overflow for the lowest qint64, whose magnitude
    // has no positive counterpart.
    number.value = number.isNegative ? qint64(0 - magnitude) : qint64(magnitude);
    return number;
}

} // namespace pelorin::platform
