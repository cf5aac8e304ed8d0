// One cell typed and committed with Enter in the spreadsheet grid of 1,000 rows x 27 columns
// while a screen reader listens, on two grids in one run: one that an assistive tool has read
// whole (every cell's object alive, as after a tool walked the grid), and one it has not (only
// what the edit's own events make). Commits alternate between the two, 9 on each after a first
// unmeasured one, the tool reading the first grid whole again before each; prints the median
// commit and the slowest key of each.
//
// Bounds: the read grid's median commit at most 2 times the other's, and no key on either
// answered in more than 50 ms.
//
// Run: QT_QPA_PLATFORM=offscreen build/bin/sheet_reader_bench

#include "doc/models/spreadsheet_state.h"
#include "doc/widgets/sheet_filter_proxy_model.h"
#include "doc/widgets/sheet_grid_view.h"
#include "doc/widgets/sheet_table_model.h"
#include "global/widgets/accessible_item_views.h"
#include "tests/support/accessible_twins.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <vector>

using namespace pelorin;
using namespace pelorin::doc;

namespace {

constexpr double ratioBound = 2.0;
constexpr double frameBoundMs = 50.0;
constexpr int commitsEach = 9;

/// A grid over a fresh sheet, shown in a window of its own.
struct Grid
{
    QWidget window;
    SheetTableModel sheetModel;
    SheetFilterProxyModel filterModel;
    SheetGridView *view = nullptr;
    std::vector<double> commitsMs;
    double slowestKeyMs = 0;

    Grid()
    {
        sheetModel.setSheet(std::make_shared<SpreadsheetState>(SpreadsheetState::initial()));
        filterModel.setSourceModel(&sheetModel);
        auto *layout = new QVBoxLayout(&window);
        view = new SheetGridView(&window);
        view->setModels(&sheetModel, &filterModel);
        layout->addWidget(view);
        window.resize(1280, 720);
    }
};

/// The time the key takes to be answered: delivered to the focused widget, and what it posted
/// handled.
double keyMs(int key, const QString &text = {})
{
    QElapsedTimer timer;
    timer.start();
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier, text);
        if (QWidget *focus = QApplication::focusWidget())
            QApplication::sendEvent(focus, &event);
    }
    QApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

/// Types a number into the cell at row and commits it with Enter; the commit's time counts
/// when measured.
void commit(Grid &grid, int row, bool measured = true)
{
    grid.window.activateWindow();
    grid.view->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    grid.view->setCurrentIndex(grid.filterModel.index(row, 3));
    double slowest = 0;
    for (const QChar digit : QString::number(row * 7 + 1))
        slowest = std::max(slowest, keyMs(Qt::Key_0 + digit.digitValue(), digit));
    const double enter = keyMs(Qt::Key_Return);
    slowest = std::max(slowest, enter);
    // The grid goes on editing the cell below; Escape leaves it.
    slowest = std::max(slowest, keyMs(Qt::Key_Escape));
    if (!measured)
        return;
    grid.commitsMs.push_back(enter);
    grid.slowestKeyMs = std::max(grid.slowestKeyMs, slowest);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    global::AccessibleItemViews::install();
    testing::ReaderListening listening;
    Grid read;
    Grid unread;
    for (Grid *grid : {&read, &unread}) {
        grid->window.show();
        QApplication::processEvents();
    }
    // A first edit of each, unmeasured: what any first edit of a process pays (the editor's
    // style, fonts) falls on neither.
    commit(read, 2, false);
    commit(unread, 2, false);
    // Before each commit the tool reads every cell of one grid again, as a reader's "read all"
    // or an inspector does: every cell's object is alive when the edit lands.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(read.view);
    int named = 0;
    double walkMs = 0;
    for (int round = 0; round < commitsEach; ++round) {
        QElapsedTimer walk;
        walk.start();
        named = 0;
        for (int i = 0; i < face->childCount(); ++i) {
            QAccessibleInterface *cell = face->child(i);
            if (cell && !cell->text(QAccessible::Name).isEmpty())
                ++named;
        }
        walkMs = std::max(walkMs, double(walk.nsecsElapsed()) / 1e6);
        commit(read, 10 + round * 3);
        commit(unread, 10 + round * 3);
    }

    QTextStream out(stdout);
    out << "grid: " << read.filterModel.rowCount() << " rows x " << read.filterModel.columnCount()
        << " columns; the reader read " << face->childCount() << " children (" << named
        << " named) before each commit, in " << QString::number(walkMs, 'f', 1) << " ms at most\n";
    const double readMs = median(read.commitsMs);
    const double unreadMs = median(unread.commitsMs);
    out << "commit, every cell's object alive, median ms: " << QString::number(readMs, 'f', 3)
        << ", slowest key ms: " << QString::number(read.slowestKeyMs, 'f', 3) << "\n";
    out << "reference, commit with no cell read, median ms: " << QString::number(unreadMs, 'f', 3)
        << ", slowest key ms: " << QString::number(unread.slowestKeyMs, 'f', 3) << "\n";
    const double ratio = readMs / std::max(unreadMs, 0.001);
    const bool ratioHeld = ratio <= ratioBound;
    const bool framesHeld = std::max(read.slowestKeyMs, unread.slowestKeyMs) <= frameBoundMs;
    out << "ratio read / unread: " << QString::number(ratio, 'f', 2) << " (bound "
        << QString::number(ratioBound, 'f', 1) << ": " << (ratioHeld ? "held" : "MISSED") << ")\n";
    out << "slowest key: " << (framesHeld ? "held" : "MISSED") << " (bound "
        << QString::number(frameBoundMs, 'f', 0) << " ms)\n";
    return ratioHeld && framesHeld ? 0 : 1;
}
