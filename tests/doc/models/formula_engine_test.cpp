/*
 * Checks FormulaEngine: what a formula typed into a sheet evaluates to, as text and as kind, and
 * the helpers that translate column names and recognise cell references. Most cases are rows of
 * one table, where short cell specs are turned into a SpreadsheetState by sheetWith() and
 * valueFromSpec() before the engine runs. Checking the kind next to the text matters because "5"
 * may be a text or a whole number. Separate slots cover formatted cells, the sheet staying
 * unchanged, and the length cap on joined text.
 */
#include "doc/models/formula_engine.h"

#include "doc/models/column_name.h"

#include <QTest>

using pelorin::doc::CellValue;
using pelorin::doc::FormattedCell;
using pelorin::doc::FormulaEngine;
using pelorin::doc::FormulaResult;
using pelorin::doc::SpreadsheetState;

namespace {

// "A1=t:ab" typed text; "r:2" a formula result 2.0; "w:3" a formula result whole 3;
// "b:x" text in a bold formatted cell; "br:2" a formula result 2.0 in a bold formatted cell.
CellValue valueFromSpec(const QString &spec)
{
    // Only the first colon separates kind and body, so a body may contain colons. Spaces in it are
    // kept, which "t: 5 " relies on.
    const qsizetype colon = spec.indexOf(u':');
    const QString kind = spec.left(colon);
    const QString body = spec.mid(colon + 1);
    if (kind == u"t")
        return CellValue::fromText(body);
    // Results are wrapped in FormulaResult, as opposed to the typed text of "t", so a cell made
    // from "r:5" has kind Formula and one made from "t:5" has kind Text.
    if (kind == u"r")
        return FormulaResult(CellValue::fromReal(body.toDouble()));
    if (kind == u"w")
        return FormulaResult(CellValue::fromWhole(body.toLongLong()));
    if (kind == u"b")
        return FormattedCell(CellValue::fromText(body), true, false, QColor(Qt::black));
    if (kind == u"br")
        return FormattedCell(
            FormulaResult(CellValue::fromReal(body.toDouble())), true, false, QColor(Qt::black));
    // A misspelt spec ends the whole run. qFatal does not return, so no value is needed after it.
    qFatal("unknown cell spec");
}

// Builds a sheet from specs, splitting each at its first "=": "A1=t:ab" gives reference "A1" and
// value spec "t:ab". The cell pointer is used unchecked, so the reference must exist in the
// initial sheet.
SpreadsheetState sheetWith(const QStringList &cells)
{
    SpreadsheetState state = SpreadsheetState::initial();
    for (const QString &cell : cells) {
        const qsizetype equals = cell.indexOf(u'=');
        state.getCellByReference(cell.left(equals))->setValue(valueFromSpec(cell.mid(equals + 1)));
    }
    return state;
}

// Kinds are compared by name so that a failing row prints a readable word. The switch has no
// default; the return after it covers values outside the enum.
QString kindName(CellValue::Kind kind)
{
    switch (kind) {
    case CellValue::Kind::None:
        return QStringLiteral("none");
    case CellValue::Kind::Text:
        return QStringLiteral("text");
    case CellValue::Kind::Whole:
        return QStringLiteral("whole");
    case CellValue::Kind::Real:
        return QStringLiteral("real");
    case CellValue::Kind::Formula:
        return QStringLiteral("formula");
    case CellValue::Kind::Formatted:
        return QStringLiteral("formatted");
    }
    return {};
}

} // namespace

class FormulaEngineTest : public QObject
{
    Q_OBJECT

private slots:
    void evaluate_data();
    void evaluate();
    void columnNames_data();
    void columnNames();
    void columnNameToIndexOfOddNames_data();
    void columnNameToIndexOfOddNames();
    void isCellReference_data();
    void isCellReference();
    void referenceToFormattedCellKeepsIt();
    void evaluationLeavesTheSheetAlone();
    void joinedTextIsCapped_data();
    void joinedTextIsCapped();
};

