// Compares our .docx reader and writer with python3-docx (run by /usr/bin/python3), whole
// process against whole process: each run starts the program, the two alternate run by run,
// and every figure is the median of the runs, wall time and peak resident memory.
//
//   docx_bench [--paragraphs 10000] [--runs 5]   the side-by-side table, then the hostile files
//   docx_bench --hostile [--runs 5]               the hostile files alone
//   docx_bench read FILE                          one read, as the editor's import
//   docx_bench write PARAGRAPHS FILE              one write, as the editor's export
//   docx_bench refuse FILE                        one read that must be refused as too large
//   docx_bench layout CHARS [word]                lays out one paragraph as the editor does
//   docx_bench import PARAGRAPHS                  puts a document into an editor as the import
//                                                 does, in turns between frames (bound: no frame
//                                                 over 100 ms) and in one go (the reference)
//
// The documents hold a heading every 25 paragraphs, bullet and numbered paragraphs, and plain
// paragraphs with bold, italic and underlined runs.
//
// Then the hostile files, each a whole package: 10 million nested elements, a paragraph of 20
// million characters and a word of a million, refused against the in-run reference of reading
// the 10,000 paragraphs; and the longest paragraph and word the reader lets through, laid out
// and edited in a text editor the size of the document editor's, against a frame (16.7 ms).
// Last, a document of 40,000 paragraphs imported into that editor (docx_bench import 40000).

#include "platform/delta/delta.h"
#include "platform/delta/delta_document.h"
#include "platform/docx/docx_error.h"
#include "platform/docx/docx_reader.h"
#include "platform/docx/docx_writer.h"
#include "process_run.h"
#include "tests/support/docx_packages.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>

using pelorin::bench::median;
using pelorin::bench::runProcess;
using pelorin::platform::Delta;
using pelorin::platform::DeltaOp;
using pelorin::platform::DocxLimits;

namespace {

const char kPython[] = "/usr/bin/python3";

const char kPythonRead[] = R"(
import sys, docx
count = 0
for p in docx.Document(sys.argv[1]).paragraphs:
    style = p.style.name
    for r in p.runs:
        count += len(r.text) + bool(r.bold) + bool(r.italic) + bool(r.underline)
print(count)
)";

const char kPythonWrite[] = R"(
import sys, docx
n = int(sys.argv[2])
d = docx.Document()
for i in range(n):
    if i % 25 == 0:
        d.add_heading("Section %d" % (i // 25), level=1 + (i // 25) % 3)
    elif i % 5 == 1:
        d.add_paragraph("Point %d of the list" % i, style="List Bullet")
    elif i % 5 == 2:
        d.add_paragraph("Step %d of the plan" % i, style="List Number")
    else:
        p = d.add_paragraph("Paragraph %d opens with plain words, " % i)
        p.add_run("then bold ").bold = True
        p.add_run("and italic ").italic = True
        p.add_run("and underlined text.").underline = True
d.save(sys.argv[1])
)";

QJsonObject attributes(const char *key, const QJsonValue &value)
{
    return QJsonObject{{QString::fromLatin1(key), value}};
}

// The same document as the Python writer makes.
Delta generated(int paragraphs)
{
    Delta delta;
    for (int i = 0; i < paragraphs; ++i) {
        if (i % 25 == 0) {
            delta.append(DeltaOp{QStringLiteral("Section %1").arg(i / 25), {}});
            delta.append(DeltaOp{QStringLiteral("\n"), attributes("header", 1 + (i / 25) % 3)});
        } else if (i % 5 == 1) {
            delta.append(DeltaOp{QStringLiteral("Point %1 of the list").arg(i), {}});
            delta.append(
                DeltaOp{QStringLiteral("\n"), attributes("list", QStringLiteral("bullet"))});
        } else if (i % 5 == 2) {
            delta.append(DeltaOp{QStringLiteral("Step %1 of the plan").arg(i), {}});
            delta.append(
                DeltaOp{QStringLiteral("\n"), attributes("list", QStringLiteral("ordered"))});
        } else {
            delta.append(
                DeltaOp{QStringLiteral("Paragraph %1 opens with plain words, ").arg(i), {}});
            delta.append(DeltaOp{QStringLiteral("then bold "), attributes("bold", true)});
            delta.append(DeltaOp{QStringLiteral("and italic "), attributes("italic", true)});
            delta.append(
                DeltaOp{QStringLiteral("and underlined text."), attributes("underline", true)});
            delta.append(DeltaOp{QStringLiteral("\n"), {}});
        }
    }
    return delta;
}

int readCommand(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    try {
        const Delta delta = pelorin::platform::DocxReader::decode(file.readAll());
        std::printf("%lld ops\n", static_cast<long long>(delta.ops().size()));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "read failed: %s\n", error.what());
        return 1;
    }
    return 0;
}

