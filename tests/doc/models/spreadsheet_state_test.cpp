/*
 * Checks the spreadsheet model without opening a window: the initial grid, cell identity, lookup
 * by references such as B12, grids built from a workbook sheet, rendering by column, and comment
 * keys. The test class has no fields, so the slots pass nothing to one another and build what they
 * need themselves. Two of them take their cases from a matching _data function, which Qt Test runs
 * first and whose rows they read back with QFETCH. In the grids, cell 0 of a row holds the row
 * number, so column A is at index 1 and the row shown as n is at index n - 1.
 */
#include "doc/models/spreadsheet_state.h"

#include "doc/models/cell_comment.h"
#include "doc/models/spreadsheet_tab.h"
#include "platform/workbook/workbook_sheet.h"

#include <QTest>

#include <set>

using pelorin::doc::CellComment;
using pelorin::doc::CellValue;
using pelorin::doc::SpreadsheetColumn;
using pelorin::doc::SpreadsheetState;
using pelorin::doc::SpreadsheetTab;
using pelorin::platform::WorkbookSheet;

class SpreadsheetStateTest : public QObject
{
    Q_OBJECT

private slots:
    void initialSheet();
    void cellsHaveTheirOwnIdentity();
    void identitySurvivesValueChanges();
    void addRowAppendsNumberAndEmptyTexts();
    void getCellByReference_data();
    void getCellByReference();
    void fromExcelSheet_data();
    void fromExcelSheet();
    void fromExcelSheetEmpty();
    void fromExcelSheetTakesTexts();
    void copyWithSharesTheSheet();
    void renderers();
    void commentKey();
};

void SpreadsheetStateTest::initialSheet()
{
    const SpreadsheetState state = SpreadsheetState::initial();
    // One row-number column plus the 26 letters A to Z.
    QCOMPARE(state.columns().size(), 27);
    const SpreadsheetColumn &rowNumber = state.columns().front();
    QCOMPARE(rowNumber.field(), QStringLiteral("rowNumber"));
    QCOMPARE(rowNumber.title(), QStringLiteral("#"));
    QVERIFY(rowNumber.isReadOnly());
    // Comparing with a filled optional makes an unset width fail the check instead of being read
    // as a number.
    QCOMPARE(rowNumber.width(), std::optional<int>(60));
    QCOMPARE(state.columns()[1].field(), QStringLiteral("A"));
    QCOMPARE(state.columns()[26].title(), QStringLiteral("Z"));
    QVERIFY(!state.columns()[26].isReadOnly());
    QVERIFY(state.columns()[26].isSortingEnabled());
    QVERIFY(state.columns()[26].isFilterMenuEnabled());
    QCOMPARE(state.rows().size(), size_t(1000));
    QCOMPARE(state.rows()[999].cells.size(), size_t(27));
    QCOMPARE(state.rows()[999].cells[0].value().asWhole(), 1000);
    // An unfilled cell holds a text of length zero, not a value without a kind, so the kind is
    // checked apart from the text.
    QCOMPARE(state.rows()[999].cells[26].value().kind(), CellValue::Kind::Text);
    QCOMPARE(state.rows()[999].cells[26].value().asText(), QString());
}

void SpreadsheetStateTest::cellsHaveTheirOwnIdentity()
{
    const SpreadsheetState state = SpreadsheetState::initial();
    // A set drops duplicates, so its size reaches the cell count only if no id repeats: 1000 rows
    // of 27 cells give 27000, row-number cells included.
    std::set<quint64> ids;
    for (const auto &row : state.rows()) {
        for (const auto &cell : row.cells)
            ids.insert(cell.id());
    }
    QCOMPARE(ids.size(), size_t(27000));
}

void SpreadsheetStateTest::identitySurvivesValueChanges()
{
    // The identity shares the value's storage footprint; no kind of value may disturb it.
    pelorin::doc::SpreadsheetCell cell(CellValue::fromText(QStringLiteral("a")));
    const quint64 id = cell.id();
    // The values follow one another in the same cell, so the list also covers the change from one
    // kind to the next. It mixes short and long texts, numbers, wrapped values and an empty value.
    const QList<CellValue> values{
        CellValue::fromWhole(-1),
        CellValue::fromReal(2.5),
        pelorin::doc::FormulaResult(CellValue::fromText(QString(100, u'x'))),
        pelorin::doc::FormattedCell(
            CellValue::fromText(QStringLiteral("b")), true, true, QColor(Qt::red)),
        CellValue(),
        CellValue::fromText(QString(1000, u'y'))};
    for (const CellValue &value : values) {
        cell.setValue(value);
        QCOMPARE(cell.id(), id);
        // Shows that the new value really arrived; without this, a setValue() that did nothing
        // would pass the identity check.
        QCOMPARE(cell.value().cellText(), value.cellText());
    }
    // No space is reserved, so the vector moves its cells to new storage as it grows, and their
    // ids have to survive that too.
    std::vector<pelorin::doc::SpreadsheetCell> cells;
    for (int i = 0; i < 100; ++i)
        cells.emplace_back(CellValue::fromWhole(i));
    // Ids rise by one per cell created. This holds only while no other cell is created between two
    // of these, so keep the loop above free of extra cells.
    for (int i = 1; i < 100; ++i)
        QCOMPARE(cells[size_t(i)].id(), cells[size_t(i - 1)].id() + 1);
}

