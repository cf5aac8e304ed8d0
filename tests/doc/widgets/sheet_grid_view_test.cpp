// What a screen reader meets in the sheet's grid: Qt's own table, the cell the keyboard moves to
// named by every event the grid sends.
#include "doc/widgets/sheet_grid_view.h"

#include "doc/models/column_name.h"
#include "doc/widgets/sheet_filter_proxy_model.h"
#include "doc/widgets/sheet_table_model.h"
#include "global/widgets/accessible_item_views.h"
#include "tests/support/accessible_twins.h"
#include "tests/support/user_input.h"

#include <QAccessible>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace pelorin;
using namespace pelorin::doc;

namespace {

std::shared_ptr<SpreadsheetState> filledSheet(int rows)
{
    QList<SpreadsheetColumn> columns{SpreadsheetColumn::rowNumberColumn()};
    for (int j = 0; j < 6; ++j)
        columns.append(SpreadsheetColumn::dataColumn(ColumnName::fromIndex(j)));
    auto sheet = std::make_shared<SpreadsheetState>(columns, std::vector<SpreadsheetRow>{});
    for (int i = 0; i < rows; ++i) {
        sheet->addRow();
        auto &cells = sheet->rows().back().cells;
        for (int j = 1; j <= 6; ++j)
            cells[size_t(j)].setValue(CellValue::fromText(QStringLiteral("r%1c%2").arg(i).arg(j)));
    }
    return sheet;
}

/// The grid over one sheet in a window, as the editor holds it.
struct ShownGrid
{
    QWidget window;
    SheetTableModel sheetModel;
    SheetFilterProxyModel filterModel;
    SheetGridView *grid = nullptr;

    explicit ShownGrid(const std::shared_ptr<SpreadsheetState> &sheet)
    {
        sheetModel.setSheet(sheet);
        filterModel.setSourceModel(&sheetModel);
        auto *layout = new QVBoxLayout(&window);
        grid = new SheetGridView(&window);
        grid->setModels(&sheetModel, &filterModel);
        layout->addWidget(grid);
        window.resize(640, 420);
    }
};

} // namespace

class SheetGridViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { global::AccessibleItemViews::install(); }

    // The kit's interface of the grid and Qt's own of a twin grid read the same: the row
    // numbers' column, the columns' letters, each cell's text, editable, selected.
    void readsAsQtsOwn()
    {
        const auto sheet = filledSheet(40);
        global::AccessibleItemViews::uninstall();
        ShownGrid qts(sheet);
        QVERIFY(QAccessible::queryAccessibleInterface(qts.grid));
        global::AccessibleItemViews::install();
        ShownGrid kits(sheet);
        for (ShownGrid *shown : {&qts, &kits}) {
            shown->window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&shown->window));
            shown->grid->setCurrentIndex(shown->filterModel.index(2, 3));
        }
        const QString difference = testing::firstDifference(kits.grid, qts.grid);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Arrows, Page Down and a click move the current cell; every Focus and Selection event the
    // grid sends names that cell to a reader.
    void eventsNameTheCurrentCell()
    {
        ShownGrid shown(filledSheet(60));
        shown.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        testing::ReaderListening listening;
        testing::HeardEvents heard;
        shown.grid->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(shown.grid->hasFocus());
        shown.grid->setCurrentIndex(shown.filterModel.index(0, 1));
        heard.take(shown.grid);
        const auto checkHeard = [&](const QString &step) {
            const QString misheard = heard.misheardCurrent(shown.grid);
            QVERIFY2(misheard.isEmpty(), qPrintable(step + QStringLiteral(": ") + misheard));
        };
        for (const auto &[key, step] :
             QList<std::pair<int, QString>>{{Qt::Key_Down, QStringLiteral("Down")},
                                            {Qt::Key_Down, QStringLiteral("Down")},
                                            {Qt::Key_Right, QStringLiteral("Right")},
                                            {Qt::Key_PageDown, QStringLiteral("Page Down")},
                                            {Qt::Key_Left, QStringLiteral("Left")}}) {
            testing::tapKey(key);
            checkHeard(step);
        }
        const QModelIndex target = shown.filterModel.index(shown.grid->currentIndex().row(), 4);
        shown.grid->scrollTo(target);
        testing::holdClickOn(shown.grid->viewport(), shown.grid->visualRect(target).center());
        QTRY_COMPARE(shown.grid->currentIndex(), target);
        checkHeard(QStringLiteral("a click"));
    }
};

QTEST_MAIN(SheetGridViewTest)
#include "sheet_grid_view_test.moc"
