// Compares our .xlsx import and export with openpyxl (read-only and write-only modes, run by
// /usr/bin/python3) and Gnumeric's ssconvert, whole process against whole process: each run
// starts the program, the three alternate run by run, and every figure is the median of the
// runs, wall time and peak resident memory (the kernel's maximum resident set size).
//
//   workbook_bench [--rows 10000,100000] [--runs 5] [--keep DIR]   the side-by-side table
//   workbook_bench import FILE                                     one import, as the editor
//   workbook_bench export ROWS FILE                                one export, as the editor
//
// The workbooks hold integers, decimals, dates (styled numbers) and texts as shared strings,
// some repeating, as openpyxl writes them.

#include "doc/models/spreadsheet_state.h"
#include "doc/models/spreadsheet_tab.h"
#include "doc/services/spreadsheet_file_service.h"
#include "process_run.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using pelorin::bench::median;
using pelorin::bench::Run;
using pelorin::bench::runProcess;
using pelorin::doc::CellValue;
using pelorin::doc::SpreadsheetColumn;
using pelorin::doc::SpreadsheetFileService;
using pelorin::doc::SpreadsheetRow;
using pelorin::doc::SpreadsheetState;
using pelorin::doc::SpreadsheetTab;

namespace {

constexpr int kColumns = 10;

// The same values in Python and C++: integers, decimals, a date, unique and repeating texts.
const char kPythonRows[] = R"(
import datetime
def value(r, c):
    if c == 3:
        return datetime.datetime(2020, 1, 1) + datetime.timedelta(days=r % 3000, minutes=r % 1440)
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
def text(r, c):
    v = value(r, c)
    if c == 3:
        return v.strftime("%Y-%m-%dT%H:%M:%S.000")
    return str(v)
)";

QString cellText(int r, int c)
{
    if (c == 3) {
        const QDateTime start(QDate(2020, 1, 1), QTime(0, 0));
        return start.addDays(r % 3000)
            .addSecs(qint64(r % 1440) * 60)
            .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    }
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

// The input of the import runs: dates styled as dates, texts in the shared-string table.
const char kGenerate[] = R"(
import sys, openpyxl
rows = int(sys.argv[2])
book = openpyxl.Workbook(write_only=True)
sheet = book.create_sheet("Data")
for r in range(1, rows + 1):
    sheet.append([value(r, c) for c in range(10)])
book.save(sys.argv[1])
)";

// What the editor does on import: every sheet's rows as texts.
const char kOpenpyxlImport[] = R"(
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1], read_only=True)
tabs = []
for sheet in book.worksheets:
    tabs.append([["" if v is None else str(v) for v in row] for row in sheet.iter_rows(values_only=True)])
book.close()
print(sum(len(row) for tab in tabs for row in tab))
)";

// What the editor does on export: the rows it holds as texts, a header row, then the rows.
const char kOpenpyxlExport[] = R"(
import sys, openpyxl
rows = int(sys.argv[2])
data = [[text(r, c) for c in range(10)] for r in range(1, rows + 1)]
book = openpyxl.Workbook(write_only=True)
sheet = book.create_sheet("Sheet1")
sheet.append([chr(65 + c) for c in range(10)])
for row in data:
    sheet.append(row)
book.save(sys.argv[1])
)";

const char kPython[] = "/usr/bin/python3";