// Each row gives the cells to fill, the formula, the expected text and the expected kind of the
// result. Cells not listed stay as the initial sheet has them.
void FormulaEngineTest::evaluate_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kind");

    const QStringList none;
    // Plain texts and literals.
    QTest::newRow("emptyText") << none << ""
                               << ""
                               << "text";
    // Without a leading "=" the input is handed back as text; with it, input that cannot be read
    // as a formula comes back without the sign, as in the rows below.
    QTest::newRow("noEqualsSign") << none << "hello"
                                  << "hello"
                                  << "text";
    QTest::newRow("equalsAlone") << none << "="
                                 << ""
                                 << "text";
    QTest::newRow("unknownFunction") << none << "=AVERAGE(A1:A3)"
                                     << "AVERAGE(A1:A3)"
                                     << "text";
    QTest::newRow("countIsText") << none << "=COUNT(A1:A3)"
                                 << "COUNT(A1:A3)"
                                 << "text";
    // Column letters must be upper case, so "a1" is plain text and not a reference.
    QTest::newRow("lowerCaseReferenceIsText") << none << "=a1"
                                              << "a1"
                                              << "text";

    // Operators and their type rules.
    QTest::newRow("add") << none << "=1+2"
                         << "3.0"
                         << "real";
    QTest::newRow("divide") << none << "=7/2"
                            << "3.5"
                            << "real";
    // Division follows floating-point rules: 1/0 is Infinity and 0/0 is NaN, and neither becomes
    // "#ERROR".
    QTest::newRow("divideByZero") << none << "=1/0"
                                  << "Infinity"
                                  << "real";
    QTest::newRow("zeroByZero") << none << "=0/0"
                                << "NaN"
                                << "real";
    QTest::newRow("multiply") << none << "=2.5*4"
                              << "10.0"
                              << "real";
    QTest::newRow("spacesAroundNumbers") << none << "= 1 + 2"
                                         << "3.0"
                                         << "real";
    // Number operands may have spaces around them, references may not. "A1 " and " B1" are
    // therefore taken as texts and joined, which leaves two spaces in the middle.
    QTest::newRow("spacedReferencesAreTexts") << QStringList{"A1=t:ab", "B1=t:cd"} << "=A1 + B1"
                                              << "A1  B1"
                                              << "text";
    // A minus is read as an operator between two operands. With one side empty the formula fails,
    // so "=-5" does not give -5.
    QTest::newRow("leadingMinus") << none << "=-5"
                                  << "#ERROR"
                                  << "text";
    QTest::newRow("trailingMinus") << none << "=5-"
                                   << "#ERROR"
                                   << "text";
    QTest::newRow("textsJoined") << QStringList{"A1=t:ab", "B1=t:cd"} << "=A1+B1"
                                 << "abcd"
                                 << "text";
    QTest::newRow("textMinusNumber") << QStringList{"A1=t:ab"} << "=A1-1"
                                     << "#ERROR"
                                     << "text";
    QTest::newRow("numberPlusText") << QStringList{"A1=t:ab"} << "=1+A1"
                                    << "#ERROR"
                                    << "text";
    // A cell outside the sheet makes an operation fail, while a bare reference to it gives an
    // empty value of kind None, as the row for "=A1001" shows.
    QTest::newRow("missingCellFails") << none << "=A1001+1"
                                      << "#ERROR"
                                      << "text";
    // A text times a whole number repeats the text: "ab" times 3 is "ababab". Zero and negative
    // counts give an empty text, not an error.
    QTest::newRow("textTimesWhole") << QStringList{"A1=t:ab", "B1=w:3"} << "=A1*B1"
                                    << "ababab"
                                    << "text";
    QTest::newRow("textTimesZero") << QStringList{"A1=t:ab", "B1=w:0"} << "=A1*B1"
                                   << ""
                                   << "text";
    QTest::newRow("textTimesNegative") << QStringList{"A1=t:ab", "B1=w:-2"} << "=A1*B1"
                                       << ""
                                       << "text";
    // The literal 3 is a real number and cannot serve as a count, so this fails although a cell
    // holding whole 3 would work.
    QTest::newRow("textTimesDouble") << QStringList{"A1=t:ab"} << "=A1*3"
                                     << "#ERROR"
                                     << "text";
    // Repetition needs the text on the left; the same two cells the other way round are an error.
    QTest::newRow("wholeTimesText") << QStringList{"A1=t:ab", "B1=w:3"} << "=B1*A1"
                                    << "#ERROR"
                                    << "text";
    // Two characters repeated 100,000,000 times would be 200,000,000 characters, far above the cap
    // of 16,777,216, so the result is an error.
    QTest::newRow("hugeRepetitionFails") << QStringList{"A1=t:ab", "B1=w:100000000"} << "=A1*B1"
                                         << "#ERROR"
                                         << "text";
    // Two whole operands stay whole under "+", but division gives a real number: 3/4 is 0.75, not
    // 0. One real operand also makes the result real.
    QTest::newRow("wholePlusWhole") << QStringList{"B1=w:3", "C1=w:4"} << "=B1+C1"
                                    << "7"
                                    << "whole";
    QTest::newRow("wholeOverWhole") << QStringList{"B1=w:3", "C1=w:4"} << "=B1/C1"
                                    << "0.75"
                                    << "real";
    QTest::newRow("wholePlusDouble") << QStringList{"B1=w:3", "C1=r:0.5"} << "=B1+C1"
                                     << "3.5"
                                     << "real";
    // A function call is not accepted as an operand, so combining SUM with an operator fails as a
    // whole.
    QTest::newRow("functionTimesNumber") << none << "=SUM(A1:A3)*2"
                                         << "#ERROR"
                                         << "text";

    // Chains of one operator fold left to right.
    QTest::newRow("chainAdd") << none << "=1+2+3"
                              << "6.0"
                              << "real";
    // Subtraction shows the direction of folding: (10-2)-3 is 5, while folding from the right
    // would give 10-(2-3), which is 11.
    QTest::newRow("chainSubtract") << none << "=10-2-3"
                                   << "5.0"
                                   << "real";
    QTest::newRow("chainMultiply") << none << "=2*3*4"
                                   << "24.0"
                                   << "real";
    // Likewise (8/2)/2 is 2, where folding from the right would give 8.
    QTest::newRow("chainDivide") << none << "=8/2/2"
                                 << "2.0"
                                 << "real";
    QTest::newRow("chainOfTexts") << QStringList{"A1=t:a", "B1=t:b", "C1=t:c"} << "=A1+B1+C1"
                                  << "abc"
                                  << "text";
    // The first step gives the text "ab", and adding the number 1 to a text fails. An error at a
    // later step thus replaces what was joined before it.
    QTest::newRow("chainOfTextsThenNumber") << QStringList{"A1=t:a", "B1=t:b"} << "=A1+B1+1"
                                            << "#ERROR"
                                            << "text";
    QTest::newRow("chainOfTextsThenMissingCell")
        << QStringList{"A1=t:a", "B1=t:b"} << "=A1+B1+A2000"
        << "#ERROR"
        << "text";

    // Numeric texts and formatted cells count as their numbers.
    QTest::newRow("typedNumberPlusOne") << QStringList{"A1=t:5"} << "=A1+1"
                                        << "6.0"
                                        << "real";
    QTest::newRow("typedNumberTrimmed") << QStringList{"A1=t: 5 "} << "=A1*2"
                                        << "10.0"
                                        << "real";
    // Texts that both look like numbers are added, not joined: the result is 3.0 and not "12".
    QTest::newRow("typedNumbersAdd") << QStringList{"A1=t:1", "B1=t:2"} << "=A1+B1"
                                     << "3.0"
                                     << "real";
    // The format and the formula result around the 2 are both looked through, and the sum carries
    // no format.
    QTest::newRow("formattedPlusOne") << QStringList{"A1=br:2"} << "=A1+1"
                                      << "3.0"
                                      << "real";
    QTest::newRow("formattedTexts") << QStringList{"A1=b:ab", "B1=t:cd"} << "=A1+B1"
                                    << "abcd"
                                    << "text";

    // References.
    QTest::newRow("referenceToResult") << QStringList{"A1=r:1"} << "=A1"
                                       << "1.0"
                                       << "real";
    // Without an operator a typed "5" is not turned into a number; it stays text and gains no
    // ".0".
    QTest::newRow("referenceToText") << QStringList{"A1=t:5"} << "=A1"
                                     << "5"
                                     << "text";
    QTest::newRow("referencePastLastRow") << none << "=A1001"
                                          << ""
                                          << "none";
    QTest::newRow("referenceToMissingColumn") << none << "=AA1"
                                              << ""
                                              << "none";
    QTest::newRow("referenceToRowZero") << none << "=A0"
                                        << ""
                                        << "none";
    // The row number does not fit in 64 bits. It has to count as outside the sheet; getting
    // "first" back would mean the overflow had been mapped to row one.
    QTest::newRow("hugeRowNeverReadsRowOne")
        << QStringList{"A1=t:first"} << "=A99999999999999999999"
        << ""
        << "none";

    // The four functions.
    QTest::newRow("sumOfTypedNumbers") << QStringList{"A1=t:1", "A2=t:2", "A3=t:3"} << "=SUM(A1:A3)"
                                       << "6.0"
                                       << "real";
    // Cells whose text is not a number are skipped, so 1 + 2 + "x" is 3.0 rather than an error.
    QTest::newRow("sumOfResultsAndText")
        << QStringList{"A1=r:1", "A2=r:2", "A3=t:x"} << "=SUM(A1:A3)"
        << "3.0"
        << "real";
    // With no numbers in the range the total is the whole number 0, shown as "0" and not "0.0".
    QTest::newRow("sumOfNothing") << none << "=SUM(A1:A3)"
                                  << "0"
                                  << "whole";
    QTest::newRow("sumOfWholes") << QStringList{"A1=w:2", "A2=w:3"} << "=SUM(A1:A3)"
                                 << "5"
                                 << "whole";
    // The bold typed "4" and the bold result 1.5 both count: 4 + 1.5 = 5.5.
    QTest::newRow("sumOfFormatted") << QStringList{"A1=b:4", "A2=br:1.5"} << "=SUM(A1:A2)"
                                    << "5.5"
                                    << "real";
    // Two corners span a rectangle, so A1:B2 takes in B1 and A2 too: 1 + 2 + 3 + 4 = 10.
    QTest::newRow("sumRowsThenColumns")
        << QStringList{"A1=r:1", "B1=r:2", "A2=r:3", "B2=r:4"} << "=SUM(A1:B2)"
        << "10.0"
        << "real";
    // Function names ignore case, but the references inside do not; the next row fails because of
    // "a1:a3".
    QTest::newRow("sumLowerCaseName") << QStringList{"A1=r:1", "A2=r:2"} << "=sum(A1:A3)"
                                      << "3.0"
                                      << "real";
    QTest::newRow("sumLowerCaseReferences") << none << "=sum(a1:a3)"
                                            << "#ERROR"
                                            << "text";
    // An argument made of several references is no range. Comma lists and three-part ranges add up
    // to the empty total 0, not to an error.
    QTest::newRow("sumCommaList") << QStringList{"A1=r:1", "A2=r:2"} << "=SUM(A1,A2)"
                                  << "0"
                                  << "whole";
    QTest::newRow("sumThreeParts") << QStringList{"A1=r:1"} << "=SUM(A1:A2:A3)"
                                   << "0"
                                   << "whole";
    // The corners are not swapped: a range running from B2 back to A1 is empty, so the 1 in A1 is
    // not counted.
    QTest::newRow("sumReversedRange") << QStringList{"A1=r:1"} << "=SUM(B2:A1)"
                                      << "0"
                                      << "whole";
    // A lone reference works as a range of one cell.
    QTest::newRow("sumSingleReference") << QStringList{"A1=r:4"} << "=SUM(A1)"
                                        << "4.0"
                                        << "real";
    QTest::newRow("sumEmptyArgument") << none << "=SUM()"
                                      << "0"
                                      << "whole";
    // A missing closing parenthesis is an error, unlike the empty argument above, which totals 0.
    QTest::newRow("sumTooShort") << none << "=SUM("
                                 << "#ERROR"
                                 << "text";
    QTest::newRow("sumNoClosingParenthesis") << none << "=SUM(A1:A3"
                                             << "#ERROR"
                                             << "text";
    // The end lies far outside the sheet, yet A1 and Z1000 are both counted: 2 + 3 = 5. The range
    // has to be cut to the sheet, since visiting each named cell would take far too long.
    QTest::newRow("sumFarBeyondTheSheet")
        << QStringList{"A1=t:2", "Z1000=r:3"} << "=SUM(A1:ZZZZ99999999)"
        << "5.0"
        << "real";
    // This column name is too long for a 64-bit index. The index saturates instead of wrapping
    // round, so the range still begins at A and reaches the 2 in A1.
    QTest::newRow("sumOverflowingColumnName")
        << QStringList{"A1=t:2"} << "=SUM(A1:ZZZZZZZZZZZZZZZZZZZZ1)"
        << "2.0"
        << "real";
    // Here the start is the huge side, so the range is empty and A1 is not counted.
    QTest::newRow("sumFromHugeRow") << QStringList{"A1=t:2"} << "=SUM(A99999999999999999999:A1)"
                                    << "0"
                                    << "whole";
    QTest::newRow("avgOfResults") << QStringList{"A1=r:1", "A2=r:2"} << "=AVG(A1:A2)"
                                  << "1.5"
                                  << "real";
    // The average of whole numbers is real: (1+2)/2 is 1.5.
    QTest::newRow("avgOfWholes") << QStringList{"A1=w:1", "A2=w:2"} << "=AVG(A1:A2)"
                                 << "1.5"
                                 << "real";
    // An average over no numbers is 0, not the NaN that dividing zero by zero would give.
    QTest::newRow("avgOfNothing") << none << "=AVG(A1:A2)"
                                  << "0"
                                  << "whole";
    QTest::newRow("minOfNumbers") << QStringList{"A1=r:3", "A2=r:1", "A3=r:2"} << "=MIN(A1:A3)"
                                  << "1.0"
                                  << "real";
    // The smallest value keeps its own kind, so a whole -1 is not turned into -1.0.
    QTest::newRow("minKeepsWhole") << QStringList{"A1=w:3", "A2=w:-1"} << "=MIN(A1:A3)"
                                   << "-1"
                                   << "whole";
    QTest::newRow("minOfNothing") << none << "=MIN(A1:A3)"
                                  << "0"
                                  << "whole";
    // The typed "7" takes part as a real number and wins over 3.0, while "x" is skipped.
    QTest::newRow("maxOfNumbers") << QStringList{"A1=r:3", "A2=t:7", "A3=t:x"} << "=MAX(A1:A3)"
                                  << "7.0"
                                  << "real";
    QTest::newRow("maxOfNothing") << none << "=max(A1:A3)"
                                  << "0"
                                  << "whole";
}

