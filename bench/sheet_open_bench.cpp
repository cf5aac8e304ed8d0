// A large workbook from file chosen to grid shown, in the spreadsheet editor; bench/sheet_open
// runs it beside Gnumeric's window opening the same file.
//
//   sheet_open_bench write FILE [ROWS]   writes a ROWS x 26 workbook (default 100,000 rows)
//   sheet_open_bench open FILE           opens it in the editor; prints openedMs=... rows=...
//                                        rssKiB=...
//
// "open" shows the editor in a 1280 x 720 window on the display, as the program does, waits
// until it is painted, then clicks "Import Excel". The picker answers with FILE at once, read
// on a worker as the program's picker reads it. The clock runs from the click to the grid's
// first paint holding the workbook's rows.

#include "doc/models/column_name.h"
#include "doc/models/spreadsheet_state.h"
#include "doc/models/spreadsheet_tab.h"
#include "doc/screens/spreadsheet_editor_screen.h"
#include "doc/services/spreadsheet_file_service.h"
#include "doc/widgets/sheet_grid_view.h"
#include "global/utils/worker_task.h"
#include "global/widgets/file_picker.h"
#include "global/widgets/startup_warmup.h"
#include "global/widgets/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

using namespace pelorin::doc;

namespace {

constexpr int kColumns = 26;
constexpr qint64 giveUpMs = 300'000;

// Numbers, decimals and texts, some repeating, as a real sheet holds them.
SpreadsheetTab generatedTab(int rows)
{
    QList<SpreadsheetColumn> columns{SpreadsheetColumn::rowNumberColumn()};
    for (int c = 0; c < kColumns; ++c)
        columns.append(SpreadsheetColumn::dataColumn(ColumnName::fromIndex(c)));
    std::vector<SpreadsheetRow> data(size_t(rows), SpreadsheetRow{});
    for (int r = 0; r < rows; ++r) {
        auto &cells = data[size_t(r)].cells;
        cells.reserve(kColumns + 1);
        cells.emplace_back(CellValue::fromWhole(r + 1));
        for (int c = 0; c < kColumns; ++c) {
            if (c % 3 == 0)
                cells.emplace_back(CellValue::fromWhole(qint64(r) * kColumns + c));
            else if (c % 3 == 1)
                cells.emplace_back(CellValue::fromReal(r * 0.25 + c));
            else
                cells.emplace_back(CellValue::fromText(QStringLiteral("item %1").arg(r % 500)));
        }
    }
    return SpreadsheetTab(QStringLiteral("Sheet1"), SpreadsheetState(columns, std::move(data)));
}

int writeCommand(const QString &path, int rows)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(SpreadsheetFileService::encodeWorkbook({generatedTab(rows)})) < 0
        || !file.commit()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}

// Answers every pick with the one file, read on a worker.
class PathPicker : public pelorin::global::FilePicker
{
public:
    explicit PathPicker(QString path)
        : m_path(std::move(path))
    {}

    QCoro::Task<QList<pelorin::global::PickedFile>> pick(QPointer<QWidget>,
                                                         pelorin::global::FilePickOptions) override
    {
        const QString path = m_path;
        // A named job: a lambda made inside the co_await is destroyed twice by this compiler.
        auto read = [path] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QByteArray content = co_await pelorin::global::onWorker(std::move(read));
        const qint64 size = content.size();
        co_return QList<pelorin::global::PickedFile>{pelorin::global::PickedFile{
            QFileInfo(path).fileName(), path, size, std::move(content)}};
    }

private:
    QString m_path;
};

// The process's resident set, in KiB.
long long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Notes when a widget paints.
class PaintWatch : public QObject
{
public:
    std::function<void()> onPaint;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && onPaint)
            onPaint();
        return false;
    }
};

int openCommand(const QString &path)
{
    pelorin::global::StartupWarmup::start({});
    pelorin::global::StartupWarmup::wait();
    pelorin::global::Theme::apply(qApp);

    QWidget window;
    window.resize(1280, 720);
    auto *editor = new SpreadsheetEditorScreen(&window, std::make_unique<PathPicker>(path));
    editor->setGeometry(window.rect());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window was not shown\n");
        return 1;
    }
    QTest::qWait(300);

    QElapsedTimer clock;
    qint64 shownNs = -1;
    int rows = 0;
    // The wait sleeps in the event loop: polling would take a core from the worker reading the
    // file.
    QEventLoop loop;
    PaintWatch watch;
    watch.onPaint = [&] {
        const int now = editor->grid()->model() ? editor->grid()->model()->rowCount() : 0;
        if (shownNs < 0 && now > 1000) {
            shownNs = clock.nsecsElapsed();
            rows = now;
            loop.quit();
        }
    };
    editor->grid()->viewport()->installEventFilter(&watch);
    QPushButton *import = editor->importButton();
    QTimer::singleShot(giveUpMs, &loop, &QEventLoop::quit);
    clock.start();
    QTest::mouseClick(import, Qt::LeftButton, {}, import->rect().center());
    if (shownNs < 0)
        loop.exec();
    editor->grid()->viewport()->removeEventFilter(&watch);
    if (shownNs < 0) {
        std::fprintf(stderr, "the grid never showed the workbook\n");
        return 1;
    }
    std::printf("openedMs=%.1f rows=%d rssKiB=%lld\n", shownNs / 1e6, rows, residentKiB());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray command = argc > 2 ? QByteArray(argv[1]) : QByteArray();
    if (command == "write") {
        QCoreApplication app(argc, argv);
        const int rows = argc > 3 ? QByteArray(argv[3]).toInt() : 100000;
        return writeCommand(QString::fromLocal8Bit(argv[2]), rows > 0 ? rows : 100000);
    }
    if (command == "open") {
        QApplication app(argc, argv);
        return openCommand(QString::fromLocal8Bit(argv[2]));
    }
    std::fprintf(stderr,
                 "usage: sheet_open_bench write FILE [ROWS] | sheet_open_bench open FILE\n");
    return 2;
}