QStringList python(const char *script, const QStringList &arguments)
{
    return QStringList{QStringLiteral("-c"),
                       QString::fromLatin1(kPythonRows) + QString::fromLatin1(script)}
           + arguments;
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
int importCommand(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const auto outcome = QCoro::waitFor(settle(SpreadsheetFileService::importTabs(file.readAll())));
    if (!outcome.value) {
        std::fprintf(stderr, "import failed: %s\n", qPrintable(outcome.error));
        return 1;
    }
    qsizetype cells = 0;
    for (const SpreadsheetTab &tab : *outcome.value)
        cells += qsizetype(tab.state()->rows().size()) * (tab.state()->columns().size() - 1);
    std::printf("%lld cells\n", static_cast<long long>(cells));
    return 0;
}

// One whole export as the editor runs it: the tab it holds in, a new file out.
int exportCommand(int rows, const QString &target)
{
    const QFileInfo info(target);
    QFile::remove(info.absoluteFilePath());
    const auto outcome = QCoro::waitFor(settle(SpreadsheetFileService::exportTabs(
        {generatedTab(rows)}, info.fileName(), info.absolutePath())));
    if (!outcome.value) {
        std::fprintf(stderr, "export failed: %s\n", qPrintable(outcome.error));
        return 1;
    }
    return 0;
}

struct Contender
{
    const char *name;
    QString program;
    QStringList arguments;
    std::vector<double> seconds;
    std::vector<double> peaks;
};

QString figure(const Contender &contender, bool memory)
{
    const auto &values = memory ? contender.peaks : contender.seconds;
    if (values.empty())
        return QStringLiteral("     n/a");
    return QString::asprintf(memory ? "%8.0f" : "%8.3f", median(values));
}

QString ratio(const Contender &theirs, const Contender &ours, bool memory)
{
    const auto &a = memory ? theirs.peaks : theirs.seconds;
    const auto &b = memory ? ours.peaks : ours.seconds;
    if (a.empty() || b.empty())
        return QStringLiteral("    n/a");
    return QString::asprintf("%7.2fx", median(a) / median(b));
}

// Runs the contenders in turn, run after run, so a slow spell of the machine hits all alike;
// a first unrecorded round warms the file cache and the programs' libraries for all.
void alternate(std::vector<Contender> &contenders, int runs)
{
    for (const Contender &contender : contenders) {
        if (!contender.program.isEmpty())
            runProcess(contender.program, contender.arguments);
    }
    for (int run = 0; run < runs; ++run) {
        for (Contender &contender : contenders) {
            if (contender.program.isEmpty())
                continue;
            const auto result = runProcess(contender.program, contender.arguments);
            if (!result) {
                contender.program.clear();
                contender.seconds.clear();
                contender.peaks.clear();
                continue;
            }
            contender.seconds.push_back(result->seconds);
            contender.peaks.push_back(result->peakMiB);
        }
    }
}

void printRow(const char *what, int rows, const std::vector<Contender> &c)
{
    std::printf("%-7s %8d %s %s %s %s %s   %s %s %s %s %s\n",
                what,
                rows,
                qPrintable(figure(c[0], false)),
                qPrintable(figure(c[1], false)),
                qPrintable(figure(c[2], false)),
                qPrintable(ratio(c[1], c[0], false)),
                qPrintable(ratio(c[2], c[0], false)),
                qPrintable(figure(c[0], true)),
                qPrintable(figure(c[1], true)),
                qPrintable(figure(c[2], true)),
                qPrintable(ratio(c[1], c[0], true)),
                qPrintable(ratio(c[2], c[0], true)));
    std::fflush(stdout);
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

int sideBySide(const QList<int> &sizes, int runs, const QString &keep)
{
    QTemporaryDir temporary;
    const QString folder = keep.isEmpty() ? temporary.path() : keep;
    const QString self = QCoreApplication::applicationFilePath();
    const QString pythonPath = QString::fromLatin1(kPython);
    if (!runProcess(pythonPath, {QStringLiteral("-c"), QStringLiteral("import openpyxl")})) {
        std::fprintf(stderr, "python3-openpyxl is needed to make the input workbooks\n");
        return 1;
    }
    const QString ssconvert = QStandardPaths::findExecutable(QStringLiteral("ssconvert"));
    if (ssconvert.isEmpty())
        std::fprintf(stderr,
                     "ssconvert missing (scripts/install-deps --bench): its columns show n/a\n");

    std::printf("Whole processes, alternated, median of %d runs. Time in seconds, peak resident "
                "memory in MiB;\nratios are theirs / ours (above 1: ours is faster or smaller). "
                "ssconvert converts xlsx to csv\n(import) and csv to xlsx (export).\n\n",
                runs);
    std::printf("%-7s %8s %8s %8s %8s %8s %8s   %8s %8s %8s %8s %8s\n",
                "",
                "rows",
                "ours s",
                "opx s",
                "ssc s",
                "opx/us",
                "ssc/us",
                "ours MiB",
                "opx MiB",
                "ssc MiB",
                "opx/us",
                "ssc/us");
    for (const int rows : sizes) {
        const QString input = folder + QStringLiteral("/input_%1.xlsx").arg(rows);
        if (!runProcess(pythonPath, python(kGenerate, {input, QString::number(rows)})))
            return 1;
        std::vector<Contender> importers{
            {"ours", self, {QStringLiteral("import"), input}, {}, {}},
            {"openpyxl", pythonPath, python(kOpenpyxlImport, {input}), {}, {}},
            {"ssconvert",
             ssconvert,
             {QStringLiteral("--export-type=Gnumeric_stf:stf_csv"),
              input,
              folder + QStringLiteral("/ssconvert_out.csv")},
             {},
             {}}};
        alternate(importers, runs);
        printRow("import", rows, importers);

        const QString csv = folder + QStringLiteral("/input_%1.csv").arg(rows);
        writeCsv(csv, rows);
        std::vector<Contender> exporters{
            {"ours",
             self,
             {QStringLiteral("export"),
              QString::number(rows),
              folder + QStringLiteral("/ours_out.xlsx")},
             {},
             {}},
            {"openpyxl",
             pythonPath,
             python(kOpenpyxlExport,
                    {folder + QStringLiteral("/openpyxl_out.xlsx"), QString::number(rows)}),
             {},
             {}},
            {"ssconvert",
             ssconvert,
             {csv, folder + QStringLiteral("/ssconvert_out.xlsx")},
             {},
             {}}};
        alternate(exporters, runs);
        printRow("export", rows, exporters);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);

    if (arguments.value(0) == u"import" && arguments.size() == 2)
        return importCommand(arguments[1]);
    if (arguments.value(0) == u"export" && arguments.size() == 3)
        return exportCommand(arguments[1].toInt(), arguments[2]);

    QList<int> sizes{10000, 100000};
    int runs = 5;
    QString keep;
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == u"--rows" && i + 1 < arguments.size()) {
            sizes.clear();
            for (const QString &size : arguments[++i].split(u','))
                sizes.append(size.toInt());
        } else if (arguments[i] == u"--runs" && i + 1 < arguments.size()) {
            runs = std::max(5, arguments[++i].toInt());
        } else if (arguments[i] == u"--keep" && i + 1 < arguments.size()) {
            keep = arguments[++i];
        } else {
            std::fprintf(stderr,
                         "usage: workbook_bench [--rows 10000,100000] [--runs 5] [--keep DIR]\n"
                         "       workbook_bench import FILE\n"
                         "       workbook_bench export ROWS FILE\n");
            return 2;
        }
    }
    return sideBySide(sizes, runs, keep);
}
