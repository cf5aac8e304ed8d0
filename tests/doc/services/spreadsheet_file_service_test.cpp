/*
 * Checks how spreadsheet tabs become xlsx bytes and files, and how such bytes become tabs again.
 * Exports are judged by reading the result back through XlsxReader or, where it is installed,
 * openpyxl. Imports start from bytes built with XlsxWriter, ZipArchiveWriter or the service's own
 * encoder. Service tasks expected to fail go through run, which turns an exception into a value
 * before the thread waits on it. Tests that touch the disk use temporary folders, and two tests
 * count event loop turns to show that large workbooks do not hold the calling thread.
 */
#include "doc/services/spreadsheet_file_service.h"

#include "platform/workbook/workbook_error.h"
#include "platform/workbook/xlsx_reader.h"
#include "platform/workbook/xlsx_writer.h"
#include "platform/workbook/zip_archive_writer.h"

#include <QCoroTask>
#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using pelorin::doc::CellValue;
using pelorin::doc::FormattedCell;
using pelorin::doc::FormulaResult;
using pelorin::doc::SpreadsheetFileService;
using pelorin::doc::SpreadsheetState;
using pelorin::doc::SpreadsheetTab;
using pelorin::platform::WorkbookError;
using pelorin::platform::XlsxReader;
using pelorin::platform::XlsxWriter;
using pelorin::platform::ZipArchiveWriter;

namespace {

// Sheet names, row counts and the first two rows of every sheet as openpyxl reads them.
const char kOpenpyxlSummary[] = R"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1], read_only=True)
out = {"names": book.sheetnames, "sheets": {}}
for sheet in book.worksheets:
    rows = [["" if v is None else v for v in row] for row in sheet.iter_rows(values_only=True)]
    out["sheets"][sheet.title] = {"rowCount": len(rows), "head": rows[:2],
                                  "nonEmpty": sum(1 for row in rows[1:] for v in row if v != "")}
print(json.dumps(out))
)";

// Asks the interpreter itself by importing the module, so a missing python3, a missing module, a
// crash and a timeout of 60 seconds all give false, and the caller skips its test instead of
// failing.
bool hasOpenpyxl()
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

