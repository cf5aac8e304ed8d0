// Times our .xlsx import and export against openpyxl (read-only and write-only modes, run by
// /usr/bin/python3) and Gnumeric's ssconvert on the same generated workbooks.
//
//   workbook_bench [--rows 10000,100000] [--runs 3] [--keep DIR]   the side-by-side table
//   workbook_bench import FILE                                     one import, for outside timers
//   workbook_bench export ROWS FILE                                one export, for outside timers

#include "doc/models/spreadsheet_state.h"
#include "doc/models/spreadsheet_tab.h"
#include "doc/services/spreadsheet_file_service.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>

using pelorin::doc::CellValue;
using pelorin::doc::SpreadsheetColumn;
using pelorin::doc::SpreadsheetFileService;
using pelorin::doc::SpreadsheetRow;
using pelorin::doc::SpreadsheetState;
using pelorin::doc::SpreadsheetTab;

namespace {

constexpr int kColumns = 10;

// The same rows in Python and C++: integers, decimals and texts (some repeating).
const char kPythonRows[] = R"(
def value(r, c):
    k = c % 3
    if k == 0:
        return r * (c + 1)
    if k == 1:
        return r + c / 8
    if c == 2:
        return "name %d" % r
    if c == 5:
        return "category %d" % (r % 50)
    return "note %d with a somewhat longer text" % r
)";

QString cellText(int r, int c)
{
    switch (c % 3) {
    case 0:
        return QString::number(qint64(r) * (c + 1));
    case 1:
        return CellValue::fromReal(r + c / 8.0).cellText();
    default:
        if (c == 2)
            return QStringLiteral("name %1").arg(r);
        if (c == 5)
            return QStringLiteral("category %1").arg(r % 50);
        return QStringLiteral("note %1 with a somewhat longer text").arg(r);
    }
}

const char kGenerate[] = R"(
import sys, openpyxl
rows = int(sys.argv[2])
book = openpyxl.Workbook(write_only=True)
sheet = book.create_sheet("Data")
for r in range(1, rows + 1):
    sheet.append([value(r, c) for c in range(10)])
book.save(sys.argv[1])
)";

const char kOpenpyxlImport[] = R"(
import sys, time, openpyxl
start = time.perf_counter()
book = openpyxl.load_workbook(sys.argv[1], read_only=True)
tabs = []
for sheet in book.worksheets:
    tabs.append([["" if v is None else str(v) for v in row] for row in sheet.iter_rows(values_only=True)])
book.close()
print(time.perf_counter() - start)
)";

const char kOpenpyxlExport[] = R"(
import sys, time, openpyxl
rows = int(sys.argv[2])
data = [[str(value(r, c)) for c in range(10)] for r in range(1, rows + 1)]
start = time.perf_counter()
book = openpyxl.Workbook(write_only=True)
sheet = book.create_sheet("Sheet1")
sheet.append([chr(65 + c) for c in range(10)])
for row in data:
    sheet.append(row)
book.save(sys.argv[1])
print(time.perf_counter() - start)
)";

const QString kPython = QStringLiteral("/usr/bin/python3");

struct ProcessResult
{
    bool ok = false;
    double seconds = 0;
    QByteArray output;
};

ProcessResult runProcess(const QString &program, const QStringList &arguments)
{
    ProcessResult result;
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForStarted(30000))
        return result;
    process.waitForFinished(-1);
    result.seconds = double(timer.nsecsElapsed()) / 1e9;
    result.output = process.readAllStandardOutput();
    result.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!result.ok)
        std::fprintf(stderr,
                     "%s failed: %s\n",
                     qPrintable(program),
                     process.readAllStandardError().constData());
    return result;
}

std::optional<double> runPython(const char *script, const QStringList &arguments)
{
    const ProcessResult result =
        runProcess(kPython,
                   QStringList{QStringLiteral("-c"),
                               QString::fromLatin1(kPythonRows) + QString::fromLatin1(script)}
                       + arguments);
    if (!result.ok)
        return std::nullopt;
    return result.output.trimmed().toDouble();
}