// Text and kind are both compared, since an empty text, for example, may come from a Text or a
// None value.
void FormulaEngineTest::evaluate()
{
    QFETCH(QStringList, cells);
    QFETCH(QString, formula);
    QFETCH(QString, text);
    QFETCH(QString, kind);

    const SpreadsheetState state = sheetWith(cells);
    const CellValue result = FormulaEngine(state).evaluate(formula);
    QCOMPARE(result.cellText(), text);
    QCOMPARE(kindName(result.kind()), kind);
}

// Names count like numbers in base 26 with digits 1 to 26 and no zero, and the index is one less.
// "AA" is 1*26+1-1 = 26, "ZZ" is 26*26+26-1 = 701, and "XFD" is 24*676+6*26+4-1 = 16383.
void FormulaEngineTest::columnNames_data()
{
    QTest::addColumn<qint64>("index");
    QTest::addColumn<QString>("name");

    QTest::newRow("first") << qint64(0) << "A";
    QTest::newRow("second") << qint64(1) << "B";
    QTest::newRow("lastSingle") << qint64(25) << "Z";
    QTest::newRow("firstDouble") << qint64(26) << "AA";
    QTest::newRow("secondDouble") << qint64(27) << "AB";
    QTest::newRow("endOfAz") << qint64(51) << "AZ";
    QTest::newRow("startOfBa") << qint64(52) << "BA";
    QTest::newRow("lastDouble") << qint64(701) << "ZZ";
    QTest::newRow("firstTriple") << qint64(702) << "AAA";
    QTest::newRow("lastOfTheFormat") << qint64(16383) << "XFD";
}