// Runs the script with the path as its argument and parses the single JSON object it prints. On a
// timeout or a nonzero exit the script's stderr goes to the test log and the result is an empty
// object, so the caller's comparisons fail with the cause in view.
QJsonObject summaryByOpenpyxl(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-c"), QString::fromLatin1(kOpenpyxlSummary), path});
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        qWarning("%s", process.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

// The header row expected from a sheet of 26 columns, A to Z.
QStringList letters()
{
    QStringList names;
    for (char c = 'A'; c <= 'Z'; ++c)
        names.append(QString(QChar(c)));
    return names;
}

// Reads one row over the full width of the sheet. A null pointer from cellText becomes
// "(nothing)", which keeps a cell without text apart from one with an empty text: a comparison
// with empty strings passes only if the sheet really holds them.
QStringList rowOf(const pelorin::platform::WorkbookSheet &sheet, int row)
{
    QStringList texts;
    for (int column = 0; column < sheet.columnCount(); ++column) {
        const QString *text = sheet.cellText(row, column);
        texts.append(text ? *text : QStringLiteral("(nothing)"));
    }
    return texts;
}

// Gives the message of a WorkbookError, or an empty string when the action throws nothing, so a
// check on the message also fails if the refusal did not happen. Other exception types pass
// through to the caller.
QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const WorkbookError &error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

// The result of a finished task: value is set on success and error stays empty; on an exception
// value is empty and error holds its text. Tests look at value first, since an exception could
// carry an empty message.
template <typename T>
struct Outcome
{
    std::optional<T> value;
    QString error;
};

// QCoro::waitFor never returns when the awaited task throws; this settles the task first.
template <typename T>
QCoro::Task<Outcome<T>> settle(QCoro::Task<T> task)
{
    // The awaited value gets a name of its own: GCC 12 mishandles a co_await inside the
    // co_return expression's temporaries.
    std::optional<T> value;
    // An exception of the awaited task is rethrown at co_await, so it is caught here and the outer
    // coroutine ends normally in both cases. Exceptions not derived from std::exception are not
    // turned into an outcome.
    try {
        value = co_await task;
    } catch (const std::exception &error) {
        co_return Outcome<T>{std::nullopt, QString::fromUtf8(error.what())};
    }
    co_return Outcome<T>{std::move(value), {}};
}

// Blocks the test until the task is done, turning the event loop meanwhile so that continuations
// posted to this thread can run. Use it rather than a bare waitFor wherever the task may throw.
template <typename T>
Outcome<T> run(QCoro::Task<T> task)
{
    return QCoro::waitFor(settle(std::move(task)));
}

// A tab of rows × 26 short texts.
SpreadsheetTab largeTab(int rows)
{
    // The initial state supplies the columns; its rows are dropped and built anew. Cell 0 of a row
    // lies before column A and is left alone, so cell 1 is A and cell 26 is Z: the last row of
    // largeTab(20000) has "r19999c26" in Z.
    SpreadsheetState state = SpreadsheetState::initial();
    state.rows().clear();
    for (int i = 0; i < rows; ++i) {
        state.addRow();
        for (size_t j = 1; j < state.rows().back().cells.size(); ++j)
            state.rows().back().cells[j].setValue(
                CellValue::fromText(QStringLiteral("r%1c%2").arg(i).arg(j)));
    }
    return SpreadsheetTab(QStringLiteral("Sheet1"), std::move(state));
}

// Counts the turns of the event loop of the calling thread while the task runs: a zero-delay
// timer fires on every turn, so a task that holds the thread for its whole work lets it fire
// at most once or twice, and one that works elsewhere lets it fire throughout.
template <typename T>
std::pair<Outcome<T>, int> runCountingTurns(QCoro::Task<T> task)
{
    // The lambda holds a reference to this local, which is sound because the timer lives in the
    // same scope and is stopped before the count is returned. The count rises only while run waits
    // inside the event loop.
    int turns = 0;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&turns] { ++turns; });
    timer.start();
    Outcome<T> outcome = run(std::move(task));
    timer.stop();
    return {std::move(outcome), turns};
}

// Hidden files are listed too, so a leftover temporary with a leading dot shows up. Folders are
// not listed; entriesIn covers those.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// Qt Test calls the private slots in the order of their declaration. A slot ending in _data fills
// the table for the slot of the same name, which then runs once per row, and cleanupTestCase runs
// after the last test.
class SpreadsheetFileServiceTest : public QObject
{
    Q_OBJECT

private slots:
    // The service works on pool threads, where the archive library draws temporary file names
    // from OpenSSL's generator; its state for a thread goes when the thread ends, which must be
    // before the process tears OpenSSL down.
    void cleanupTestCase() { QThreadPool::globalInstance()->waitForDone(); }

    void freshTabExportsHeaderAndEmptyRows();
    void renamedTabLeavesSheet1Empty();
    void tabsOfOneNameShareASheet();
    void tabNamedSheet1FillsIt();
    void exportsCellTexts();
    void invalidSheetNameRefused();
    void exportFileName_data();
    void exportFileName();
    void writeNewFileNeverReplaces();
    void exportTabsWritesIntoFolder();
    void failedExportLeavesNoFile();
    void nextExportRemovesStaleTemporaries();
    void importGivesOneTabPerSheet();
    void importRefusals_data();
    void importRefusals();
    void exportReadByOpenpyxl();
    void importLeavesTheThreadFree();
    void exportLeavesTheThreadFree();
    void importRefusesGridBeyondBudget();
};

void SpreadsheetFileServiceTest::freshTabExportsHeaderAndEmptyRows()
{
    const QByteArray bytes = SpreadsheetFileService::encodeWorkbook(
        {SpreadsheetTab(QStringLiteral("Sheet1"), SpreadsheetState::initial())});
    const XlsxReader reader = XlsxReader::decode(bytes);
    QCOMPARE(reader.sheetNames(), QStringList{QStringLiteral("Sheet1")});
    const auto &sheet = reader.sheets().front();
    // One header row plus the 1000 rows of a fresh state. Row 1000 is therefore the last one, and
    // its 26 cells must exist with empty texts rather than be absent.
    QCOMPARE(sheet.rowCount(), 1001);
    QCOMPARE(sheet.columnCount(), 26);
    QCOMPARE(rowOf(sheet, 0), letters());
    QCOMPARE(rowOf(sheet, 1000), QStringList(26, QString()));
}

