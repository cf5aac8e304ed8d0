/*
 * Checks how boardColor() reads hex color texts, with one table row per case, and that it returns
 * the given fallback for malformed ones.
 */
#include "board/models/board_color.h"

#include <QTest>

using namespace pelorin;

class BoardColorTest : public QObject
{
    Q_OBJECT

private slots:
    void reads_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        const QColor fallback(Qt::gray);
        // Eight digits start with the alpha: hex 80 is 128, then ff0000 is red.
        QTest::newRow("alphaFirst") << "#80ff0000" << QColor(255, 0, 0, 128);
        QTest::newRow("upperCase") << "#FF00FF00" << QColor(0, 255, 0);
        QTest::newRow("sixDigitsOpaque") << "#0000ff" << QColor(0, 0, 255);
        QTest::newRow("notHex") << "#zz0000" << fallback;
        QTest::newRow("withoutHash") << "ff0000" << fallback;
        QTest::newRow("sevenDigits") << "#1234567" << fallback;
        QTest::newRow("empty") << "" << fallback;
        // These six characters are digits in Unicode but not hex digits, so a general digit check
        // would wrongly accept them.
        QTest::newRow("otherScriptDigits") << QString::fromUtf8("#١٢٣٤٥٦") << fallback;
    }

    void reads()
    {
        QFETCH(QString, text);
        QFETCH(QColor, color);
        QCOMPARE(board::boardColor(text, Qt::gray), color);
    }
};

QTEST_GUILESS_MAIN(BoardColorTest)
#include "board_color_test.moc"
