/*
 * Builds workbooks in memory, encodes them and reads the bytes back, mostly with the project's own
 * reader and in one test with openpyxl in a separate Python process, which shares no code with the
 * writer. Two parallel string lists drive the text tests: the cell written from one index must
 * read back as the entry at the same index of the other. Each test makes its own writer, so
 * nothing passes between tests. Within a test, sheets are fetched by name, rows are appended by
 * the index that returns, and encoding comes last.
 */
#include "platform/workbook/xlsx_writer.h"

#include "platform/workbook/workbook_error.h"
#include "platform/workbook/xlsx_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using pelorin::platform::WorkbookError;
using pelorin::platform::XlsxReader;
using pelorin::platform::XlsxWriter;

namespace {

// Every sheet of a file as openpyxl reads it: {"names": [...], "sheets": {name: rows}}.
const char kOpenpyxlDump[] = R"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1], read_only=True)
out = {"names": book.sheetnames, "sheets": {}}
for sheet in book.worksheets:
    out["sheets"][sheet.title] = [["" if v is None else v for v in row]
                                  for row in sheet.iter_rows(values_only=True)]
print(json.dumps(out))
)";

// Tries a bare import under the same interpreter path that readWithOpenpyxl() uses, so the answer
// holds for that later run.
bool hasOpenpyxl()
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
    // A process that could not start makes waitForFinished() return false, so a missing
    // interpreter counts as no openpyxl. The exit code means something only after a normal exit,
    // hence the check before it.
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

// Returns an empty object when writing, running or parsing fails. The caller needs no separate
// check, since its comparison of the sheet names then fails.
QJsonObject readWithOpenpyxl(const QByteArray &bytes)
{
    // Deletes the folder when it goes out of scope, so it has to live until the script has ended.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("book.xlsx"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    // Flushes what QFile still buffers; without it the other process could find a cut file.
    file.close();
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-c"), QString::fromLatin1(kOpenpyxlDump), path});
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        qWarning("%s", process.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

// Strings that XML cannot carry unchanged without care: markup characters, outer spaces, a
// carriage return, a control character, a noncharacter and half a surrogate pair.
const QStringList kTricky = {
    QString(),
    QStringLiteral("<b>&amp;\"quoted\" 'single'</b>"),
    QStringLiteral("  leading and trailing  "),
    QStringLiteral("line\nbreak\r\nand tab\t"),
    QStringLiteral("bell\x07") + QChar(0xFFFE) + QStringLiteral("gone"),
    QStringLiteral("emoji \U0001F600 and umlaut \u00fc"),
    QStringLiteral("lone ") + QChar(0xD800) + QStringLiteral("surrogate"),
};
// Two entries differ from the input, because XML 1.0 has no way to hold U+0007, U+FFFE or a lone
// surrogate: they are dropped and the text around them closes up. The carriage return must
// survive, although an XML parser turns a literal one into a line feed.
const QStringList kTrickyReadBack = {
    QString(),
    QStringLiteral("<b>&amp;\"quoted\" 'single'</b>"),
    QStringLiteral("  leading and trailing  "),
    QStringLiteral("line\nbreak\r\nand tab\t"),
    QStringLiteral("bellgone"),
    QStringLiteral("emoji \U0001F600 and umlaut \u00fc"),
    QStringLiteral("lone surrogate"),
};

} // namespace

class XlsxWriterTest : public QObject
{
    Q_OBJECT

private slots:
    void newWorkbookHasSheet1();
    void getOrCreateSheet();
    void invalidSheetNames_data();
    void invalidSheetNames();
    void textsReadBack();
    void emptyRowsReadBack();
    void rowsAppendAfterLastRow();
    void openpyxlReadsIt();
    void sourcedRowsReadOnlyWhileEncoding();
    void failingSourceFailsTheEncoding();
};

// Sheet1 exists before any call to sheet(), which is why other tests append to index 0 without
// asking for it.
void XlsxWriterTest::newWorkbookHasSheet1()
{
    const XlsxReader reader = XlsxReader::decode(XlsxWriter().encode());
    QCOMPARE(reader.sheetNames(), QStringList{QStringLiteral("Sheet1")});
    QCOMPARE(reader.sheets().front().rowCount(), 0);
}

void XlsxWriterTest::getOrCreateSheet()
{
    XlsxWriter writer;
    QCOMPARE(writer.sheet(QStringLiteral("Sheet1")), 0);
    QCOMPARE(writer.sheet(QStringLiteral("Budget")), 1);
    // Asking again returns the existing index instead of adding a second sheet.
    QCOMPARE(writer.sheet(QStringLiteral("Budget")), 1);
    // The format compares sheet names without case.
    QCOMPARE(writer.sheet(QStringLiteral("sheet1")), 0);
    QCOMPARE(writer.sheet(QStringLiteral("BUDGET")), 1);
    // The lookups in another case have neither added sheets nor changed the spelling given first.
    QCOMPARE(writer.sheetNames(),
             QStringList({QStringLiteral("Sheet1"), QStringLiteral("Budget")}));
}

void XlsxWriterTest::invalidSheetNames_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("empty") << QString();
    // One character past the limit; invalidSheetNames() checks that 31 are still accepted.
    QTest::newRow("thirtyTwoCharacters") << QString(32, u'x');
    QTest::newRow("slash") << QStringLiteral("a/b");
    QTest::newRow("backslash") << QStringLiteral("a\\b");
    QTest::newRow("colon") << QStringLiteral("a:b");
    QTest::newRow("star") << QStringLiteral("a*b");
    QTest::newRow("question") << QStringLiteral("a?b");
    QTest::newRow("brackets") << QStringLiteral("[a]");
    QTest::newRow("apostropheFirst") << QStringLiteral("'a");
}