// Sheet1 exists in the written workbook even when no tab has that name. It then comes first with
// zero rows, not even a header, and the renamed tab follows as a sheet of its own.
void SpreadsheetFileServiceTest::renamedTabLeavesSheet1Empty()
{
    const SpreadsheetTab tab(QStringLiteral("Sheet1"), SpreadsheetState::initial());
    const XlsxReader reader = XlsxReader::decode(
        SpreadsheetFileService::encodeWorkbook({tab.copyWith(QStringLiteral("Budget"))}));
    QCOMPARE(reader.sheetNames(),
             QStringList({QStringLiteral("Sheet1"), QStringLiteral("Budget")}));
    QCOMPARE(reader.sheets()[0].rowCount(), 0);
    QCOMPARE(reader.sheets()[1].rowCount(), 1001);
}

void SpreadsheetFileServiceTest::tabsOfOneNameShareASheet()
{
    SpreadsheetState second = SpreadsheetState::initial();
    // Marks the second tab, so the test can tell which tab a row of the shared sheet came from.
    second.getCellByReference(u"A1")->setValue(CellValue::fromText(QStringLiteral("second")));
    const XlsxReader reader = XlsxReader::decode(SpreadsheetFileService::encodeWorkbook(
        {SpreadsheetTab(QStringLiteral("Data"), SpreadsheetState::initial()),
         SpreadsheetTab(QStringLiteral("Data"), std::move(second))}));
    QCOMPARE(reader.sheetNames(), QStringList({QStringLiteral("Sheet1"), QStringLiteral("Data")}));
    const auto &sheet = reader.sheets()[1];
    // Both tabs are appended in full, 1001 + 1001 rows. The second tab's header lands at index
    // 1001, directly after the first tab's last row at 1000, and its A1 follows at 1002.
    QCOMPARE(sheet.rowCount(), 2002);
    QCOMPARE(rowOf(sheet, 1001), letters());
    QCOMPARE(*sheet.cellText(1002, 0), QStringLiteral("second"));
}

// A tab called Sheet1 goes into the sheet that is there anyway: two tabs give two sheets, not
// three, and the first is filled.
void SpreadsheetFileServiceTest::tabNamedSheet1FillsIt()
{
    const XlsxReader reader = XlsxReader::decode(SpreadsheetFileService::encodeWorkbook(
        {SpreadsheetTab(QStringLiteral("Sheet1"), SpreadsheetState::initial()),
         SpreadsheetTab(QStringLiteral("Sheet2"), SpreadsheetState::initial())}));
    QCOMPARE(reader.sheetNames(),
             QStringList({QStringLiteral("Sheet1"), QStringLiteral("Sheet2")}));
    QCOMPARE(reader.sheets()[0].rowCount(), 1001);
}

void SpreadsheetFileServiceTest::exportsCellTexts()
{
    SpreadsheetState state = SpreadsheetState::initial();
    // The cells cover a bare formula result, a formula result inside a formatted cell, an empty
    // value, and a text with characters that XML must escape.
    state.getCellByReference(u"A1")->setValue(FormulaResult(CellValue::fromReal(3)));
    state.getCellByReference(u"B1")->setValue(
        FormattedCell(FormulaResult(CellValue::fromReal(2.5)), true, false, QColor(Qt::black)));
    state.getCellByReference(u"C1")->setValue(CellValue());
    state.getCellByReference(u"D1")->setValue(CellValue::fromText(QStringLiteral("a<b>&c")));
    // The grid's sort reorders the row list; the export follows that order.
    std::swap(state.rows()[0], state.rows()[1]);
    const XlsxReader reader = XlsxReader::decode(SpreadsheetFileService::encodeWorkbook(
        {SpreadsheetTab(QStringLiteral("Sheet1"), std::move(state))}));
    const auto &sheet = reader.sheets().front();
    // Index 0 is the header. After the swap the untouched second row comes first, at index 1, and
    // the row with the values follows at index 2.
    QCOMPARE(rowOf(sheet, 1).mid(0, 4), QStringList(4, QString()));
    // Formula results and formatting are reduced to the plain value's text, and a whole real keeps
    // its decimal, so 3 is exported as "3.0". The markup characters must come back unchanged after
    // escaping and parsing.
    QCOMPARE(
        rowOf(sheet, 2).mid(0, 4),
        QStringList(
            {QStringLiteral("3.0"), QStringLiteral("2.5"), QString(), QStringLiteral("a<b>&c")}));
}