void FormulaEngineTest::columnNames()
{
    QFETCH(qint64, index);
    QFETCH(QString, name);

    // Each row is checked in both directions, so the two helpers must be inverses for these names.
    QCOMPARE(FormulaEngine::_indexToColumnName(index), name);
    QCOMPARE(FormulaEngine::_columnNameToIndex(name), index);
}

// Names that are not upper-case letters are not rejected. Each character counts as its code minus
// 64, and one is taken off at the end: "a" is 97-64-1 = 32 and "1" is 49-64-1 = -16.
void FormulaEngineTest::columnNameToIndexOfOddNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("index");

    // With no characters only the final minus one remains.
    QTest::newRow("empty") << "" << qint64(-1);
    QTest::newRow("lowerCaseEntersWithItsCode") << "a" << qint64(32);
    QTest::newRow("digitEntersWithItsCode") << "1" << qint64(49 - 64 - 1);
    // Forty letters exceed 64 bits, so the result is the fixed kOutside value rather than a
    // wrapped number that might hit a real column.
    QTest::newRow("overflowSaturates") << QString(40, u'Z') << pelorin::doc::ColumnName::kOutside;
}

void FormulaEngineTest::columnNameToIndexOfOddNames()
{
    QFETCH(QString, name);
    QFETCH(qint64, index);

    QCOMPARE(FormulaEngine::_columnNameToIndex(name), index);
    // For the rows with a negative index the opposite direction is checked as well: a negative
    // index, here a fixed -5, has an empty name.
    if (index < 0)
        QCOMPARE(FormulaEngine::_indexToColumnName(-5), QString());
}