int writeCommand(int paragraphs, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    return file.write(pelorin::platform::DocxWriter::encode(generated(paragraphs))) > 0 ? 0 : 1;
}

// Exits 0 only when the reader refuses the file as too large.
int refuseCommand(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    try {
        pelorin::platform::DocxReader::decode(file.readAll());
    } catch (const pelorin::platform::DocxError &error) {
        std::printf("%s\n", error.what());
        const QString refusal = QString::fromUtf8(error.what());
        return refusal == QString::fromUtf8(pelorin::platform::DocxError::tooLarge().what()) ? 0
                                                                                             : 1;
    }
    return 1;
}

// Lays out one paragraph of chars characters (words, or one word) in an editor as wide as the
// document editor's at 1280 wide, then types one character at its start; prints the slower of
// the two in milliseconds, the median of five rounds.
int layoutCommand(int argc, char *argv[], qint64 chars, bool word)
{
    QApplication app(argc, argv);
    const QString text =
        word ? QString(chars, u'x') : QStringLiteral("words ").repeated(chars / 6 + 1).left(chars);
    std::vector<double> times;
    for (int round = 0; round < 5; ++round) {
        QTextEdit editor;
        editor.resize(1188, 560);
        editor.show();
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        editor.setPlainText(text);
        editor.document()->documentLayout()->documentSize();
        editor.repaint();
        const double load = double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        QTextCursor cursor(editor.document());
        cursor.insertText(QStringLiteral("y"));
        editor.document()->documentLayout()->documentSize();
        editor.repaint();
        times.push_back(std::max(load, double(timer.nsecsElapsed()) / 1e6));
    }
    std::printf("%.2f\n", median(times));
    return 0;
}

// The widest gap between the ticks of a 2 ms timer while insert runs, from its start until it
// reports done and the editor has painted: the longest the window went unanswered.
double widestGap(QTextEdit &editor, const std::function<bool()> &insert)
{
    QElapsedTimer clock;
    qint64 lastTick = 0;
    double widest = 0;
    bool done = false;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(2);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        widest = std::max(widest, (now - lastTick) / 1e6);
        lastTick = now;
    });
    QTimer turns;
    turns.setInterval(0);
    QEventLoop loop;
    QObject::connect(&turns, &QTimer::timeout, [&] {
        if (!done) {
            done = insert();
            return;
        }
        // The editor lays out and paints what shows.
        editor.repaint();
        turns.stop();
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
    });
    clock.start();
    ticks.start();
    turns.start();
    loop.exec();
    return widest;
}

// Imports a document of paragraphs paragraphs into an editor the size of the document
// editor's, as the editor's import does once the file is read on a worker: in turns of lines
// between frames; and, as the reference, in one go. Prints the widest gap of each (the slowest
// frame); the bound is 100 ms for the turns.
int importCommand(int argc, char *argv[], int paragraphs)
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("long.docx"));
    if (writeCommand(paragraphs, path) != 0)
        return 1;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const Delta delta = pelorin::platform::DocxReader::decode(file.readAll());
    std::vector<double> turns;
    std::vector<double> whole;
    for (int round = 0; round < 3; ++round) {
        for (const bool inTurns : {true, false}) {
            QTextEdit editor;
            editor.resize(1188, 560);
            editor.show();
            QApplication::processEvents();
            std::unique_ptr<pelorin::platform::DeltaDocument::Replacement> replacement;
            const double gap = widestGap(editor, [&] {
                if (!inTurns) {
                    pelorin::platform::DeltaDocument::replace(delta, editor.document());
                    return true;
                }
                if (!replacement) {
                    replacement = std::make_unique<pelorin::platform::DeltaDocument::Replacement>(
                        delta, editor.document());
                }
                return replacement->turn();
            });
            (inTurns ? turns : whole).push_back(gap);
        }
    }
    const double slowest = median(turns);
    const bool held = slowest <= 100;
    std::printf("import of %d paragraphs into the editor, median of 3: slowest frame %.1f ms in "
                "turns; %.1f ms in one go (reference); bound 100 ms: %s\n",
                paragraphs,
                slowest,
                median(whole),
                held ? "held" : "MISSED");
    return held ? 0 : 1;
}