// A slash is not allowed in an Excel sheet name. The message has to quote the name so that a user
// with several tabs can see which one to rename.
void SpreadsheetFileServiceTest::invalidSheetNameRefused()
{
    const QString message = errorOf([] {
        SpreadsheetFileService::encodeWorkbook(
            {SpreadsheetTab(QStringLiteral("Q1/Q2"), SpreadsheetState::initial())});
    });
    QVERIFY2(message.contains(QStringLiteral("Q1/Q2")), qPrintable(message));
}

void SpreadsheetFileServiceTest::exportFileName_data()
{
    QTest::addColumn<QString>("imported");
    QTest::addColumn<QString>("name");

    // With no imported name the file name is built from the time passed in, in milliseconds. The
    // test passes a fixed time, so the expected name is constant.
    QTest::newRow("nothingImported") << QString() << "spreadsheet_1700000000123.xlsx";
    QTest::newRow("importedName") << "report.xlsx"
                                  << "report.xlsx";
    QTest::newRow("folderPartDropped") << "../../etc/report.xlsx"
                                       << "report.xlsx";
    // An imported name is outside text: it reaches the downloads folder filtered.
    QTest::newRow("controlCharacters")
        << QStringLiteral("re\u0001po\u001b[31mrt.xlsx") << "re po [31mrt.xlsx";
    QTest::newRow("lineBreak") << "two\nlines.xlsx"
                               << "two lines.xlsx";
    QTest::newRow("directionMark")
        << QStringLiteral("invoice\u202Excod.xlsx") << "invoice xcod.xlsx";
    QTest::newRow("leadingDot") << ".hidden.xlsx"
                                << "hidden.xlsx";
    // Nothing usable is left of this name once its leading dots and extension are gone, so the
    // generated name takes its place.
    QTest::newRow("onlyDots") << "...xlsx"
                              << "spreadsheet_1700000000123.xlsx";
    // The extension is appended, not swapped: "old.xls" becomes "old.xls.xlsx", because the
    // content written is xlsx whatever the imported file was called.
    QTest::newRow("otherExtension") << "old.xls"
                                    << "old.xls.xlsx";
}

void SpreadsheetFileServiceTest::exportFileName()
{
    QFETCH(QString, imported);
    QFETCH(QString, name);

    QCOMPARE(SpreadsheetFileService::exportFileName(imported, 1'700'000'000'123), name);
}

// A taken name gets a number before its extension. With report.xlsx present, the first write gives
// "report (1).xlsx" and the second finds that taken too and gives "report (2).xlsx". The contents
// are read back because the right names alone would not show that the old file was left intact.
void SpreadsheetFileServiceTest::writeNewFileNeverReplaces()
{
    QTemporaryDir folder;
    QFile existing(folder.filePath(QStringLiteral("report.xlsx")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();

    const QString first = QCoro::waitFor(
        SpreadsheetFileService::writeNewFile(folder.path(), QStringLiteral("report.xlsx"), "one"));
    const QString second = QCoro::waitFor(
        SpreadsheetFileService::writeNewFile(folder.path(), QStringLiteral("report.xlsx"), "two"));
    QCOMPARE(first, folder.filePath(QStringLiteral("report (1).xlsx")));
    QCOMPARE(second, folder.filePath(QStringLiteral("report (2).xlsx")));
    QCOMPARE(filesIn(folder.path()),
             QStringList({QStringLiteral("report (1).xlsx"),
                          QStringLiteral("report (2).xlsx"),
                          QStringLiteral("report.xlsx")}));
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), QByteArray("old"));
    QFile written(second);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("two"));
}

