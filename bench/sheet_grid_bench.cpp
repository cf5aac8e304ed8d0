// Opens the spreadsheet editor on a 100,000 x 26 workbook, scrolls its grid from top to bottom
// a page at a time, and does the same with a plain QTableView over the same sheet model, in one
// run. Prints the time to the first paint and the paint time per scrolled frame of each, and the
// editor's first paint against the plain table's (the bounds: at most 6 times on the first
// opening in the process, 4 times on a later one).
// The editor's first paint is the whole window's: title bar, ribbon, formula bar, sheet tabs,
// grid, all made, laid out and painted up to the grid. The process first does what the program
// does at start-up, before any editor can open: the start-up warm-up (bundled fonts, the icon
// font's table) and the theme (the kit's style, font, palette and style sheet), so that both are
// measured with the look the user sees. Then, before either is measured, a plain table is shown
// and painted once, so that what any first window of a process pays (fonts, the style, the paint
// engine) falls on neither; what the editor alone needs (its icons, its fonts, its style sheets)
// stays in its figure. Both are shown in that first window, as the program shows a screen in its
// own window's page stack: a new 1280 x 720 window's backing store is 3.5 MiB of fresh pages,
// which would otherwise fall on whichever of the two is shown first.
// Run: QT_QPA_PLATFORM=offscreen build/bin/sheet_grid_bench [rows] [--first-paint]
// (--first-paint: the first paints only, without scrolling through, which at 100,000 rows under
// the program's style takes minutes.)

#include "doc/models/column_name.h"
#include "doc/screens/spreadsheet_editor_screen.h"
#include "doc/widgets/sheet_grid_view.h"
#include "doc/widgets/sheet_table_model.h"
#include "doc/widgets/workbook_tabs_model.h"
#include "global/widgets/startup_warmup.h"
#include "global/widgets/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace pelorin::doc;

namespace {

constexpr int kColumns = 26;
// The editor's first paint against the plain table's: the first opening in the process and a
// later one.
constexpr double firstOpeningBound = 6;
constexpr double laterOpeningBound = 4;

std::shared_ptr<SpreadsheetState> bigSheet(int rows)
{
    QList<SpreadsheetColumn> columns{SpreadsheetColumn::rowNumberColumn()};
    for (int j = 0; j < kColumns; ++j)
        columns.append(SpreadsheetColumn::dataColumn(ColumnName::fromIndex(j)));
    auto sheet = std::make_shared<SpreadsheetState>(columns, std::vector<SpreadsheetRow>{});
    sheet->rows().reserve(size_t(rows));
    for (int i = 0; i < rows; ++i) {
        sheet->addRow();
        auto &cells = sheet->rows().back().cells;
        for (int j = 1; j <= kColumns; ++j) {
            // A mix of texts, numbers and formatted or formula cells, as a real sheet has.
            const QString text = QStringLiteral("r%1c%2").arg(i).arg(j);
            if (j % 7 == 0)
                cells[size_t(j)].setValue(FormulaResult(CellValue::fromReal(i * 0.5)));
            else if (j % 5 == 0)
                cells[size_t(j)].setValue(
                    FormattedCell(CellValue::fromText(text), true, j % 2 == 0, Qt::red));
            else
                cells[size_t(j)].setValue(CellValue::fromText(text));
        }
    }
    return sheet;
}

// Records when a widget first paints.
class FirstPaint : public QObject
{
public:
    const QElapsedTimer *clock = nullptr;
    qint64 at = -1;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && at < 0)
            at = clock->nsecsElapsed();
        return false;
    }
};

struct Figures
{
    double firstPaintMs = 0;
    double meanMs = 0;
    double medianMs = 0;
    double p95Ms = 0;
    double maxMs = 0;
    int frames = 0;
    double scrollTotalMs = 0;
};

Figures scrollThrough(QAbstractItemView *view, double firstPaintMs)
{
    Figures figures;
    figures.firstPaintMs = firstPaintMs;
    QScrollBar *bar = view->verticalScrollBar();
    std::vector<double> frames;
    QElapsedTimer total;
    total.start();
    for (int value = 0;; value += bar->pageStep()) {
        bar->setValue(std::min(value, bar->maximum()));
        QElapsedTimer frame;
        frame.start();
        view->viewport()->repaint();
        frames.push_back(frame.nsecsElapsed() / 1e6);
        if (value >= bar->maximum())
            break;
    }
    figures.scrollTotalMs = total.nsecsElapsed() / 1e6;
    std::sort(frames.begin(), frames.end());
    double sum = 0;
    for (const double ms : frames)
        sum += ms;
    figures.frames = int(frames.size());
    figures.meanMs = sum / frames.size();
    figures.medianMs = frames[frames.size() / 2];
    figures.p95Ms = frames[size_t(frames.size() * 0.95)];
    figures.maxMs = frames.back();
    return figures;
}

// The program's window; every screen measured is shown inside it.
QWidget *hostWindow = nullptr;