struct Contender
{
    QString program;
    QStringList arguments;
    std::vector<double> seconds;
    std::vector<double> peaks;
};

// Runs the two in turn, run after run, after one unrecorded warming round.
bool alternate(Contender &ours, Contender &theirs, int runs)
{
    runProcess(ours.program, ours.arguments);
    runProcess(theirs.program, theirs.arguments);
    for (int run = 0; run < runs; ++run) {
        for (Contender *contender : {&ours, &theirs}) {
            const auto result = runProcess(contender->program, contender->arguments);
            if (!result)
                return false;
            contender->seconds.push_back(result->seconds);
            contender->peaks.push_back(result->peakMiB);
        }
    }
    return true;
}

void printRow(const char *what, int paragraphs, const Contender &ours, const Contender &theirs)
{
    const double oursTime = median(ours.seconds);
    const double theirTime = median(theirs.seconds);
    const double oursPeak = median(ours.peaks);
    const double theirPeak = median(theirs.peaks);
    std::printf("%-6s %8d %9.3f %9.3f %7.2fx   %8.0f %8.0f %7.2fx\n",
                what,
                paragraphs,
                oursTime,
                theirTime,
                theirTime / oursTime,
                oursPeak,
                theirPeak,
                theirPeak / oursPeak);
    std::fflush(stdout);
}

} // namespace

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// The hostile files refused, each against reading the generated document (the reference).
bool printRefusals(const QString &self, QTemporaryDir &folder, const QString &reference, int runs)
{
    const DocxLimits limits;
    const QList<std::pair<const char *, QByteArray>> files{
        {"10 million nested elements", pelorin::testing::nestedPackage(10'000'000)},
        {"paragraph of 20 million characters",
         pelorin::testing::longParagraphPackage(20'000'000, false)},
        {"word of a million characters", pelorin::testing::longParagraphPackage(1'000'000, true)},
    };
    std::printf("\nrefused as too large (time s, peak MiB; ratio = hostile / reading the "
                "document above)\n");
    // The median time and peak of runs of the program with the arguments; none on a failure.
    const auto measure =
        [&](const QStringList &arguments) -> std::optional<std::pair<double, double>> {
        std::vector<double> seconds;
        std::vector<double> peaks;
        for (int run = 0; run < runs; ++run) {
            const auto result = runProcess(self, arguments);
            if (!result)
                return std::nullopt;
            seconds.push_back(result->seconds);
            peaks.push_back(result->peakMiB);
        }
        return std::pair{median(seconds), median(peaks)};
    };
    const auto referenceRun = measure({QStringLiteral("read"), reference});
    if (!referenceRun)
        return false;
    for (const auto &[what, bytes] : files) {
        const QString path = folder.filePath(QStringLiteral("hostile.docx"));
        writeFile(path, bytes);
        const auto refused = measure({QStringLiteral("refuse"), path});
        if (!refused)
            return false;
        std::printf("%-36s %7.1f MB file %7.3f s %5.2fx %7.0f MiB %5.2fx\n",
                    what,
                    double(bytes.size()) / 1e6,
                    refused->first,
                    refused->first / referenceRun->first,
                    refused->second,
                    refused->second / referenceRun->second);
    }
    std::printf("\nthe longest let through, laid out (ms; ratio = time / a 16.7 ms frame)\n");
    const QList<std::tuple<const char *, qint64, bool>> layouts{
        {"paragraph", limits.maxParagraphChars, false},
        {"unbroken word", limits.maxWordChars, true},
    };
    for (const auto &[what, chars, word] : layouts) {
        QStringList arguments{QStringLiteral("layout"), QString::number(chars)};
        if (word)
            arguments.append(QStringLiteral("word"));
        QProcess process;
        process.start(self, arguments);
        if (!process.waitForFinished(120000) || process.exitCode() != 0)
            return false;
        const double ms = process.readAllStandardOutput().trimmed().toDouble();
        std::printf("%-14s %8lld chars %8.2f ms %5.2fx\n",
                    what,
                    static_cast<long long>(chars),
                    ms,
                    ms / (1000.0 / 60.0));
    }
    std::fflush(stdout);
    return true;
}