void SpreadsheetFileServiceTest::exportTabsWritesIntoFolder()
{
    QTemporaryDir folder;
    const QString path = QCoro::waitFor(SpreadsheetFileService::exportTabs(
        {SpreadsheetTab(QStringLiteral("Sheet1"), SpreadsheetState::initial())},
        QString(),
        folder.path()));
    // The null name selects the generated one. It contains the current time here, so only its
    // fixed start and its extension can be checked.
    QVERIFY2(QFileInfo(path).fileName().startsWith(QStringLiteral("spreadsheet_")),
             qPrintable(path));
    QVERIFY(path.endsWith(QStringLiteral(".xlsx")));
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(XlsxReader::decode(file.readAll()).sheets().front().rowCount(), 1001);
    // The finished workbook is the sole file, hidden ones included, so no temporary is left beside
    // it.
    QCOMPARE(filesIn(folder.path()).size(), 1);

    const QString again = QCoro::waitFor(SpreadsheetFileService::exportTabs(
        {SpreadsheetTab(QStringLiteral("Sheet1"), SpreadsheetState::initial())},
        QStringLiteral("report.xlsx"),
        folder.path()));
    QCOMPARE(again, folder.filePath(QStringLiteral("report.xlsx")));
}

// The sheet name of 40 characters exceeds the limit of 31, so the export fails on its content
// rather than on the disk. The folder must look as if no export had been tried.
void SpreadsheetFileServiceTest::failedExportLeavesNoFile()
{
    QTemporaryDir folder;
    const auto outcome = run(SpreadsheetFileService::exportTabs(
        {SpreadsheetTab(QString(40, u'x'), SpreadsheetState::initial())},
        QString(),
        folder.path()));
    QVERIFY(!outcome.value);
    QVERIFY(outcome.error.contains(QStringLiteral("longer than 31")));
    QCOMPARE(filesIn(folder.path()), QStringList());
}

namespace {

// Unlike filesIn this also lists folders and links, which is needed to see work folders. The
// System flag brings in links whose target is gone.
QStringList entriesIn(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Creates or overwrites a file and, for a positive age, moves its modification time back by that
// many seconds. It returns void because QVERIFY leaves the function with a plain return.
void writeFile(const QString &path, const QByteArray &bytes, int ageSeconds = 0)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // The bytes must reach the file before its time is set; a buffered write done later, on close,
    // would make the modification time fresh again.
    QVERIFY(file.flush());
    if (ageSeconds > 0)
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                                 QFileDevice::FileModificationTime));
}

} // namespace

