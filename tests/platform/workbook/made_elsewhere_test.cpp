#include "platform/workbook/xlsx_reader.h"
#include "tests/support/xlsx_packages.h"

#include <QFile>
#include <QTest>

using pelorin::platform::WorkbookSheet;
using pelorin::platform::XlsxReader;

namespace {

// Every cell of a sheet, for a failure's message.
QString dump(const WorkbookSheet &sheet)
{
    QStringList lines;
    for (int row = 0; row < sheet.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < sheet.columnCount(); ++column) {
            const QString *text = sheet.cellText(row, column);
            cells.append(text ? QLatin1Char('"') + *text + QLatin1Char('"') : QStringLiteral("-"));
        }
        lines.append(cells.join(QLatin1Char(' ')));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

/// Workbooks saved by other programs (a Python writer, and a desktop spreadsheet program that
/// rewrote that file its own way), read as their makers show them.
class WorkbookMadeElsewhereTest : public QObject
{
    Q_OBJECT

private slots:
    void cellsReadAsTheirMakerShowsThem_data();
    void cellsReadAsTheirMakerShowsThem();
    void conditionalFormatKeepsTheCellsFormat();
};

void WorkbookMadeElsewhereTest::cellsReadAsTheirMakerShowsThem_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    struct Cell
    {
        const char *name;
        const char *sheet;
        int row;
        int column;
        const char *text;
    };
    // Both files hold the same cells; a formula without a stored result shows its text, one
    // whose result is text shows the result.
    const Cell common[] = {
        {"heading", "Budget", 0, 1, "Cost"},
        {"accents", "Budget", 1, 0, "Zürich – café"},
        {"lineBreak", "Budget", 2, 0, "Line\nbreak"},
        {"currency", "Budget", 1, 1, "300"},
        {"currencyWithCents", "Budget", 2, 1, "1250.5"},
        // "[h]:mm:ss" saved under its built-in id: the hours past a day count on.
        {"elapsedTimeBuiltIn", "Budget", 3, 1, "36:00:00"},
        {"dateAndTime", "Budget", 1, 2, "2013-02-28T12:00:00.000"},
        {"dateWithMonthName", "Budget", 2, 2, "2013-03-01T00:00:00.000"},
        {"timeOfDay", "Budget", 3, 2, "09:30:00"},
        {"percent", "Budget", 1, 3, "0.25"},
        {"boolean", "Budget", 2, 3, "true"},
        {"formula", "Budget", 1, 4, "B2*2"},
        {"sum", "Budget", 2, 4, "SUM(B2:B3)"},
        {"secondSheet", "Notes", 0, 0, "Second sheet"},
        {"otherSheetsCell", "Notes", 1, 1, "Budget!B2+1"},
    };
    for (const char *file : {"budget-openpyxl.xlsx", "budget-gnumeric.xlsx"}) {
        for (const Cell &cell : common) {
            QTest::addRow("%s:%s", file, cell.name)
                << QString::fromLatin1(file) << QString::fromLatin1(cell.sheet) << cell.row
                << cell.column << QString::fromUtf8(cell.text);
        }
    }
    // Saved without results, the formula shows its text; with its text result, the result.
    QTest::newRow("budget-openpyxl.xlsx:formulaOfText")
        << "budget-openpyxl.xlsx"
        << "Budget" << 3 << 4 << R"(IF(B3>B2,"more","less"))";
    QTest::newRow("budget-gnumeric.xlsx:formulaOfText") << "budget-gnumeric.xlsx"
                                                        << "Budget" << 3 << 4 << "more";
}

void WorkbookMadeElsewhereTest::cellsReadAsTheirMakerShowsThem()
{
    QFETCH(QString, file);
    QFETCH(QString, sheet);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFile source(QStringLiteral(":/made-elsewhere/") + file);
    QVERIFY(source.open(QIODevice::ReadOnly));
    const XlsxReader reader = XlsxReader::decode(source.readAll());
    QCOMPARE(reader.sheetNames(), (QStringList{QStringLiteral("Budget"), QStringLiteral("Notes")}));
    const WorkbookSheet *read = reader.sheet(sheet);
    QVERIFY(read);
    const QString *cell = read->cellText(row, column);
    QVERIFY2(cell, qPrintable(dump(*read)));
    QVERIFY2(*cell == text,
             qPrintable(QStringLiteral("read \"%1\", expected \"%2\"; the sheet:\n%3")
                            .arg(*cell, text, dump(*read))));
}

// A conditional format's style names a number format of its own, on an id the cells use too:
// the cell keeps the format its style gives it.
void WorkbookMadeElsewhereTest::conditionalFormatKeepsTheCellsFormat()
{
    const QByteArray numFmts = "<numFmt numFmtId=\"164\" formatCode=\"yyyy\\-mm\\-dd\"/>";
    const QList<QByteArray> cellXfs = {
        "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
        "applyNumberFormat=\"1\"/>",
    };
    const QList<QByteArray> dxfs = {
        "<dxf><numFmt numFmtId=\"164\" formatCode=\"0.00\"/><fill><patternFill>"
        "<bgColor rgb=\"FFFFC7CE\"/></patternFill></fill></dxf>",
    };
    const QByteArray rows = "<row r=\"1\" spans=\"1:1\"><c r=\"A1\" s=\"1\"><v>45000</v></c>"
                            "</row>";
    const XlsxReader reader = XlsxReader::decode(
        pelorin::testing::xlsxPackage({{"Dates", "A1", rows}}, {}, numFmts, cellXfs, dxfs));
    const QString *cell = reader.sheets().front().cellText(0, 0);
    QVERIFY(cell);
    QCOMPARE(*cell, QStringLiteral("2023-03-15T00:00:00.000"));
}

QTEST_GUILESS_MAIN(WorkbookMadeElsewhereTest)
#include "made_elsewhere_test.moc"