// Shows the screen, made inside the window as the program makes its screens, filling the window,
// and waits for its viewport's first paint; returns when it came on the clock.
double showUntilFirstPaint(QWidget *screen, QWidget *viewport, const QElapsedTimer &clock)
{
    FirstPaint first;
    first.clock = &clock;
    viewport->installEventFilter(&first);
    screen->setGeometry(hostWindow->rect());
    screen->show();
    while (first.at < 0)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    viewport->removeEventFilter(&first);
    return first.at / 1e6;
}

// From making the editor with the workbook to its grid's first paint.
std::unique_ptr<SpreadsheetEditorScreen> showEditor(const std::shared_ptr<SpreadsheetState> &sheet,
                                                    double *firstPaintMs)
{
    QElapsedTimer clock;
    clock.start();
    auto editor = std::make_unique<SpreadsheetEditorScreen>(hostWindow);
    editor->tabs()->replaceTabs({SpreadsheetTab(QStringLiteral("Big"), sheet)});
    *firstPaintMs = showUntilFirstPaint(editor.get(), editor->grid()->viewport(), clock);
    return editor;
}

// A plain QTableView with the default delegate over the sheet model.
struct PlainTable
{
    explicit PlainTable(QWidget *parent)
        : view(parent)
    {}
    SheetTableModel model;
    QTableView view;
};

// From making a plain table over the sheet to its first paint.
std::unique_ptr<PlainTable> showPlainTable(const std::shared_ptr<SpreadsheetState> &sheet,
                                           double *firstPaintMs)
{
    QElapsedTimer clock;
    clock.start();
    auto table = std::make_unique<PlainTable>(hostWindow);
    table->model.setSheet(sheet);
    table->view.setModel(&table->model);
    *firstPaintMs = showUntilFirstPaint(&table->view, table->view.viewport(), clock);
    return table;
}

void print(const char *name, const Figures &figures)
{
    std::printf("%-22s first paint %8.1f ms | %5d frames: mean %6.2f ms, median %6.2f ms, "
                "p95 %6.2f ms, max %6.2f ms | scroll total %8.1f ms\n",
                name,
                figures.firstPaintMs,
                figures.frames,
                figures.meanMs,
                figures.medianMs,
                figures.p95Ms,
                figures.maxMs,
                figures.scrollTotalMs);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The program's own start-up, as main() does it.
    pelorin::global::StartupWarmup::start({});
    pelorin::global::StartupWarmup::wait();
    pelorin::global::Theme::apply(&app);
    const int rows = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 100000;
    const bool scroll = !(argc > 2 && QByteArray(argv[2]) == "--first-paint");
    QElapsedTimer build;
    build.start();
    const std::shared_ptr<SpreadsheetState> sheet = bigSheet(rows);
    std::printf("built %d x %d sheet in %.1f ms\n", rows, kColumns, build.nsecsElapsed() / 1e6);

    // The process's first window, not measured against the editor.
    QWidget host;
    host.resize(1280, 720);
    host.show();
    hostWindow = &host;
    double warmUpMs = 0;
    showPlainTable(sheet, &warmUpMs);

    // The editor: from creating the screen with the workbook to the grid's first paint.
    Figures editorFigures;
    {
        double firstPaintMs = 0;
        const std::unique_ptr<SpreadsheetEditorScreen> editor = showEditor(sheet, &firstPaintMs);
        editorFigures =
            scroll ? scrollThrough(editor->grid(), firstPaintMs) : Figures{firstPaintMs};
    }

    // The plain table over the same sheet.
    Figures plainFigures;
    {
        double firstPaintMs = 0;
        const std::unique_ptr<PlainTable> table = showPlainTable(sheet, &firstPaintMs);
        plainFigures = scroll ? scrollThrough(&table->view, firstPaintMs) : Figures{firstPaintMs};
    }

    // For the record: the editor opened again, once what its first opening loaded is kept.
    double againMs = 0;
    showEditor(sheet, &againMs);

    if (scroll) {
        print("SpreadsheetEditor grid", editorFigures);
        print("plain QTableView", plainFigures);
    }
    const double firstRatio = editorFigures.firstPaintMs / plainFigures.firstPaintMs;
    const double laterRatio = againMs / plainFigures.firstPaintMs;
    std::printf("first paint: editor %.1f ms, plain QTableView %.1f ms (reference), ratio %.2f "
                "(bound %.0f); the process's first window, unmeasured against it: %.1f ms\n",
                editorFigures.firstPaintMs,
                plainFigures.firstPaintMs,
                firstRatio,
                firstOpeningBound,
                warmUpMs);
    std::printf(
        "the editor opened a second time in the process: %.1f ms, ratio %.2f (bound %.0f)\n",
        againMs,
        laterRatio,
        laterOpeningBound);
    const bool held = firstRatio <= firstOpeningBound && laterRatio <= laterOpeningBound;
    std::printf("%s\n", held ? "within bounds" : "OVER A BOUND");
    return held ? 0 : 1;
}