void XlsxWriterTest::invalidSheetNames()
{
    QFETCH(QString, name);

    XlsxWriter writer;
    QVERIFY_THROWS_EXCEPTION(WorkbookError, writer.sheet(name));
    // A refused name must leave the writer as it was, with Sheet1 alone.
    QCOMPARE(writer.sheetNames().size(), 1);
    QVERIFY(XlsxWriter::sheetNameProblem(name).has_value());
    QVERIFY(!XlsxWriter::sheetNameProblem(QString(31, u'x')).has_value());
}

void XlsxWriterTest::textsReadBack()
{
    XlsxWriter writer;
    // The ampersand sends the sheet's name through XML escaping as well as the cells.
    const int sheet = writer.sheet(QStringLiteral("Texts & more"));
    writer.appendRow(sheet, kTricky);
    XlsxReader reader = XlsxReader::decode(writer.encode());
    QCOMPARE(reader.sheetNames(),
             QStringList({QStringLiteral("Sheet1"), QStringLiteral("Texts & more")}));
    const auto &read = reader.sheets()[1];
    QCOMPARE(read.rowCount(), 1);
    QCOMPARE(read.columnCount(), int(kTricky.size()));
    for (int i = 0; i < kTricky.size(); ++i) {
        // Checked before the dereference below. For entry 0 it also demands that an empty string
        // reads back as a present cell, not as a missing one.
        QVERIFY(read.cellText(0, i));
        QCOMPARE(*read.cellText(0, i), kTrickyReadBack[i]);
    }
}

void XlsxWriterTest::emptyRowsReadBack()
{
    XlsxWriter writer;
    const QStringList empty(26, QString());
    for (int i = 0; i < 1000; ++i)
        writer.appendRow(0, empty);
    const XlsxReader reader = XlsxReader::decode(writer.encode());
    const auto &sheet = reader.sheets().front();
    QCOMPARE(sheet.rowCount(), 1000);
    QCOMPARE(sheet.columnCount(), 26);
    // Indexes count from zero, so this is the last cell of 1000 rows by 26 columns. Empty cells
    // must keep the sheet's extent.
    QVERIFY(sheet.cellText(999, 25));
    QCOMPARE(*sheet.cellText(999, 25), QString());
}

void XlsxWriterTest::rowsAppendAfterLastRow()
{
    XlsxWriter writer;
    const int budget = writer.sheet(QStringLiteral("Budget"));
    writer.appendRow(budget, {QStringLiteral("a"), QStringLiteral("b")});
    writer.appendRow(0, {QStringLiteral("other")});
    // Fetching the sheet by name again must lead to the same rows, so "c" lands under "a" despite
    // the row added to Sheet1 in between.
    writer.appendRow(writer.sheet(QStringLiteral("Budget")), {QStringLiteral("c")});
    QCOMPARE(writer.rowCount(budget), 2);
    const XlsxReader reader = XlsxReader::decode(writer.encode());
    const auto *sheet = reader.sheet(QStringLiteral("Budget"));
    QVERIFY(sheet);
    QCOMPARE(sheet->rowCount(), 2);
    QCOMPARE(sheet->columnCount(), 2);
    QCOMPARE(*sheet->cellText(1, 0), QStringLiteral("c"));
    // The first row makes the sheet two columns wide, but the second was given one cell. The gap
    // reads as no text at all, unlike a cell written with an empty string.
    QVERIFY(!sheet->cellText(1, 1));
}

