/*
 * Checks how SharedFormula::moved rewrites the references in a formula when the formula is moved
 * by some rows and columns. One test covers which parts of the text count as references; the other
 * covers ranges pushed over an edge of the sheet. Both run the same body over their own tables, so
 * the two tables must use the same column names and types.
 */
#include "platform/workbook/shared_formula.h"

#include <QTest>

using pelorin::platform::SharedFormula;

class SharedFormulaTest : public QObject
{
    Q_OBJECT

private slots:
    void moved_data()
    {
        QTest::addColumn<QByteArray>("formula");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("relativeCell") << QByteArray("A1+B2") << 2 << 0 << QByteArray("A3+B4");
        // A dollar sign pins the part after it. Moved by 3 rows and 2 columns, $A$1 stays, $A1
        // becomes $A4 and A$1 becomes C$1.
        QTest::newRow("fixedParts")
            << QByteArray("$A$1+$A1+A$1") << 3 << 2 << QByteArray("$A$1+$A4+C$1");
        QTest::newRow("range") << QByteArray("SUM(B$2:B2)") << 5 << 0 << QByteArray("SUM(B$2:B7)");
        // Column letters carry like digits: Z is followed by AA, and AZ by BA.
        QTest::newRow("columnsAcrossZ") << QByteArray("Z1*AZ1") << 0 << 1 << QByteArray("AA1*BA1");
        QTest::newRow("wholeColumns")
            << QByteArray("SUM(A:A,$B:C)") << 4 << 1 << QByteArray("SUM(B:B,$B:D)");
        QTest::newRow("wholeRows")
            << QByteArray("SUM(1:1,$2:3)") << 2 << 5 << QByteArray("SUM(3:3,$2:5)");
        // A doubled quote inside a text literal does not end it, so B2 is still text and only the
        // final A1 moves.
        QTest::newRow("quotedTextStays")
            << QByteArray("\"A1 \"\"B2\"\"\"&A1") << 1 << 0 << QByteArray("\"A1 \"\"B2\"\"\"&A2");
        QTest::newRow("sheetNames") << QByteArray("'Q1 2013'!A1+Sheet2!B2+'it''s'!C3") << 1 << 1
                                    << QByteArray("'Q1 2013'!B2+Sheet2!C3+'it''s'!D4");
        // LOG10 has the shape of a cell in column LOG; the parenthesis after it makes it a
        // function name.
        QTest::newRow("functionsAndNames")
            << QByteArray("LOG10(A1)+Rate_2024+ATAN2(1,2)+TRUE") << 1 << 0
            << QByteArray("LOG10(A2)+Rate_2024+ATAN2(1,2)+TRUE");
        QTest::newRow("numbers") << QByteArray("A1*1.5E+10+2") << 1 << 0
                                 << QByteArray("A2*1.5E+10+2");
        QTest::newRow("structuredReference") << QByteArray("Table1[[#This Row],[A1]]+A1") << 1 << 0
                                             << QByteArray("Table1[[#This Row],[A1]]+A2");
        // Row 1048576 is the last one, so a single cell moved past it becomes #REF! while its
        // neighbours in the formula still move.
        QTest::newRow("offTheSheet")
            << QByteArray("A1+B1048576") << 1 << 0 << QByteArray("A2+#REF!");
        QTest::newRow("lowercaseCell") << QByteArray("a1") << 1 << 0 << QByteArray("A2");
        // Without treating non-ASCII letters as part of a name, the "e1" at its end could be taken
        // for a cell.
        QTest::newRow("nonAsciiName")
            << QByteArray("Größe1+A1") << 1 << 0 << QByteArray("Größe1+A2");
        QTest::newRow("unclosedText") << QByteArray("A1&\"B2") << 1 << 0 << QByteArray("A2&\"B2");
    }

    // A range leaves the sheet as one, whichever way it moves and whichever end goes.
    void rangeMovedOffTheSheet_data()
    {
        QTest::addColumn<QByteArray>("formula");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("up") << QByteArray("A1:B2") << -1 << 0 << QByteArray("#REF!");
        QTest::newRow("left") << QByteArray("SUM(A1:A2)") << 0 << -1 << QByteArray("SUM(#REF!)");
        QTest::newRow("down") << QByteArray("SUM(A1048575:B1048576)") << 1 << 0
                              << QByteArray("SUM(#REF!)");
        QTest::newRow("right") << QByteArray("XFC1:XFD1*2") << 0 << 1 << QByteArray("#REF!*2");
        QTest::newRow("halfOff") << QByteArray("SUM(A1:A3)+A3") << -1 << 0
                                 << QByteArray("SUM(#REF!)+A2");
        QTest::newRow("fixedStartMovingEndOff")
            << QByteArray("SUM($A$1:A2)") << -2 << 0 << QByteArray("SUM(#REF!)");
        QTest::newRow("fixedStartMovingEndStays")
            << QByteArray("SUM($A$1:A3)") << -1 << 0 << QByteArray("SUM($A$1:A2)");
        QTest::newRow("otherSheet")
            << QByteArray("Sheet2!B1:C4") << -1 << 0 << QByteArray("Sheet2!#REF!");
    }

    // QFETCH reads the row of the test now running, so calling moved() checks this test's own
    // table.
    void rangeMovedOffTheSheet() { moved(); }

    void moved()
    {
        QFETCH(QByteArray, formula);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(QByteArray, expected);
        QCOMPARE(SharedFormula::moved(formula, rows, columns), expected);
    }
};

QTEST_APPLESS_MAIN(SharedFormulaTest)
#include "shared_formula_test.moc"