void SpreadsheetStateTest::addRowAppendsNumberAndEmptyTexts()
{
    SpreadsheetState state = SpreadsheetState::initial();
    // The new row continues the numbering: after 1000 rows it is number 1001, at index 1000.
    state.addRow();
    QCOMPARE(state.rows().size(), size_t(1001));
    QCOMPARE(state.rows().back().cells[0].value().asWhole(), 1001);
    QCOMPARE(state.rows().back().cells[1].value().cellText(), QString());
    QCOMPARE(state.rows().back().cells.size(), size_t(27));
}

// Row and column are the indexes expected in the grid, and -1 means that no cell is found. For
// B12, the letter gives column 2 and the number 12 gives row index 11.
void SpreadsheetStateTest::getCellByReference_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");

    QTest::newRow("firstCell") << "A1" << 0 << 1;
    QTest::newRow("lastCell") << "Z1000" << 999 << 26;
    QTest::newRow("middle") << "B12" << 11 << 2;
    QTest::newRow("rowZero") << "A0" << -1 << -1;
    QTest::newRow("pastLastRow") << "A1001" << -1 << -1;
    // AA would be column 27, one past Z at 26, the last column of the initial sheet.
    QTest::newRow("missingColumn") << "AA1" << -1 << -1;
    QTest::newRow("noRowMeansRowOne") << "C" << 0 << 3;
    // The number does not fit in 64 bits, so it must be refused rather than wrap round to a row
    // that exists.
    QTest::newRow("hugeRowIsOutside") << "A99999999999999999999" << -1 << -1;
    QTest::newRow("negativeRow") << "A-3" << -1 << -1;
}

void SpreadsheetStateTest::getCellByReference()
{
    QFETCH(QString, reference);
    QFETCH(int, row);
    QFETCH(int, column);

    const SpreadsheetState state = SpreadsheetState::initial();
    const auto *cell = state.getCellByReference(reference);
    if (row < 0) {
        QVERIFY(!cell);
        return;
    }
    QVERIFY(cell);
    // Compares addresses, not values: nearly all cells hold the same empty text, so equal values
    // would not reveal a wrong cell.
    QCOMPARE(cell, &state.rows()[size_t(row)].cells[size_t(column)]);
}

void SpreadsheetStateTest::fromExcelSheet_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    // Names go on after Z with two letters: column 26 is Z, 27 is AA, 28 is AB and 30 is AD.
    QTest::addColumn<QString>("lastColumnName");

    QTest::newRow("oneCell") << 1 << 1 << "A";
    QTest::newRow("twentyEightColumns") << 2 << 28 << "AB";
    QTest::newRow("thirtyColumns") << 3 << 30 << "AD";
}

void SpreadsheetStateTest::fromExcelSheet()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QString, lastColumnName);

    // Leading empty rows and columns stay: only the last cell holds a value.
    WorkbookSheet sheet(QStringLiteral("Data"), rows, columns);
    // The sheet counts from 0 without a row-number column. With 2 rows and 28 columns the text
    // goes to (1, 27) and must come out in rows()[1].cells[28].
    sheet.setCellText(rows - 1, columns - 1, QStringLiteral("last"));
    const SpreadsheetState state = SpreadsheetState::fromExcelSheet(sheet);

    QCOMPARE(state.columns().size(), columns + 1);
    QCOMPARE(state.columns().front().field(), QStringLiteral("rowNumber"));
    QCOMPARE(state.columns().back().field(), lastColumnName);
    // Index 28 exists only from 28 columns on; the one-cell case has just indexes 0 and 1.
    if (columns >= 28) {
        QCOMPARE(state.columns()[26].field(), QStringLiteral("Z"));
        QCOMPARE(state.columns()[27].field(), QStringLiteral("AA"));
        QCOMPARE(state.columns()[28].field(), QStringLiteral("AB"));
    }
    QCOMPARE(state.rows().size(), size_t(rows));
    for (int i = 0; i < rows; ++i) {
        QCOMPARE(state.rows()[size_t(i)].cells[0].value().asWhole(), i + 1);
        for (int j = 1; j <= columns; ++j) {
            const QString expected =
                i == rows - 1 && j == columns ? QStringLiteral("last") : QString();
            QCOMPARE(state.rows()[size_t(i)].cells[size_t(j)].value().asText(), expected);
        }
    }
}