// Builds a folder with leftovers of several kinds, runs one export into it, and compares the
// complete listing afterwards. What counts as stale depends on the kind: a free lock for work
// folders, age for single temporary files.
void SpreadsheetFileServiceTest::nextExportRemovesStaleTemporaries()
{
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    QDir dir(folder.path());
    // An export that died: its work folder's lock is free.
    QVERIFY(dir.mkdir(QStringLiteral(".pelorin-export-dead01")));
    writeFile(folder.filePath(QStringLiteral(".pelorin-export-dead01/lock")), {});
    writeFile(folder.filePath(QStringLiteral(".pelorin-export-dead01/export.part")), "half");
    writeFile(folder.filePath(QStringLiteral(".pelorin-export-dead01/export.part.Ab12Cd")), "zip");
    // An export still running: its lock is held.
    QVERIFY(dir.mkdir(QStringLiteral(".pelorin-export-live01")));
    const QByteArray liveLock =
        QFile::encodeName(folder.filePath(QStringLiteral(".pelorin-export-live01/lock")));
    // An flock lock belongs to the open file description, not to the process. The service opening
    // the same lock file in this process therefore meets a conflict, just as it would with another
    // running export, and the descriptor must stay open until the export is done.
    const int held = ::open(liveLock.constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    QVERIFY(held >= 0);
    QCOMPARE(::flock(held, LOCK_EX), 0);
    // A link of that name is never followed.
    QVERIFY(QDir(elsewhere.path()).mkdir(QStringLiteral("target")));
    // This lock is free, so a cleanup that went through the link would take the folder for a dead
    // export and delete the file beside it.
    writeFile(elsewhere.filePath(QStringLiteral("target/lock")), {});
    writeFile(elsewhere.filePath(QStringLiteral("target/keep")), "keep");
    QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("target")),
                        folder.filePath(QStringLiteral(".pelorin-export-link01"))));
    // Earlier versions' temporaries beside the target go once they are old.
    writeFile(folder.filePath(QStringLiteral(".export-Ab12Cd.part")), "old", 3600);
    writeFile(folder.filePath(QStringLiteral(".export-Ef34Gh.part.Ij56Kl")), "old", 3600);
    // Has the same name pattern as the old files but was written just now, so it may belong to an
    // export still under way and has to stay.
    writeFile(folder.filePath(QStringLiteral(".export-Mn78Op.part")), "fresh");
    // The user's own files, whatever they are called.
    writeFile(folder.filePath(QStringLiteral(".export-notes.txt")), "mine", 3600);
    // Shares the prefix of the work folders but holds no lock file and has a shorter ending, so
    // the prefix alone must not be enough for removal.
    QVERIFY(dir.mkdir(QStringLiteral(".pelorin-export-mine")));

    const QString path = QCoro::waitFor(
        SpreadsheetFileService::writeNewFile(folder.path(), QStringLiteral("report.xlsx"), "new"));
    ::close(held);

    QCOMPARE(path, folder.filePath(QStringLiteral("report.xlsx")));
    // Gone are the dead work folder with its contents and the two old .part files. The export's
    // own work folder is missing as well, since it is removed once the file is in place.
    QCOMPARE(entriesIn(folder.path()),
             QStringList({QStringLiteral(".export-Mn78Op.part"),
                          QStringLiteral(".export-notes.txt"),
                          QStringLiteral(".pelorin-export-link01"),
                          QStringLiteral(".pelorin-export-live01"),
                          QStringLiteral(".pelorin-export-mine"),
                          QStringLiteral("report.xlsx")}));
    QCOMPARE(entriesIn(elsewhere.filePath(QStringLiteral("target"))),
             QStringList({QStringLiteral("keep"), QStringLiteral("lock")}));

    // A failed export leaves no work folder either.
    const auto outcome = run(SpreadsheetFileService::exportTabs(
        {SpreadsheetTab(QString(40, u'x'), SpreadsheetState::initial())},
        QString(),
        elsewhere.path()));
    QVERIFY(!outcome.value);
    QCOMPARE(entriesIn(elsewhere.path()), QStringList({QStringLiteral("target")}));
}

// Covers a short row, a wide row and a sheet without rows. The writer supplies Sheet1 by itself,
// so the two sheets named here make three tabs.
void SpreadsheetFileServiceTest::importGivesOneTabPerSheet()
{
    XlsxWriter writer;
    const int data = writer.sheet(QStringLiteral("Data"));
    QStringList wide(28, QString());
    wide[27] = QStringLiteral("last");
    writer.appendRow(data, {QStringLiteral("x")});
    writer.appendRow(data, wide);
    writer.sheet(QStringLiteral("Notes"));
    const QList<SpreadsheetTab> tabs =
        QCoro::waitFor(SpreadsheetFileService::importTabs(writer.encode()));
    QCOMPARE(tabs.size(), 3);
    QCOMPARE(tabs[0].name(), QStringLiteral("Sheet1"));
    QCOMPARE(tabs[1].name(), QStringLiteral("Data"));
    QCOMPARE(tabs[2].name(), QStringLiteral("Notes"));
    const SpreadsheetState &state = *tabs[1].state();
    // The table is rectangular up to the last used column: 28 columns, A to AB.
    QCOMPARE(state.columns().size(), 29);
    QCOMPARE(state.columns().back().field(), QStringLiteral("AB"));
    QCOMPARE(state.rows().size(), size_t(2));
    QCOMPARE(state.getCellByReference(u"A1")->value().asText(), QStringLiteral("x"));
    // The first row was written with one cell; the import pads it to the full width, so B1 exists
    // and is empty.
    QCOMPARE(state.getCellByReference(u"B1")->value().asText(), QString());
    QCOMPARE(state.getCellByReference(u"AB2")->value().asText(), QStringLiteral("last"));
    // An empty sheet keeps just the column ahead of A and has no rows; it is not filled up to the
    // 1000 rows of a fresh tab.
    QCOMPARE(tabs[2].state()->columns().size(), 1);
    QCOMPARE(tabs[2].state()->rows().size(), size_t(0));
}