int main(int argc, char *argv[])
{
    {
        const QStringList raw = [&] {
            QStringList list;
            for (int i = 0; i < argc; ++i)
                list.append(QString::fromLocal8Bit(argv[i]));
            return list;
        }();
        if (raw.size() >= 3 && raw.at(1) == u"import") {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            return importCommand(argc, argv, raw.at(2).toInt());
        }
        if (raw.size() >= 3 && raw.at(1) == u"layout") {
            // The editor's own platform when none is set: no window shows.
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            return layoutCommand(argc, argv, raw.at(2).toLongLong(), raw.size() > 3);
        }
    }
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments.at(1) == u"read")
        return readCommand(arguments.at(2));
    if (arguments.size() == 3 && arguments.at(1) == u"refuse")
        return refuseCommand(arguments.at(2));
    if (arguments.size() == 4 && arguments.at(1) == u"write")
        return writeCommand(arguments.at(2).toInt(), arguments.at(3));

    int paragraphs = 10000;
    int runs = 5;
    for (int i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == u"--paragraphs")
            paragraphs = arguments.at(i + 1).toInt();
        else if (arguments.at(i) == u"--runs")
            runs = arguments.at(i + 1).toInt();
    }
    QTemporaryDir folder;
    const QString self = QCoreApplication::applicationFilePath();
    const QString ourFile = folder.filePath(QStringLiteral("ours.docx"));
    const QString theirFile = folder.filePath(QStringLiteral("theirs.docx"));
    if (writeCommand(paragraphs, ourFile) != 0)
        return 1;
    if (arguments.contains(QStringLiteral("--hostile")))
        return printRefusals(self, folder, ourFile, runs) ? 0 : 1;

    std::printf("times in seconds, peak memory in MiB; ratio = python-docx / ours\n");
    std::printf("%-6s %8s %9s %9s %8s   %8s %8s %8s\n",
                "",
                "paras",
                "ours",
                "python",
                "ratio",
                "ours",
                "python",
                "ratio");
    Contender writeOurs{
        self, {QStringLiteral("write"), QString::number(paragraphs), ourFile}, {}, {}};
    Contender writeTheirs{QString::fromLatin1(kPython),
                          {QStringLiteral("-c"),
                           QString::fromLatin1(kPythonWrite),
                           theirFile,
                           QString::number(paragraphs)},
                          {},
                          {}};
    if (!alternate(writeOurs, writeTheirs, runs))
        return 1;
    printRow("write", paragraphs, writeOurs, writeTheirs);
    // Each reads the file the other wrote too: ours reads python-docx's, and the other way.
    Contender readOurs{self, {QStringLiteral("read"), theirFile}, {}, {}};
    Contender readTheirs{QString::fromLatin1(kPython),
                         {QStringLiteral("-c"), QString::fromLatin1(kPythonRead), theirFile},
                         {},
                         {}};
    if (!alternate(readOurs, readTheirs, runs))
        return 1;
    printRow("read", paragraphs, readOurs, readTheirs);
    Contender readOursOwn{self, {QStringLiteral("read"), ourFile}, {}, {}};
    Contender readTheirsOwn{QString::fromLatin1(kPython),
                            {QStringLiteral("-c"), QString::fromLatin1(kPythonRead), ourFile},
                            {},
                            {}};
    if (!alternate(readOursOwn, readTheirsOwn, runs))
        return 1;
    printRow("read*", paragraphs, readOursOwn, readTheirsOwn);
    std::printf("read: the file python-docx wrote; read*: the file we wrote\n");
    const bool refused = printRefusals(self, folder, ourFile, runs);
    QProcess import;
    import.setProcessChannelMode(QProcess::ForwardedChannels);
    import.start(self, {QStringLiteral("import"), QStringLiteral("40000")});
    const bool imported = import.waitForFinished(-1) && import.exitStatus() == QProcess::NormalExit
                          && import.exitCode() == 0;
    return refused && imported ? 0 : 1;
}