void SpreadsheetStateTest::fromExcelSheetEmpty()
{
    // A sheet without cells yields only the row-number column and no rows; it does not fall back
    // to the initial 1000 rows.
    const SpreadsheetState state =
        SpreadsheetState::fromExcelSheet(WorkbookSheet(QStringLiteral("Empty"), 0, 0));
    QCOMPARE(state.columns().size(), 1);
    QCOMPARE(state.rows().size(), size_t(0));
}

void SpreadsheetStateTest::fromExcelSheetTakesTexts()
{
    WorkbookSheet sheet(QStringLiteral("Data"), 2, 2);
    sheet.setCellText(0, 0, QStringLiteral("a"));
    sheet.setCellText(1, 1, QStringLiteral("d"));
    // The sheet is handed over with std::move and looked at again on purpose, to see that no cells
    // are left in it.
    const SpreadsheetState state = SpreadsheetState::fromExcelSheet(std::move(sheet));
    // The table gives its cells up as the grid takes them.
    QCOMPARE(sheet.cellCount(), 0);
    QCOMPARE(state.getCellByReference(u"A1")->value().asText(), QStringLiteral("a"));
    // B1 was never set in the sheet, yet the lookup must return a cell with empty text, not null.
    QCOMPARE(state.getCellByReference(u"B1")->value().asText(), QString());
    QCOMPARE(state.getCellByReference(u"B2")->value().asText(), QStringLiteral("d"));
}

void SpreadsheetStateTest::copyWithSharesTheSheet()
{
    const SpreadsheetTab tab(QStringLiteral("Sheet1"), SpreadsheetState::initial());
    const SpreadsheetTab renamed = tab.copyWith(QStringLiteral("Budget"));
    QCOMPARE(renamed.name(), QStringLiteral("Budget"));
    // The pointers themselves are compared: renaming a tab must reuse the same state object and
    // not copy its rows.
    QCOMPARE(renamed.state().get(), tab.state().get());
}

void SpreadsheetStateTest::renderers()
{
    const SpreadsheetState state = SpreadsheetState::initial();
    // The row-number column ignores the value it is given, here 7, and shows the row index plus
    // one: index 2 gives "3".
    const auto rowNumber = state.columns()[0].render(CellValue::fromWhole(7), 2);
    QCOMPARE(rowNumber.text, QStringLiteral("3"));
    QVERIFY(rowNumber.bold);
    QCOMPARE(rowNumber.alignment, Qt::Alignment(Qt::AlignCenter));

    const auto &column = state.columns()[1];
    // A formula result is shown by the value inside it, in its own bold and colour. The real
    // number 3 keeps its decimal and reads "3.0".
    const auto result = column.render(pelorin::doc::FormulaResult(CellValue::fromReal(3)), 0);
    QCOMPARE(result.text, QStringLiteral("3.0"));
    QVERIFY(result.bold);
    QCOMPARE(result.color, QColor::fromRgba(0xFF1976D2u));

    const auto formatted =
        column.render(pelorin::doc::FormattedCell(
                          CellValue::fromText(QStringLiteral("x")), false, true, QColor(Qt::red)),
                      0);
    QCOMPARE(formatted.text, QStringLiteral("x"));
    QVERIFY(!formatted.bold);
    QVERIFY(formatted.italic);
    QCOMPARE(formatted.color, QColor(Qt::red));

    // The same column rendered styled values just before, and none of that style may carry over to
    // a plain one.
    const auto plain = column.render(CellValue::fromText(QStringLiteral("t")), 0);
    QCOMPARE(plain.color, QColor(Qt::black));
    QVERIFY(!plain.bold);
}

void SpreadsheetStateTest::commentKey()
{
    // The time is given in microseconds. Its last three digits, 456, are lost in the millisecond
    // date, which ends in 123, but must still be there in createdAtMicroseconds().
    const CellComment comment(CellComment::keyFor(3, 12), QString(), 1'700'000'000'123'456);
    QCOMPARE(comment.cellKey(), QStringLiteral("3_12"));
    QCOMPARE(comment.author(), QStringLiteral("You"));
    QCOMPARE(comment.createdAt().toMSecsSinceEpoch(), 1'700'000'000'123);
    QCOMPARE(comment.createdAtMicroseconds() % 1000, 456);
}

// A core application is enough, as nothing here opens a window. The .moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(SpreadsheetStateTest)
#include "spreadsheet_state_test.moc"