// A reference is one or more upper-case letters followed by one or more digits and nothing else.
// Dollar signs, sheet prefixes and even a trailing space rule it out.
void FormulaEngineTest::isCellReference_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isReference");

    QTest::newRow("simple") << "A1" << true;
    QTest::newRow("long") << "ABC123" << true;
    QTest::newRow("lowerCase") << "a1" << false;
    QTest::newRow("dollar") << "$A$1" << false;
    QTest::newRow("sheetPrefix") << "Sheet1!A1" << false;
    QTest::newRow("space") << "A1 " << false;
    QTest::newRow("lettersOnly") << "AB" << false;
    QTest::newRow("digitsOnly") << "12" << false;
    QTest::newRow("digitsThenLetters") << "1A" << false;
    QTest::newRow("empty") << "" << false;
}

void FormulaEngineTest::isCellReference()
{
    QFETCH(QString, text);
    QFETCH(bool, isReference);

    QCOMPARE(FormulaEngine::_isCellReference(text), isReference);
}

// A bare reference passes a formatted cell on with its format, although it unwraps a plain formula
// result. Operators and functions drop the format instead.
void FormulaEngineTest::referenceToFormattedCellKeepsIt()
{
    const SpreadsheetState state = sheetWith({"A1=br:2"});
    const CellValue result = FormulaEngine(state).evaluate(QStringLiteral("=A1"));
    QCOMPARE(result.kind(), CellValue::Kind::Formatted);
    QVERIFY(result.asFormatted().bold());
    QCOMPARE(result.cellText(), QStringLiteral("2.0"));
}

