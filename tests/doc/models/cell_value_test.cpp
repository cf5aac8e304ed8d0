/*
 * Checks the text a CellValue shows for each kind of content, and how FormattedCell copies and
 * wraps values. Numbers have a table of their own, since their notation changes with magnitude;
 * the other kinds, and results and formats nested in each other, share a second table. Two plain
 * slots cover copyWith() and the wrapping of an already formatted cell.
 */
#include "doc/models/cell_value.h"

#include <QTest>

#include <cmath>
#include <limits>

using pelorin::doc::CellValue;
using pelorin::doc::FormattedCell;
using pelorin::doc::FormulaResult;

// Lets test tables store a CellValue and QFETCH read it back. The macro has to stand outside any
// namespace, hence the full name.
Q_DECLARE_METATYPE(pelorin::doc::CellValue)

class CellValueTest : public QObject
{
    Q_OBJECT

private slots:
    void cellTextOfDouble_data();
    void cellTextOfDouble();
    void cellTextOfOtherKinds_data();
    void cellTextOfOtherKinds();
    void copyWithReplacesOnlyGivenFields();
    void formattedCellsAreNotNested();
};

void CellValueTest::cellTextOfDouble_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");

    // A real number keeps a decimal part even when it is integral, which sets 3.0 apart from the
    // whole number 3.
    QTest::newRow("three") << 3.0 << "3.0";
    QTest::newRow("twoAndAHalf") << 2.5 << "2.5";
    QTest::newRow("zero") << 0.0 << "0.0";
    // The sign of negative zero survives, although -0.0 == 0.0 holds.
    QTest::newRow("negativeZero") << -0.0 << "-0.0";
    QTest::newRow("negative") << -12.25 << "-12.25";
    // The digits are the shortest that read back as the same double. The sum 0.1 + 0.2 is not the
    // double nearest to 0.3, so it needs all 17 digits.
    QTest::newRow("shortestRoundTrip") << 0.1 + 0.2 << "0.30000000000000004";
    QTest::newRow("oneTenth") << 0.1 << "0.1";
    QTest::newRow("third") << 1.0 / 3.0 << "0.3333333333333333";
    // The smallest power of ten in this table still written out; 1.5e-7 and 1e-7 below it use an
    // exponent, without a padded "e-07".
    QTest::newRow("millionth") << 1e-6 << "0.000001";
    QTest::newRow("belowMillionth") << 1.5e-7 << "1.5e-7";
    QTest::newRow("tenMillionth") << 1e-7 << "1e-7";
    QTest::newRow("largeFixed") << 1e20 << "100000000000000000000.0";
    QTest::newRow("largeFixedDigits") << 123456789012345680000.0 << "123456789012345680000.0";
    // Large numbers switch to an exponent at 1e21, with a plus sign; 1e20 is still written in full
    // with ".0".
    QTest::newRow("exponentFrom1e21") << 1e21 << "1e+21";
    QTest::newRow("exponentWithDigits") << 1.2345e25 << "1.2345e+25";
    QTest::newRow("negativeExponent") << -2.5e-10 << "-2.5e-10";
    QTest::newRow("largest") << std::numeric_limits<double>::max() << "1.7976931348623157e+308";
    QTest::newRow("smallestDenormal") << std::numeric_limits<double>::denorm_min() << "5e-324";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "Infinity";
    QTest::newRow("negativeInfinity") << -std::numeric_limits<double>::infinity() << "-Infinity";
    QTest::newRow("notANumber") << std::numeric_limits<double>::quiet_NaN() << "NaN";
}

void CellValueTest::cellTextOfDouble()
{
    QFETCH(double, number);
    QFETCH(QString, text);

    QCOMPARE(CellValue::fromReal(number).cellText(), text);
    // The same number wrapped as a formula result must read the same, so each row is checked
    // twice.
    QCOMPARE(FormulaResult(CellValue::fromReal(number)).value().cellText(), text);
}

void CellValueTest::cellTextOfOtherKinds_data()
{
    QTest::addColumn<CellValue>("value");
    QTest::addColumn<QString>("text");

    const QColor black(Qt::black);
    QTest::newRow("none") << CellValue() << "";
    QTest::newRow("text") << CellValue::fromText(QStringLiteral(" a b ")) << " a b ";
    QTest::newRow("emptyText") << CellValue::fromText({}) << "";
    QTest::newRow("whole") << CellValue::fromWhole(42) << "42";
    QTest::newRow("negativeWhole") << CellValue::fromWhole(-7) << "-7";
    // Wrappers add nothing to the text: these rows nest results and formats both ways and expect
    // the innermost value's text.
    QTest::newRow("resultOfDouble") << CellValue(FormulaResult(CellValue::fromReal(3))) << "3.0";
    QTest::newRow("resultOfWhole") << CellValue(FormulaResult(CellValue::fromWhole(0))) << "0";
    QTest::newRow("resultOfNone") << CellValue(FormulaResult(CellValue())) << "";
    QTest::newRow("formattedText")
        << CellValue(FormattedCell(CellValue::fromText(QStringLiteral("x")), true, false, black))
        << "x";
    QTest::newRow("formattedResult")
        << CellValue(FormattedCell(FormulaResult(CellValue::fromReal(3)), false, true, black))
        << "3.0";
    QTest::newRow("resultOfFormatted") << CellValue(
        FormulaResult(FormattedCell(CellValue::fromText(QStringLiteral("y")), true, true, black)))
                                       << "y";
}

void CellValueTest::cellTextOfOtherKinds()
{
    QFETCH(CellValue, value);
    QFETCH(QString, text);

    QCOMPARE(value.cellText(), text);
}

void CellValueTest::copyWithReplacesOnlyGivenFields()
{
    const FormattedCell bold(
        CellValue::fromText(QStringLiteral("x")), true, false, QColor(Qt::black), QColor(Qt::red));
    // The arguments are bold, italic and text colour; nullopt keeps the old value, so bold stays
    // true and italic false.
    const FormattedCell red = bold.copyWith(std::nullopt, std::nullopt, QColor(Qt::red));
    QVERIFY(red.bold());
    QVERIFY(!red.italic());
    QCOMPARE(red.textColor(), QColor(Qt::red));
    QCOMPARE(red.backgroundColor().alpha(), 0);
    QCOMPARE(red.value().cellText(), QStringLiteral("x"));

    // Passing false differs from passing nothing: bold is switched off here, while the omitted
    // text colour stays red.
    const FormattedCell plain = red.copyWith(false, true);
    QVERIFY(!plain.bold());
    QVERIFY(plain.italic());
    QCOMPARE(plain.textColor(), QColor(Qt::red));
}

void CellValueTest::formattedCellsAreNotNested()
{
    const FormattedCell inner(
        CellValue::fromText(QStringLiteral("x")), true, false, QColor(Qt::black));
    // Wrapping an already formatted cell takes over its inner value, so outer holds the text
    // directly and not a Formatted value.
    const FormattedCell outer(inner, false, true, QColor(Qt::blue));
    QCOMPARE(outer.value().kind(), CellValue::Kind::Text);
}

// A core application is enough here, since QColor works without a GUI application.
QTEST_GUILESS_MAIN(CellValueTest)
#include "cell_value_test.moc"
