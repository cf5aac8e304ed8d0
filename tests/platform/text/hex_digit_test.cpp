#include "platform/text/hex_digit.h"

#include <QTest>

#include <charconv>

using pelorin::platform::hexDigitValue;

class HexDigitTest : public QObject
{
    Q_OBJECT

private slots:
    void readsOneDigit_data()
    {
        QTest::addColumn<uint>("character");
        QTest::addColumn<int>("value");
        QTest::newRow("0") << uint('0') << 0;
        QTest::newRow("9") << uint('9') << 9;
        QTest::newRow("a") << uint('a') << 10;
        QTest::newRow("f") << uint('f') << 15;
        QTest::newRow("A") << uint('A') << 10;
        QTest::newRow("F") << uint('F') << 15;
        // The neighbours of each range.
        QTest::newRow("/") << uint('/') << -1;
        QTest::newRow(":") << uint(':') << -1;
        QTest::newRow("`") << uint('`') << -1;
        QTest::newRow("g") << uint('g') << -1;
        QTest::newRow("@") << uint('@') << -1;
        QTest::newRow("G") << uint('G') << -1;
        QTest::newRow("x") << uint('x') << -1;
        QTest::newRow("nul") << 0u << -1;
        // Digits and letters of other scripts, and characters whose low byte is a digit's.
        QTest::newRow("full-width zero") << 0xff10u << -1;
        QTest::newRow("full-width a") << 0xff41u << -1;
        QTest::newRow("arabic-indic one") << 0x0661u << -1;
        QTest::newRow("low byte of 5") << 0x0135u << -1;
        QTest::newRow("low byte of b") << 0x1062u << -1;
        QTest::newRow("beyond the basic plane") << 0x10031u << -1;
        QTest::newRow("a signed byte") << uint(char32_t(char(-1))) << -1;
    }
    void readsOneDigit()
    {
        QFETCH(uint, character);
        QFETCH(int, value);
        QCOMPARE(hexDigitValue(char32_t(character)), value);
    }

    // Every 16-bit unit agrees with the standard library's reading of it as a one-digit number.
    void agreesWithTheStandardReading()
    {
        for (uint unit = 0; unit <= 0xffff; ++unit) {
            int expected = -1;
            if (unit < 0x80) {
                // One digit and a stop: the compiler's bounds check reads past a 1-byte array.
                const char text[2] = {char(unit), '\0'};
                int read = 0;
                const auto [end, error] = std::from_chars(text, text + 1, read, 16);
                if (error == std::errc() && end == text + 1)
                    expected = read;
            }
            QCOMPARE(hexDigitValue(char32_t(unit)), expected);
        }
    }
};

QTEST_APPLESS_MAIN(HexDigitTest)
#include "hex_digit_test.moc"