std::optional<double> runTimed(const QString &program, const QStringList &arguments)
{
    const ProcessResult result = runProcess(program, arguments);
    if (!result.ok)
        return std::nullopt;
    return result.seconds;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The tab the editor would hold after typing the generated rows: every value as text.
SpreadsheetTab generatedTab(int rows)
{
    QList<SpreadsheetColumn> columns{SpreadsheetColumn::rowNumberColumn()};
    for (int c = 0; c < kColumns; ++c)
        columns.append(SpreadsheetColumn::dataColumn(QString(QChar(u'A' + c))));
    std::vector<SpreadsheetRow> data(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        auto &cells = data[size_t(r)].cells;
        cells.reserve(kColumns + 1);
        cells.emplace_back(CellValue::fromWhole(r + 1));
        for (int c = 0; c < kColumns; ++c)
            cells.emplace_back(CellValue::fromText(cellText(r + 1, c)));
    }
    return SpreadsheetTab(QStringLiteral("Sheet1"), SpreadsheetState(columns, std::move(data)));
}

template <typename T>
struct Outcome
{
    std::optional<T> value;
    QString error;
};

template <typename T>
QCoro::Task<Outcome<T>> settle(QCoro::Task<T> task)
{
    // The awaited value gets a name of its own: GCC 12 mishandles a co_await inside the
    // co_return expression's temporaries.
    std::optional<T> value;
    try {
        value = co_await task;
    } catch (const std::exception &error) {
        co_return Outcome<T>{std::nullopt, QString::fromUtf8(error.what())};
    }
    co_return Outcome<T>{std::move(value), {}};
}

// One whole import as the editor runs it: file bytes in, tabs out.
std::optional<double> ourImport(const QString &path, qsizetype *cells = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto outcome = QCoro::waitFor(settle(SpreadsheetFileService::importTabs(file.readAll())));
    if (!outcome.value) {
        std::fprintf(stderr, "import failed: %s\n", qPrintable(outcome.error));
        return std::nullopt;
    }
    if (cells) {
        *cells = 0;
        for (const SpreadsheetTab &tab : *outcome.value)
            *cells += qsizetype(tab.state()->rows().size()) * (tab.state()->columns().size() - 1);
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

// One whole export as the editor runs it: tabs in, a new file in the folder out.
std::optional<double> ourExport(const SpreadsheetTab &tab, const QString &folder, QString *path)
{
    QElapsedTimer timer;
    timer.start();
    const auto outcome = QCoro::waitFor(
        settle(SpreadsheetFileService::exportTabs({tab}, QStringLiteral("ours.xlsx"), folder)));
    if (!outcome.value) {
        std::fprintf(stderr, "export failed: %s\n", qPrintable(outcome.error));
        return std::nullopt;
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (path)
        *path = *outcome.value;
    else
        QFile::remove(*outcome.value);
    return seconds;
}

bool writeCsv(const QString &path, int rows)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray out = "A,B,C,D,E,F,G,H,I,J\n";
    for (int r = 1; r <= rows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            out += cellText(r, c).toUtf8();
            out += c + 1 < kColumns ? ',' : '\n';
        }
    }
    return file.write(out) == out.size();
}

QString figure(const std::optional<double> &seconds)
{
    return seconds ? QString::asprintf("%8.3f", *seconds) : QStringLiteral("     n/a");
}

QString ratio(const std::optional<double> &theirs, const std::optional<double> &ours)
{
    return theirs && ours && *ours > 0 ? QString::asprintf("%7.1fx", *theirs / *ours)
                                       : QStringLiteral("    n/a");
}

std::optional<double> medianOf(int runs, const std::function<std::optional<double>()> &once)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto seconds = once();
        if (!seconds)
            return std::nullopt;
        times.push_back(*seconds);
    }
    return median(times);
}

