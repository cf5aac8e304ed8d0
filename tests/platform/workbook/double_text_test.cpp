/*
 * Checks the conversion between text and numbers in DoubleText and the conversion of serial day
 * numbers to date and time text in SerialDate. Table-driven tests cover accepted, refused and
 * extreme input, and roundTrip adds thousands of generated doubles. Failure is reported through an
 * empty optional or a result kind, so the tests look at that before they look at the value. The
 * last test changes the TZ variable of the whole process and puts it back when its loop is done.
 */
#include "platform/workbook/double_text.h"

#include "platform/workbook/serial_date.h"

#include <QTest>

#include <cmath>
#include <cstdlib>
#include <ctime>

using pelorin::platform::DoubleText;
using pelorin::platform::SerialDate;

class DoubleTextTest : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void parseWhole_data();
    void parseWhole();
    void roundTrip();
    void serialDates_data();
    void serialDates();
    void serialDatesIgnoreTheTimeZone();
};

// Rows with isNumber false carry 0.0 only to fill the column; parse() does not compare it.
// Surrounding blanks are dropped, while a blank inside the text makes it no number.
void DoubleTextTest::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("allowSpecial");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");

    QTest::newRow("integer") << "42" << true << true << 42.0;
    QTest::newRow("spaces") << "  1.5 " << true << true << 1.5;
    QTest::newRow("plusSign") << "+2" << true << true << 2.0;
    QTest::newRow("minusSign") << "-2.25" << true << true << -2.25;
    QTest::newRow("leadingPoint") << ".5" << true << true << 0.5;
    QTest::newRow("trailingPoint") << "5." << true << true << 5.0;
    QTest::newRow("exponent") << "1.5e-7" << true << true << 1.5e-7;
    QTest::newRow("capitalExponent") << "2E3" << true << true << 2000.0;
    // A magnitude beyond the double range is still a number: it becomes infinity, and one too
    // small becomes zero.
    QTest::newRow("overflowToInfinity") << "1e400" << true << true << qInf();
    QTest::newRow("underflowToZero") << "1e-400" << true << true << 0.0;
    QTest::newRow("infinity") << "Infinity" << true << true << qInf();
    QTest::newRow("negativeInfinity") << "-Infinity" << true << true << -qInf();
    // The same text as the row "infinity", refused here because allowSpecial is false.
    QTest::newRow("infinityNotAllowed") << "Infinity" << false << false << 0.0;
    QTest::newRow("empty") << "" << true << false << 0.0;
    QTest::newRow("blank") << "   " << true << false << 0.0;
    QTest::newRow("pointAlone") << "." << true << false << 0.0;
    QTest::newRow("exponentAlone") << "e5" << true << false << 0.0;
    QTest::newRow("danglingExponent") << "1e" << true << false << 0.0;
    QTest::newRow("hex") << "0x10" << true << false << 0.0;
    // The special word has one accepted spelling, "Infinity"; the C library's short form is
    // refused.
    QTest::newRow("lowerCaseInf") << "inf" << true << false << 0.0;
    QTest::newRow("innerSpace") << "1 2" << true << false << 0.0;
    QTest::newRow("text") << "ab" << true << false << 0.0;
    QTest::newRow("comma") << "1,5" << true << false << 0.0;
}

void DoubleTextTest::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, allowSpecial);
    QFETCH(bool, isNumber);
    QFETCH(double, value);

    const auto parsed = DoubleText::parse(text, allowSpecial);
    QCOMPARE(parsed.has_value(), isNumber);
    // Dereferencing is valid only when the optional holds a value, which the comparison above has
    // established for number rows.
    if (isNumber)
        QCOMPARE(*parsed, value);
}

void DoubleTextTest::parseWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("value");

    // The kinds travel through the table as int, so the enum needs no metatype registration.
    const int invalid = int(DoubleText::WholeNumber::Kind::Invalid);
    const int value = int(DoubleText::WholeNumber::Kind::Value);
    const int overflow = int(DoubleText::WholeNumber::Kind::Overflow);
    QTest::newRow("digits") << "12" << value << qint64(12);
    QTest::newRow("spaces") << " 7 " << value << qint64(7);
    QTest::newRow("negative") << "-3" << value << qint64(-3);
    QTest::newRow("largest") << "9223372036854775807" << value
                             << std::numeric_limits<qint64>::max();
    // The smallest value has a magnitude one larger than the largest value, so a parser that reads
    // the digits as positive and negates afterwards would overflow here.
    QTest::newRow("smallest") << "-9223372036854775808" << value
                              << std::numeric_limits<qint64>::min();
    // One past the largest qint64. Well-formed digits that do not fit are Overflow, not Invalid,
    // so a caller can tell the two apart.
    QTest::newRow("tooLarge") << "9223372036854775808" << overflow << qint64(0);
    QTest::newRow("farTooLarge") << "99999999999999999999999" << overflow << qint64(0);
    QTest::newRow("empty") << "" << invalid << qint64(0);
    QTest::newRow("signAlone") << "-" << invalid << qint64(0);
    QTest::newRow("fraction") << "1.5" << invalid << qint64(0);
    QTest::newRow("lowerCase") << "a1" << invalid << qint64(0);
}