void XlsxWriterTest::openpyxlReadsIt()
{
    if (!hasOpenpyxl())
        QSKIP("python3-openpyxl is not installed for /usr/bin/python3");
    XlsxWriter writer;
    const int sheet = writer.sheet(QStringLiteral("Texts & more"));
    writer.appendRow(sheet, kTricky);
    writer.appendRow(sheet, {QStringLiteral("second row")});
    const QJsonObject book = readWithOpenpyxl(writer.encode());
    QCOMPARE(book.value(u"names").toArray(),
             QJsonArray({QStringLiteral("Sheet1"), QStringLiteral("Texts & more")}));
    const QJsonArray rows = book.value(u"sheets").toObject().value(u"Texts & more").toArray();
    QCOMPARE(rows.size(), 2);
    const QJsonArray first = rows[0].toArray();
    QCOMPARE(first.size(), kTricky.size());
    // The script turns None into an empty string, so entry 0 matches whether openpyxl sees an
    // empty value or none.
    for (int i = 0; i < kTricky.size(); ++i)
        QCOMPARE(first[i].toString(), kTrickyReadBack[i]);
    QCOMPARE(rows[1].toArray()[0].toString(), QStringLiteral("second row"));
}

void XlsxWriterTest::sourcedRowsReadOnlyWhileEncoding()
{
    XlsxWriter writer;
    const int sheet = writer.sheet(QStringLiteral("Data"));
    // The source captures this by reference, so it must outlive the call to encode().
    int calls = 0;
    writer.appendRow(sheet, {QStringLiteral("head")});
    // Enough rows that the sheet's XML comes in many pieces.
    writer.appendRows(sheet, 20000, 2, [&calls](qint64 index, QString *texts) {
        ++calls;
        // The index counts within the source from 0, not from the top of the sheet, and texts has
        // one slot for each of the two columns.
        texts[0] = QString::number(index);
        texts[1] = index % 2 ? QString() : QStringLiteral("even");
    });
    writer.appendRow(sheet, {QStringLiteral("tail")});
    // One head, 20000 sourced rows and one tail are counted although the source has not been
    // called yet.
    QCOMPARE(writer.rowCount(sheet), 20002);
    QCOMPARE(calls, 0);

    const XlsxReader reader = XlsxReader::decode(writer.encode());
    // One encoding asks for each sourced row once.
    QCOMPARE(calls, 20000);
    const auto *table = reader.sheet(QStringLiteral("Data"));
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 20002);
    QCOMPARE(table->columnCount(), 2);
    QCOMPARE(*table->cellText(0, 0), QStringLiteral("head"));
    QCOMPARE(*table->cellText(1, 0), QStringLiteral("0"));
    QCOMPARE(*table->cellText(1, 1), QStringLiteral("even"));
    // The head takes row 0, so source index 19999 sits in row 20000; being odd, it has an empty
    // second cell.
    QCOMPARE(*table->cellText(20000, 0), QStringLiteral("19999"));
    QCOMPARE(*table->cellText(20000, 1), QString());
    QCOMPARE(*table->cellText(20001, 0), QStringLiteral("tail"));
}

// An exception thrown by a row source during encoding must reach the caller of encode() with its
// message intact.
void XlsxWriterTest::failingSourceFailsTheEncoding()
{
    XlsxWriter writer;
    writer.appendRows(0, 10, 1, [](qint64 index, QString *) {
        if (index == 5)
            throw WorkbookError(QStringLiteral("source failed"));
    });
    // Stays empty if encode() returns normally, so the final comparison also catches a swallowed
    // error.
    QString message;
    try {
        writer.encode();
    } catch (const WorkbookError &error) {
        message = QString::fromUtf8(error.what());
    }
    QCOMPARE(message, QStringLiteral("source failed"));
}

QTEST_GUILESS_MAIN(XlsxWriterTest)
#include "xlsx_writer_test.moc"
