/*
 * Checks text-to-colour and colour-to-text conversion against tables of literal ARGB values,
 * comparing whole rgba() numbers so that alpha counts as much as the colour channels. Text that
 * holds no hex number has to throw instead of yielding a colour. The written text is also read
 * back, which ties the two directions together.
 */
#include "global/utils/color_hex.h"

#include "global/utils/app_exception.h"

#include <QTest>

using pelorin::global::colorFromHex;
using pelorin::global::colorToHex;

class ColorHexTest : public QObject
{
    Q_OBJECT

private slots:
    void fromHex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("argb");
        QTest::newRow("sixDigitsNoHash") << "3366cc" << 0xff3366ccu;
        QTest::newRow("sixDigitsWithHash") << "#3366cc" << 0xff3366ccu;
        QTest::newRow("eightDigitsKeepAlpha") << "#803366cc" << 0x803366ccu;
        QTest::newRow("upperCase") << "#FF00FF00" << 0xff00ff00u;
        // Three digits are read as the plain number 0xabc, not doubled digit by digit: alpha and
        // red come out 0, green 0x0a and blue 0xbc.
        QTest::newRow("threeDigitsTransparent") << "#abc" << 0x00000abcu;
        // Ten digits make 40 bits; the leading 12 drops out and ff3366cc remains.
        QTest::newRow("longerKeepsLowest32Bits") << "#12ff3366cc" << 0xff3366ccu;
    }

    void fromHex()
    {
        QFETCH(QString, text);
        QFETCH(uint, argb);
        QCOMPARE(colorFromHex(text).rgba(), argb);
    }

    void fromHexRefusesNonHex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("letters") << "#zzzzzz";
        QTest::newRow("empty") << "";
        QTest::newRow("onlyHash") << "#";
    }

    void fromHexRefusesNonHex()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(pelorin::global::AppException, colorFromHex(text));
    }

    void toHex_data()
    {
        QTest::addColumn<uint>("argb");
        QTest::addColumn<QString>("text");
        QTest::newRow("opaqueRed") << 0xffff0000u << "#ffff0000";
        QTest::newRow("transparentBlack") << 0x00000000u << "#00000000";
        QTest::newRow("halfBlue") << 0x800000ffu << "#800000ff";
    }

    void toHex()
    {
        QFETCH(uint, argb);
        QFETCH(QString, text);
        const QColor color = QColor::fromRgba(argb);
        QCOMPARE(colorToHex(color), text);
        // Holds for transparent colours because the text carries alpha: six digits would come back
        // opaque.
        QCOMPARE(colorFromHex(colorToHex(color)).rgba(), argb);
    }
};

QTEST_GUILESS_MAIN(ColorHexTest)
#include "color_hex_test.moc"