void DoubleTextTest::parseWhole()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(qint64, value);

    const auto number = DoubleText::parseWhole(text);
    QCOMPARE(int(number.kind), kind);
    if (number.kind == DoubleText::WholeNumber::Kind::Value)
        QCOMPARE(number.value, value);
}

void DoubleTextTest::roundTrip()
{
    // Every text reads back to the same double.
    std::srand(7);
    for (int i = 0; i < 20000; ++i) {
        // One rand() result is too narrow for a double. With 31-bit results the three shifts cover
        // bits 0 to 30, 21 to 51 and 42 to 63, so sign, exponent and fraction all vary.
        quint64 bits =
            (quint64(std::rand()) << 42) ^ (quint64(std::rand()) << 21) ^ quint64(std::rand());
        double value;
        // Copying the bytes turns the bit pattern into a double without breaking the aliasing
        // rules that a pointer cast would break.
        std::memcpy(&value, &bits, sizeof value);
        // Random exponent bits can also form infinity or NaN, which this test leaves out.
        if (!std::isfinite(value))
            continue;
        const auto back = DoubleText::parse(DoubleText::toText(value));
        QVERIFY(back.has_value());
        QCOMPARE(*back, value);
    }
}

// The whole part counts days from 1899-12-30 and the fraction is the share of a day gone by, so
// 45306.5 is noon on 2024-01-15.
void DoubleTextTest::serialDates_data()
{
    QTest::addColumn<double>("serial");
    QTest::addColumn<QString>("dateTime");
    QTest::addColumn<QString>("time");

    QTest::newRow("midnight") << 45306.0 << "2024-01-15T00:00:00.000"
                              << "00:00:00";
    QTest::newRow("noon") << 45306.5 << "2024-01-15T12:00:00.000"
                          << "12:00:00";
    QTest::newRow("epoch") << 0.0 << "1899-12-30T00:00:00.000"
                           << "00:00:00";
    QTest::newRow("leapDay") << 45351.0 << "2024-02-29T00:00:00.000"
                             << "00:00:00";
    // 0.000011574 of a day is 999.9936 milliseconds. Rounding to the nearest millisecond gives one
    // full second; cutting off would give 00:00:00.999.
    QTest::newRow("milliseconds") << 45306.000011574 << "2024-01-15T00:00:01.000"
                                  << "00:00:01";
    // The day is rounded down, not towards zero: -1.25 is day -2 plus 0.75, which is 18:00 on
    // 1899-12-28.
    QTest::newRow("beforeEpoch") << -1.25 << "1899-12-28T18:00:00.000"
                                 << "18:00:00";
    QTest::newRow("lastSecond") << 45306.99999 << "2024-01-15T23:59:59.136"
                                << "23:59:59";
}

void DoubleTextTest::serialDates()
{
    QFETCH(double, serial);
    QFETCH(QString, dateTime);
    QFETCH(QString, time);

    QCOMPARE(SerialDate::dateTimeText(serial).value_or(QString()), dateTime);
    QCOMPARE(SerialDate::timeText(serial).value_or(QString()), time);
}

void DoubleTextTest::serialDatesIgnoreTheTimeZone()
{
    // The old value is kept to be restored below; a null array means TZ was not set at all, which
    // differs from being set to nothing.
    const QByteArray zone = qgetenv("TZ");
    for (const char *name : {"America/Los_Angeles", "Pacific/Kiritimati", "UTC"}) {
        qputenv("TZ", name);
        // The C library reads TZ into its own state, so it has to be told after each change.
        tzset();
        QCOMPARE(SerialDate::dateTimeText(45306).value_or(QString()),
                 QStringLiteral("2024-01-15T00:00:00.000"));
    }
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
    // Serials outside any representable date, and NaN, give an empty optional rather than a
    // made-up date.
    QVERIFY(!SerialDate::dateTimeText(1e300).has_value());
    QVERIFY(!SerialDate::dateTimeText(qQNaN()).has_value());
}

QTEST_GUILESS_MAIN(DoubleTextTest)
#include "double_text_test.moc"