void FormulaEngineTest::evaluationLeavesTheSheetAlone()
{
    const SpreadsheetState state = sheetWith({"A1=t:ab", "A2=r:1"});
    const FormulaEngine engine(state);
    // The results are dropped on purpose; only side effects on the sheet matter. The second
    // formula covers a range down to the last row.
    engine.evaluate(QStringLiteral("=A1+A1"));
    engine.evaluate(QStringLiteral("=SUM(A1:Z1000)"));
    QCOMPARE(state.getCellByReference(u"A1")->value().cellText(), QStringLiteral("ab"));
    // A2 must still hold the wrapped result, not the bare number that reading it produces, and no
    // rows may have been added.
    QCOMPARE(state.getCellByReference(u"A2")->value().kind(), CellValue::Kind::Formula);
    QCOMPARE(state.rows().size(), size_t(1000));
}

// A length of -1 stands for an expected "#ERROR"; other values are the exact length of the joined
// text.
void FormulaEngineTest::joinedTextIsCapped_data()
{
    QTest::addColumn<int>("parts");
    QTest::addColumn<qsizetype>("length");

    // A1 holds 4 Mi characters; the cap is 16 Mi, the same as for a text repeated by "*".
    QTest::newRow("fourPartsReachTheCap") << 4 << (qsizetype(1) << 24);
    QTest::newRow("fivePartsPassIt") << 5 << qsizetype(-1);
    QTest::newRow("hundredPartsPassIt") << 100 << qsizetype(-1);
}

void FormulaEngineTest::joinedTextIsCapped()
{
    QFETCH(int, parts);
    QFETCH(qsizetype, length);

    SpreadsheetState state = SpreadsheetState::initial();
    // The cell is filled directly, since the text is too long to be written as a spec.
    state.getCellByReference(u"A1")->setValue(CellValue::fromText(QString(1 << 22, u'x')));
    // Repeats the reference, so four parts give "=A1+A1+A1+A1", a chain whose intermediate text
    // grows with each step.
    QStringList references(parts, QStringLiteral("A1"));
    const CellValue result = FormulaEngine(state).evaluate(u'=' + references.join(u'+'));
    QCOMPARE(result.kind(), CellValue::Kind::Text);
    // An error is a text as well, so the kind check above cannot tell the two outcomes apart and
    // the content has to be compared.
    if (length < 0)
        QCOMPARE(result.asText(), QStringLiteral("#ERROR"));
    else
        QCOMPARE(result.asText().size(), length);
}

QTEST_GUILESS_MAIN(FormulaEngineTest)
#include "formula_engine_test.moc"