void SpreadsheetFileServiceTest::importRefusals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    QTest::newRow("textFile") << QByteArray("just some text\n")
                              << "Excel format unsupported. Only .xlsx files are supported";
    QTest::newRow("emptyFile") << QByteArray()
                               << "Excel format unsupported. Only .xlsx files are supported";
    // A readable archive with a well-formed workbook part, so the import gets past the format
    // check and is refused for its empty sheet list instead.
    ZipArchiveWriter zip;
    zip.add(QStringLiteral("xl/workbook.xml"),
            "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
            "<sheets/></workbook>");
    QTest::newRow("noSheets") << zip.finish() << "The workbook has no sheets.";
}

// The whole message is compared, so rewording it in the service means changing the table as well.
void SpreadsheetFileServiceTest::importRefusals()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);

    const auto outcome = run(SpreadsheetFileService::importTabs(bytes));
    QVERIFY(!outcome.value);
    QCOMPARE(outcome.error, message);
}

void SpreadsheetFileServiceTest::exportReadByOpenpyxl()
{
    if (!hasOpenpyxl())
        QSKIP("python3-openpyxl is not installed for /usr/bin/python3");
    QTemporaryDir folder;
    SpreadsheetState budget = SpreadsheetState::initial();
    // B2 lies in the second data row, outside the two rows the script returns as head. The value
    // therefore shows only in the nonEmpty count of 1, while the first data row stays blank.
    budget.getCellByReference(u"B2")->setValue(FormulaResult(CellValue::fromReal(3)));
    const SpreadsheetTab fresh(QStringLiteral("Sheet1"), SpreadsheetState::initial());
    const QString path = QCoro::waitFor(SpreadsheetFileService::exportTabs(
        {fresh,
         SpreadsheetTab(QStringLiteral("Budget"), std::move(budget)),
         fresh.copyWith(QStringLiteral("Twice")),
         fresh.copyWith(QStringLiteral("Twice"))},
        QString(),
        folder.path()));
    const QJsonObject book = summaryByOpenpyxl(path);
    // Four tabs give three sheets, because the two called Twice share one. A second reader guards
    // against an error that this project's writer and reader might have in common.
    QCOMPARE(
        book.value(u"names").toArray(),
        QJsonArray({QStringLiteral("Sheet1"), QStringLiteral("Budget"), QStringLiteral("Twice")}));
    const QJsonObject sheets = book.value(u"sheets").toObject();

    const QJsonObject sheet1 = sheets.value(u"Sheet1").toObject();
    QCOMPARE(sheet1.value(u"rowCount").toInt(), 1001);
    QCOMPARE(sheet1.value(u"nonEmpty").toInt(), 0);
    QCOMPARE(sheet1.value(u"head").toArray()[0].toArray(), QJsonArray::fromStringList(letters()));
    QCOMPARE(sheet1.value(u"head").toArray()[1].toArray().size(), 26);

    const QJsonObject budgetSheet = sheets.value(u"Budget").toObject();
    QCOMPARE(budgetSheet.value(u"rowCount").toInt(), 1001);
    QCOMPARE(budgetSheet.value(u"nonEmpty").toInt(), 1);
    QCOMPARE(budgetSheet.value(u"head").toArray()[1].toArray()[0].toString(), QString());

    const QJsonObject twice = sheets.value(u"Twice").toObject();
    QCOMPARE(twice.value(u"rowCount").toInt(), 2002);
    // The second header is a data row of the first tab's part: 26 letters.
    QCOMPARE(twice.value(u"nonEmpty").toInt(), 26);
}