int sideBySide(const QList<int> &sizes, int runs, const QString &keep)
{
    QTemporaryDir temporary;
    const QString folder = keep.isEmpty() ? temporary.path() : keep;
    const bool hasOpenpyxl =
        runProcess(kPython, {QStringLiteral("-c"), QStringLiteral("import openpyxl")}).ok;
    const QString ssconvert = QStandardPaths::findExecutable(QStringLiteral("ssconvert"));
    if (!hasOpenpyxl)
        std::fprintf(stderr, "python3-openpyxl missing: its columns show n/a\n");
    if (ssconvert.isEmpty())
        std::fprintf(stderr,
                     "ssconvert missing (scripts/install-deps --bench): its columns show n/a\n");

    std::printf(
        "Median of %d runs, seconds. Ours and openpyxl are timed in-process; ssconvert as a "
        "whole process.\n",
        runs);
    std::printf("%-8s %8s %8s %8s %8s %8s %8s\n",
                "",
                "rows",
                "ours",
                "openpyxl",
                "ssconvert",
                "opx/ours",
                "ssc/ours");
    for (const int rows : sizes) {
        const QString input = folder + QStringLiteral("/input_%1.xlsx").arg(rows);
        if (hasOpenpyxl) {
            if (!runPython(kGenerate, {input, QString::number(rows)}))
                return 1;
        } else {
            QString written;
            if (!ourExport(generatedTab(rows), folder, &written))
                return 1;
            QFile::remove(input);
            QFile::rename(written, input);
        }

        qsizetype cells = 0;
        ourImport(input, &cells); // warm-up
        const auto oursIn = medianOf(runs, [&] { return ourImport(input); });
        const auto openpyxlIn =
            hasOpenpyxl ? medianOf(runs, [&] { return runPython(kOpenpyxlImport, {input}); })
                        : std::nullopt;
        const auto ssconvertIn = ssconvert.isEmpty() ? std::nullopt : medianOf(runs, [&] {
            return runTimed(ssconvert,
                            {QStringLiteral("--export-type=Gnumeric_stf:stf_csv"),
                             input,
                             folder + QStringLiteral("/out.csv")});
        });
        std::printf("%-8s %8d %s %s %s %s %s   (%lld cells)\n",
                    "import",
                    rows,
                    qPrintable(figure(oursIn)),
                    qPrintable(figure(openpyxlIn)),
                    qPrintable(figure(ssconvertIn)),
                    qPrintable(ratio(openpyxlIn, oursIn)),
                    qPrintable(ratio(ssconvertIn, oursIn)),
                    static_cast<long long>(cells));

        const SpreadsheetTab tab = generatedTab(rows);
        const QString csv = folder + QStringLiteral("/input_%1.csv").arg(rows);
        writeCsv(csv, rows);
        const auto oursOut = medianOf(runs, [&] { return ourExport(tab, folder, nullptr); });
        const auto openpyxlOut =
            hasOpenpyxl ? medianOf(runs,
                                   [&] {
                                       return runPython(kOpenpyxlExport,
                                                        {folder + QStringLiteral("/openpyxl.xlsx"),
                                                         QString::number(rows)});
                                   })
                        : std::nullopt;
        const auto ssconvertOut = ssconvert.isEmpty() ? std::nullopt : medianOf(runs, [&] {
            return runTimed(ssconvert, {csv, folder + QStringLiteral("/ssconvert.xlsx")});
        });
        std::printf("%-8s %8d %s %s %s %s %s\n",
                    "export",
                    rows,
                    qPrintable(figure(oursOut)),
                    qPrintable(figure(openpyxlOut)),
                    qPrintable(figure(ssconvertOut)),
                    qPrintable(ratio(openpyxlOut, oursOut)),
                    qPrintable(ratio(ssconvertOut, oursOut)));
        std::fflush(stdout);
    }
    std::printf(
        "ssconvert import is xlsx to csv and export csv to xlsx, each with program start.\n");
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);

    if (arguments.value(0) == u"import" && arguments.size() == 2) {
        qsizetype cells = 0;
        const auto seconds = ourImport(arguments[1], &cells);
        if (!seconds)
            return 1;
        std::printf("%.3f s, %lld cells\n", *seconds, static_cast<long long>(cells));
        return 0;
    }
    if (arguments.value(0) == u"export" && arguments.size() == 3) {
        const QFileInfo target(arguments[2]);
        QString path;
        const auto seconds =
            ourExport(generatedTab(arguments[1].toInt()), target.absolutePath(), &path);
        if (!seconds)
            return 1;
        QFile::remove(target.absoluteFilePath());
        QFile::rename(path, target.absoluteFilePath());
        std::printf("%.3f s\n", *seconds);
        return 0;
    }

    QList<int> sizes{10000, 100000};
    int runs = 3;
    QString keep;
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == u"--rows" && i + 1 < arguments.size()) {
            sizes.clear();
            for (const QString &size : arguments[++i].split(u','))
                sizes.append(size.toInt());
        } else if (arguments[i] == u"--runs" && i + 1 < arguments.size()) {
            runs = std::max(1, arguments[++i].toInt());
        } else if (arguments[i] == u"--keep" && i + 1 < arguments.size()) {
            keep = arguments[++i];
        } else {
            std::fprintf(stderr,
                         "usage: workbook_bench [--rows 10000,100000] [--runs 3] [--keep DIR]\n"
                         "       workbook_bench import FILE\n"
                         "       workbook_bench export ROWS FILE\n");
            return 2;
        }
    }
    return sideBySide(sizes, runs, keep);
}