void SpreadsheetFileServiceTest::importLeavesTheThreadFree()
{
    // The workbook is encoded before the count starts, so the turns measured belong to the import
    // alone.
    const QByteArray bytes = SpreadsheetFileService::encodeWorkbook({largeTab(20000)});
    const auto [outcome, turns] = runCountingTurns(SpreadsheetFileService::importTabs(bytes));
    QVERIFY2(outcome.value, qPrintable(outcome.error));
    // Applied on this thread: the tabs are whole when the task resumes here.
    QCOMPARE(outcome.value->size(), 1);
    // The import treats the exported header as ordinary data, so 20000 rows come back as 20001.
    // The last one, i = 19999, is therefore row 20001 of the grid.
    QCOMPARE(outcome.value->front().state()->rows().size(), size_t(20001));
    QCOMPARE(outcome.value->front().state()->getCellByReference(u"Z20001")->value().asText(),
             QStringLiteral("r19999c26"));
    // The bound is far above the one or two turns of a task that blocks the thread, yet low enough
    // for a fast machine to reach.
    QVERIFY2(turns >= 20, qPrintable(QString::number(turns)));
}

void SpreadsheetFileServiceTest::exportLeavesTheThreadFree()
{
    QTemporaryDir folder;
    const auto [outcome, turns] = runCountingTurns(
        SpreadsheetFileService::exportTabs({largeTab(20000)}, QString(), folder.path()));
    QVERIFY2(outcome.value, qPrintable(outcome.error));
    QFile file(*outcome.value);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const XlsxReader reader = XlsxReader::decode(file.readAll());
    QCOMPARE(reader.sheets().front().rowCount(), 20001);
    // Indexes start at 0 and the header takes row 0, so row 20000 is the last data row and column
    // 25 is Z.
    QCOMPARE(*reader.sheets().front().cellText(20000, 25), QStringLiteral("r19999c26"));
    QVERIFY2(turns >= 20, qPrintable(QString::number(turns)));
}

void SpreadsheetFileServiceTest::importRefusesGridBeyondBudget()
{
    // Two cells far apart: a file of a few hundred bytes whose grid would span ten million
    // cells.
    const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray relationships =
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // Written part by part, since XlsxWriter appends rows in sequence and could not leave such a
    // gap cheaply. The id rId1 ties the sheet entry to its relationship, whose target is resolved
    // relative to the xl folder; if the two differ, the import would fail for another reason than
    // size.
    ZipArchiveWriter zip;
    zip.add(QStringLiteral("xl/workbook.xml"),
            "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + relationships
                + "\"><sheets><sheet name=\"Far\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
                  "</workbook>");
    zip.add(QStringLiteral("xl/_rels/workbook.xml.rels"),
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
            "relationships\"><Relationship Id=\"rId1\" Type=\""
                + relationships
                + "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>");
    // Column J is the tenth, so the grid would be 1000000 rows by 10 columns although two cells
    // are stored. The refusal has to come from these dimensions, as the size of the file gives no
    // hint.
    zip.add(QStringLiteral("xl/worksheets/sheet1.xml"),
            "<worksheet xmlns=\"" + main
                + "\"><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                  "<row r=\"1000000\"><c r=\"J1000000\"><v>2</v></c></row></sheetData>"
                  "</worksheet>");
    const QByteArray bytes = zip.finish();
    const auto outcome = run(SpreadsheetFileService::importTabs(bytes));
    QVERIFY(!outcome.value);
    QCOMPARE(outcome.error, QStringLiteral("The workbook is too large to import."));
}

// Starts a QCoreApplication, which gives the timers and waiting tasks their event loop without
// needing a display. The moc output is included below because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_GUILESS_MAIN(SpreadsheetFileServiceTest)
#include "spreadsheet_file_service_test.moc"
