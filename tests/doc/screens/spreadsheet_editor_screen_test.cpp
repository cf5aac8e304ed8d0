/*
 * Drives a SpreadsheetEditorScreen through its controls and methods inside a real, shown AppFrame,
 * then checks the cells, tabs, dialogs, messages and files that result. Qt Test runs init and
 * cleanup around every test and data row, so each starts from a new frame, a new editor and an
 * empty picker. Tests read stored cells by sheet row, but select through the filter model's rows;
 * the two agree only while no filter hides rows. An import takes its file from a slot shared with
 * the fake picker. Effects that arrive later, such as closing sheets or delayed filtering, are
 * awaited with the QTRY macros.
 */
#include "doc/screens/spreadsheet_editor_screen.h"

#include "doc/screens/chart_builder_dialog.h"
#include "doc/screens/color_picker_dialog.h"
#include "doc/screens/comment_dialog.h"
#include "doc/screens/data_validation_dialog.h"
#include "doc/screens/find_replace_dialog.h"
#include "doc/screens/function_selector.h"
#include "doc/screens/rename_sheet_dialog.h"
#include "doc/screens/sheet_manager_dialog.h"
#include "doc/widgets/column_filter_popup.h"
#include "doc/widgets/comment_list_model.h"
#include "doc/widgets/comment_overlay.h"
#include "doc/widgets/formula_bar.h"
#include "doc/widgets/sheet_filter_proxy_model.h"
#include "doc/widgets/sheet_grid_view.h"
#include "doc/widgets/sheet_table_model.h"
#include "doc/widgets/sheet_tabs_bar.h"
#include "doc/widgets/spreadsheet_ribbon.h"
#include "doc/widgets/workbook_tabs_model.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/block_color_picker.h"
#include "global/widgets/bottom_room.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/focus_rules.h"
#include "global/widgets/form_dialog.h"
#include "global/widgets/theme.h"
#include "platform/workbook/xlsx_reader.h"
#include "platform/workbook/xlsx_writer.h"
#include "tests/support/quiet.h"
#include "tests/support/user_input.h"
#include "tests/support/xlsx_packages.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoroTask>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

using namespace pelorin::doc;
using pelorin::global::AppFrame;
using pelorin::global::FormDialog;
using pelorin::platform::XlsxReader;
using pelorin::platform::XlsxWriter;
namespace testing = pelorin::testing;

namespace {

// A workbook the user picks: its name and content.
struct PickedWorkbook
{
    QString name;
    QByteArray content;
};

// Hands out what the test put in next: a file, or none for a cancelled picker.
class FakePicker : public pelorin::global::FilePicker
{
public:
    // The slot is shared, not copied: the editor takes the picker at construction, so this pointer
    // is the test's way to change what the next pick returns.
    explicit FakePicker(std::shared_ptr<std::optional<PickedWorkbook>> next)
        : m_next(std::move(next))
    {}
    // Both parameters are ignored, so these tests check nothing about the parent widget or the
    // pick options. The body awaits nothing and runs to its co_return in one go.
    QCoro::Task<QList<pelorin::global::PickedFile>> pick(QPointer<QWidget>,
                                                         pelorin::global::FilePickOptions) override
    {
        QList<pelorin::global::PickedFile> files;
        // The optional is copied and the slot is left as it was, so a second import gets the same
        // file again until the test replaces or resets it. The size comes from the content, which
        // keeps the two consistent.
        if (const std::optional<PickedWorkbook> next = *m_next)
            files.append(pelorin::global::PickedFile{
                next->name, QString(), next->content.size(), next->content});
        // For an empty slot the list stays empty, which is how a cancelled picker looks to the
        // editor.
        co_return files;
    }

private:
    // The same object as the test's m_nextPick, as long as the test writes through its pointer and
    // does not replace it.
    std::shared_ptr<std::optional<PickedWorkbook>> m_next;
};

// Encodes a small workbook for the import tests. Decoded, it has three sheets, not two, because
// the writer puts its own empty "Sheet1" before the ones added here.
QByteArray twoSheetWorkbook()
{
    XlsxWriter writer;
    const int data = writer.sheet(QStringLiteral("Data"));
    // The heading is an ordinary row: after an import "Data" has 2 rows, with "pens" at row 1. Its
    // 3 columns become 4 in the editor, which puts the row-number column in front.
    writer.appendRow(data, {QStringLiteral("name"), QStringLiteral("qty"), QStringLiteral("x")});
    writer.appendRow(data, {QStringLiteral("pens"), QStringLiteral("4"), QString()});
    const int notes = writer.sheet(QStringLiteral("Notes"));
    writer.appendRow(notes, {QStringLiteral("remember")});
    QByteArray bytes = writer.encode();
    return bytes;
}

} // namespace

// Qt Test runs the private slots as tests and pairs a test with the slot of the same name ending
// in _data. The helpers stand in the plain private section so that they are not run as tests.
class SpreadsheetEditorScreenTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AppFrame> m_frame;
    // Borrowed for the length of one test: cleanup clears it together with the frame and never
    // deletes it on its own.
    SpreadsheetEditorScreen *m_editor = nullptr;
    // Write through this pointer during a test. Assigning a new one after init would leave the
    // picker reading the old slot.
    std::shared_ptr<std::optional<PickedWorkbook>> m_nextPick;

    // The row counts the rows the filter lets through. Column 0 holds the row numbers, so data
    // starts at column 1, which is column A.
    QModelIndex viewIndex(int row, int column) const
    {
        return m_editor->filterModel()->index(row, column);
    }
    void select(int row, int column) { m_editor->grid()->setCurrentIndex(viewIndex(row, column)); }
    // Reads the sheet behind the model, so the row is the stored one whatever the filter shows. It
    // returns a reference into that sheet: fetch it again after an edit or a tab switch. Nothing
    // here checks the indexes, so both must exist.
    const CellValue &valueAt(int row, int column) const
    {
        return m_editor->sheetModel()->sheet()->rows()[size_t(row)].cells[size_t(column)].value();
    }
    // Writes through the model with the default edit role, so no cell editor opens and the current
    // cell stays put. The result of setData is dropped; a test that expects a refusal has to call
    // setData itself.
    void typeInto(int row, int column, const QString &text)
    {
        m_editor->sheetModel()->setData(m_editor->sheetModel()->index(row, column), text);
    }
    // Applies to the grid's current cell, so a test selects one first. The click goes to the
    // button because Enter in the field applies nothing.
    void apply(const QString &formula)
    {
        m_editor->formulaBar()->field()->setText(formula);
        QTest::mouseClick(m_editor->formulaBar()->applyButton(), Qt::LeftButton);
    }
    // The open one: a closed dialog lingers until its deferred deletion.
    template <typename Dialog>
    Dialog *openDialog() const
    {
        // The search goes through the whole tree below the frame and also matches derived types,
        // so asking for FormDialog finds any visible dialog built on it. The result is null when
        // none is visible, which some tests use to see that a dialog has closed.
        const QList<Dialog *> dialogs = m_frame->findChildren<Dialog *>();
        for (Dialog *dialog : dialogs) {
            if (dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }
    void pressRibbon(const QString &tab, const QString &label)
    {
        // A failed check here returns from this helper only and the calling test runs on, though
        // it is recorded as failed.
        QToolButton *button = m_editor->ribbon()->button(tab, label);
        QVERIFY2(button, qPrintable(label));
        // click() needs an enabled button, not a visible one, so a label on a ribbon tab that is
        // not open can be pressed without switching to that tab.
        button->click();
    }

private Q_SLOTS:
    // Keys reach the controls as in the program, whose theme makes Enter press a focused button.
    void initTestCase()
    {
        // Runs once, before the first init. The theme belongs to the application, so it holds for
        // every frame the tests build later.
        pelorin::global::Theme::apply(qobject_cast<QApplication *>(QCoreApplication::instance()));
    }

    // Runs before each test and again before each data row. If a check in here fails, Qt Test
    // skips the test itself.
    void init()
    {
        // Must come before the editor is built, since the picker made below keeps this very
        // pointer.
        m_nextPick = std::make_shared<std::optional<PickedWorkbook>>();
        m_frame = std::make_unique<AppFrame>();
        m_editor = new SpreadsheetEditorScreen(nullptr, std::make_unique<FakePicker>(m_nextPick));
        m_frame->setContent(m_editor);
        // The wide size that the ribbon tests name again as 1280; tests for other widths resize
        // the frame themselves.
        m_frame->resize(1280, 720);
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        m_frame->activateWindow();
        // An exposed window need not be the active one. QApplication::focusWidget() and
        // focus-driven behaviour depend on activation, so the tests about keys and focus would be
        // unreliable without this wait.
        QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
    }

    void cleanup()
    {
        m_frame.reset();
        // The editor goes with the frame, so the pointer is cleared to keep it from dangling until
        // the next init.
        m_editor = nullptr;
    }

    // Fixes the starting state that other tests take for granted: one sheet of 1000 rows, no
    // current cell, no messages of comments, and the ribbon open on its first tab.
    void freshEditor()
    {
        QCOMPARE(m_editor->tabs()->rowCount(), 1);
        QCOMPARE(m_editor->tabs()->currentTab().name(), QStringLiteral("Sheet1"));
        // The row-number column plus 26 data columns, so the last data column has index 26.
        QCOMPARE(m_editor->filterModel()->columnCount(), 27);
        QCOMPARE(m_editor->filterModel()->rowCount(), 1000);
        QCOMPARE(m_editor->filterModel()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("#"));
        QCOMPARE(m_editor->footerTitle()->text(), QStringLiteral("Pelorin Sheet - Sheet1"));
        QCOMPARE(m_editor->rowCountLabel()->text(), QStringLiteral("Rows: 1000"));
        QVERIFY(m_editor->isRibbonShown());
        QVERIFY(m_editor->ribbon()->isVisible());
        QCOMPARE(m_editor->ribbonToggle()->toolTip(), QStringLiteral("Hide Ribbon"));
        QVERIFY(!m_editor->isDarkMode());
        QVERIFY(!m_editor->isLoading());
        QVERIFY(m_editor->importedFileName().isEmpty());
        QVERIFY(m_editor->findText().isEmpty());
        QVERIFY(!m_editor->isCaseSensitive());
        QVERIFY(m_editor->commentOverlay()->isVisible());
        QVERIFY(m_editor->commentOverlay()->emptyLabel()->isVisible());
        QCOMPARE(m_editor->commentOverlay()->emptyLabel()->text(), QStringLiteral("No comments"));
        // With no current cell there is nothing for a formula to go to; applyRefusals relies on
        // this in its "noCurrentCell" row.
        QVERIFY(!m_editor->grid()->currentIndex().isValid());
        QLineEdit *field = m_editor->formulaBar()->field();
        QVERIFY(field->isEnabled());
        QCOMPARE(field->placeholderText(), QStringLiteral("Enter formula (e.g., =SUM(A1:A10))"));
        QCOMPARE(m_editor->formulaBar()->insertFunctionButton()->toolTip(),
                 QStringLiteral("Insert Function"));
        QCOMPARE(m_editor->formulaBar()->applyButton()->toolTip(), QStringLiteral("Apply Formula"));
        QCOMPARE(m_editor->importButton()->text(), QStringLiteral("Import Excel"));
        QCOMPARE(m_editor->exportButton()->text(), QStringLiteral("Export Excel"));
        QCOMPARE(m_editor->saveToCloudButton()->text(), QStringLiteral("Save to Cloud"));
        QCOMPARE(m_editor->tabsBar()->addButton()->toolTip(), QStringLiteral("Add New Sheet"));
        QCOMPARE(m_editor->addRowButton()->toolTip(), QStringLiteral("Add Row"));
        // Both the names and their order matter: other tests press buttons by tab name, and
        // sheetManagerOpenedByClickOrKey expects "Insert" at index 1.
        QStringList ribbonTabs;
        for (int i = 0; i < m_editor->ribbon()->tabBar()->count(); ++i)
            ribbonTabs.append(m_editor->ribbon()->tabBar()->tabText(i));
        QCOMPARE(ribbonTabs,
                 QStringList({QStringLiteral("Home"),
                              QStringLiteral("Insert"),
                              QStringLiteral("Formulas"),
                              QStringLiteral("Data"),
                              QStringLiteral("View")}));
        QCOMPARE(m_editor->ribbon()->tabBar()->currentIndex(), 0);
        QVERIFY(m_editor->validations().isEmpty());
    }

    // Every ribbon tab draws its buttons one way, each an icon over its whole label, at both
    // window sizes; a row wider than the ribbon scrolls instead of dropping some labels.
    void ribbonTabsShowEveryLabel_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1280") << 1280;
        QTest::newRow("800") << 800;
    }

    void ribbonTabsShowEveryLabel()
    {
        QFETCH(int, width);
        // Width 1280 goes with height 720, as init sets it, and 800 goes with 600. The width is
        // then awaited, because a window system may apply a resize later.
        m_frame->resize(width, width == 1280 ? 720 : 600);
        QTRY_COMPARE(m_frame->width(), width);
        SpreadsheetRibbon *ribbon = m_editor->ribbon();
        QTabBar *tabs = ribbon->tabBar();
        for (int tab = 0; tab < tabs->count(); ++tab) {
            // A real click in the middle of the tab, so the switch takes the same path as a
            // user's. The tab bar and the layout are walked with one index, so their orders must
            // agree.
            testing::clickOn(tabs, tabs->tabRect(tab).center());
            QTRY_COMPARE(tabs->currentIndex(), tab);
            for (const auto &group : SpreadsheetRibbon::layout().at(tab).groups) {
                for (const auto &[label, icon] : group.buttons) {
                    QToolButton *button = ribbon->button(tabs->tabText(tab), label);
                    QVERIFY2(button, qPrintable(label));
                    QTRY_VERIFY2(button->isVisible(), qPrintable(label));
                    QVERIFY2(button->toolButtonStyle() == Qt::ToolButtonTextUnderIcon,
                             qPrintable(tabs->tabText(tab) + QLatin1Char('/') + label));
                    // A button narrower than its size hint would have to cut its label or icon, so
                    // this is the check that the whole label fits.
                    QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(label));
                }
            }
        }
    }

    void applyFormulaResults_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("shown");
        // Arithmetic results print as real numbers even when whole: 1+2 shows "3.0" and 2*3 shows
        // "6.0", while the SUM row below expects "0".
        QTest::newRow("wholeSumIsReal") << QStringLiteral("=1+2") << QStringLiteral("3.0");
        QTest::newRow("quotient") << QStringLiteral("=7/2") << QStringLiteral("3.5");
        QTest::newRow("divisionByZero") << QStringLiteral("=1/0") << QStringLiteral("Infinity");
        // A formula that starts with a minus sign does not evaluate. The error text is stored as
        // the formula's result, so the cell still changes and still counts as a formula.
        QTest::newRow("failureIsResult") << QStringLiteral("=-5") << QStringLiteral("#ERROR");
        QTest::newRow("plainTextKept") << QStringLiteral("hello") << QStringLiteral("hello");
        // A formula that cannot be evaluated this way comes back as its own text without the
        // leading "=".
        QTest::newRow("unknownFunction")
            << QStringLiteral("=AVERAGE(A1:A3)") << QStringLiteral("AVERAGE(A1:A3)");
        QTest::newRow("sumOfNothing") << QStringLiteral("=SUM(B1:B3)") << QStringLiteral("0");
        // The sheet ends at row 1000, so A1001 names no cell; it reads as empty text and not as an
        // error.
        QTest::newRow("missingCellIsEmpty") << QStringLiteral("=A1001") << QString();
        QTest::newRow("trimmedBeforeEvaluation")
            << QStringLiteral("  =2*3  ") << QStringLiteral("6.0");
    }

    void applyFormulaResults()
    {
        QFETCH(QString, formula);
        QFETCH(QString, shown);
        // Row 5 of column C. No formula in the table refers to this cell, so none reads its own
        // result.
        select(4, 3);
        apply(formula);
        const CellValue &value = valueAt(4, 3);
        // The kind is Formula in every row, even for the plain text "hello": it is the apply
        // button that makes a cell a formula, not the "=" sign.
        QCOMPARE(value.kind(), CellValue::Kind::Formula);
        QCOMPARE(value.cellText(), shown);
        // Read through the view index, as the grid does, so this also covers the path through the
        // filter model.
        const auto appearance =
            viewIndex(4, 3).data(SheetTableModel::AppearanceRole).value<CellAppearance>();
        QVERIFY(appearance.bold);
        QCOMPARE(appearance.color, QColor::fromRgba(0xFF1976D2u));
        // The field keeps the formula; Enter applies nothing.
        QCOMPARE(m_editor->formulaBar()->field()->text(), formula);
    }

    // The three ways an apply is turned down. Where hasCell is false no cell is selected, so the
    // column of that row is not used.
    void applyRefusals_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("formula");
        QTest::addColumn<bool>("hasCell");
        QTest::newRow("noCurrentCell") << 1 << QStringLiteral("=1+2") << false;
        QTest::newRow("rowNumberColumn") << 0 << QStringLiteral("=1+2") << true;
        QTest::newRow("blankText") << 1 << QStringLiteral("   ") << true;
    }

    void applyRefusals()
    {
        QFETCH(int, column);
        QFETCH(QString, formula);
        QFETCH(bool, hasCell);
        // Set up before the apply, so a write that put back an equal value but still signalled
        // would be caught too.
        QSignalSpy changes(m_editor->sheetModel(), &SheetTableModel::cellValueChanged);
        if (hasCell)
            select(2, column);
        apply(formula);
        QCOMPARE(changes.count(), 0);
        // Row index 2 shows the number 3. The "rowNumberColumn" case aims at exactly this cell,
        // which must keep its whole number.
        QCOMPARE(valueAt(2, 0).kind(), CellValue::Kind::Whole);
        QCOMPARE(valueAt(2, 0).asWhole(), 3);
        QCOMPARE(valueAt(2, 1).kind(), CellValue::Kind::Text);
        QVERIFY(m_editor->frameGeometry().isValid());
        // A refusal is silent: the user gets no message.
        QVERIFY(m_frame->currentMessage().isEmpty());
    }

    // Applying and typing treat equal text differently. Applying "3.0" over the typed "3.0" still
    // changes the kind from Text to Formula, whereas typing "2.0" over the result "2.0" leaves the
    // cell as it is.
    void applyReplacesSameText()
    {
        select(0, 1);
        typeInto(0, 1, QStringLiteral("3.0"));
        QCOMPARE(valueAt(0, 1).kind(), CellValue::Kind::Text);
        apply(QStringLiteral("3.0"));
        QCOMPARE(valueAt(0, 1).kind(), CellValue::Kind::Formula);
        apply(QStringLiteral("=1+1"));
        QCOMPARE(valueAt(0, 1).cellText(), QStringLiteral("2.0"));
        // A typed edit of the same text keeps the formula marking.
        typeInto(0, 1, QStringLiteral("2.0"));
        QCOMPARE(valueAt(0, 1).kind(), CellValue::Kind::Formula);
    }

    void enterInFormulaFieldAppliesNothing()
    {
        select(0, 1);
        m_editor->formulaBar()->field()->setFocus();
        m_editor->formulaBar()->field()->setText(QStringLiteral("=1+2"));
        // The key goes straight to the field, so it arrives there whatever else might hold the
        // focus.
        QTest::keyClick(m_editor->formulaBar()->field(), Qt::Key_Return);
        QCOMPARE(valueAt(0, 1).kind(), CellValue::Kind::Text);
    }

    void formulaFieldFollowsCurrentCellWhileFocused()
    {
        // Stored before the cell is selected, so the text is in the model when the selection
        // changes.
        typeInto(1, 2, QStringLiteral("seven"));
        select(1, 2);
        QLineEdit *field = m_editor->formulaBar()->field();
        field->setText(QStringLiteral("stale"));
        // The focus has to leave the field and come back: it is on getting the focus that the
        // field drops "stale" and loads the current cell's text.
        m_editor->grid()->setFocus();
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QCOMPARE(field->text(), QStringLiteral("seven"));
        field->setText(QStringLiteral("=2+2"));
        // With the focus in the field, applying replaces the formula by the cell's result, "=2+2"
        // becoming "4.0". In applyFormulaResults, which does not focus the field, the formula
        // stays.
        m_editor->_applyFormula();
        QCOMPARE(field->text(), QStringLiteral("4.0"));
    }

    // Return has two jobs here: on the grid it opens an editor on the current cell, and in the
    // editor it stores the text, moves one row down and opens the next editor.
    void gridEditing()
    {
        select(0, 1);
        m_editor->grid()->setFocus();
        QTest::keyClick(m_editor->grid(), Qt::Key_Return);
        auto *editor = m_editor->grid()->findChild<QLineEdit *>();
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("typed"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(valueAt(0, 1).cellText(), QStringLiteral("typed"));
        QTRY_COMPARE(m_editor->grid()->currentIndex(), viewIndex(1, 1));
        // The cell below is being edited.
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        // A cell editor is a child of the grid's viewport. This tells it apart from other line
        // edits, such as the formula field.
        QCOMPARE(QApplication::focusWidget()->parentWidget(), m_editor->grid()->viewport());
        // The row-number column refuses edits.
        QVERIFY(!m_editor->sheetModel()->setData(m_editor->sheetModel()->index(0, 0),
                                                 QStringLiteral("x")));
        QVERIFY(!m_editor->sheetModel()->changeCellValue(m_editor->sheetModel()->index(0, 0),
                                                         CellValue::fromText({})));
    }

    // A click or a double click held as a hand holds it on the lowest whole row, where the
    // ribbon toggle's band lies over the grid, lands on the cell pressed: the grid stays where it
    // was, and a double click edits that cell, the typed text landing there.
    void heldClicksInTheBottomBandLandOnTheirCell_data()
    {
        QTest::addColumn<bool>("twice");
        QTest::newRow("click") << false;
        QTest::newRow("doubleClick") << true;
    }

    void heldClicksInTheBottomBandLandOnTheirCell()
    {
        QFETCH(bool, twice);
        SheetGridView *grid = m_editor->grid();
        QWidget *viewport = grid->viewport();
        // The room at the bottom is the strip the toggle's band covers, so this is the y position
        // where that strip begins.
        const int band = viewport->height() - pelorin::global::BottomRoom::of(grid);
        QVERIFY(band < viewport->height());
        int row = -1;
        // Finds the lowest row that lies wholly in the viewport and reaches into the band. With a
        // height of 400, room of 50 and rows 30 high, the band starts at 350: rows 11 and 12 end
        // at 359 and 389 and qualify, row 13 ends at 419 and stops the loop, so row is 12.
        for (int r = 0; r < m_editor->filterModel()->rowCount(); ++r) {
            const QRect cell = grid->visualRect(viewIndex(r, 1));
            if (cell.bottom() >= viewport->height())
                break;
            if (cell.bottom() >= band)
                row = r;
        }
        QVERIFY(row >= 0);
        const QPoint at = grid->visualRect(viewIndex(row, 1)).center();
        // Makes sure that the point pressed belongs to the grid and is not covered by another
        // widget, as the clicks below are sent to the viewport directly.
        QCOMPARE(pelorin::testing::widgetAt(m_frame.get(), viewport->mapTo(m_frame.get(), at)),
                 viewport);
        // Kept to show that making a cell current this close to the edge does not scroll the grid
        // under the held button.
        const int scrolled = grid->verticalScrollBar()->value();
        if (twice)
            pelorin::testing::holdDoubleClickOn(viewport, at);
        else
            pelorin::testing::holdClickOn(viewport, at);
        QCOMPARE(grid->verticalScrollBar()->value(), scrolled);
        QCOMPARE(grid->currentIndex(), viewIndex(row, 1));
        if (!twice)
            return;
        // The typed keys below name no target, so the editor must hold the focus before they are
        // sent.
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(editor->parentWidget(), viewport);
        pelorin::testing::typeText(QStringLiteral("held"));
        pelorin::testing::tapKey(Qt::Key_Return);
        QTRY_COMPARE(valueAt(row, 1).cellText(), QStringLiteral("held"));
    }

    // Covers the wait before a filter takes effect, its disregard of case, and that a filter does
    // not carry over to a new tab.
    void columnFilterAppliesAfterTheDelay()
    {
        typeInto(4, 2, QStringLiteral("apple"));
        typeInto(8, 2, QStringLiteral("Pineapple"));
        m_editor->grid()->openColumnFilter(2);
        auto *popup = m_editor->grid()->findChild<ColumnFilterPopup *>();
        QVERIFY(popup);
        QCOMPARE(popup->operatorBox()->currentText(), QStringLiteral("Contains"));
        // "APPLE" is contained in both "apple" and "Pineapple" when case is ignored, so two rows
        // should remain.
        QTest::keyClicks(popup->textField(), QStringLiteral("APPLE"));
        // Read straight after typing, when the filter must not have been applied yet; hence a
        // plain compare here and a waiting one on the next line.
        QCOMPARE(m_editor->filterModel()->rowCount(), 1000);
        QTRY_COMPARE(m_editor->filterModel()->rowCount(), 2);
        // Row numbers follow the filtered view.
        QCOMPARE(m_editor->filterModel()->index(1, 2).data().toString(),
                 QStringLiteral("Pineapple"));
        // "Pineapple" only contains the text, so with StartsWith just "apple" is left. Changing
        // the operator refilters without any further typing.
        popup->operatorBox()->setCurrentIndex(
            int(SheetFilterProxyModel::FilterOperator::StartsWith));
        QTRY_COMPARE(m_editor->filterModel()->rowCount(), 1);
        // A new tab starts a new grid state without filters.
        m_editor->_addNewTab();
        QCOMPARE(m_editor->filterModel()->rowCount(), 1000);
    }

    void tabsAddSwitchAndRename()
    {
        select(0, 1);
        // Puts something in Sheet1 that Sheet2 lacks, so the later reads show which sheet the
        // model is on.
        apply(QStringLiteral("=1+2"));
        QTest::mouseClick(m_editor->tabsBar()->addButton(), Qt::LeftButton);
        QCOMPARE(m_editor->tabs()->rowCount(), 2);
        QCOMPARE(m_editor->tabs()->currentTab().name(), QStringLiteral("Sheet2"));
        QCOMPARE(m_editor->footerTitle()->text(), QStringLiteral("Pelorin Sheet - Sheet2"));
        // Adding a tab also switches to it: the same position now reads the new, empty sheet, and
        // the current cell is gone.
        QCOMPARE(valueAt(0, 1).cellText(), QString());
        QVERIFY(!m_editor->grid()->currentIndex().isValid());

        QListView *list = m_editor->tabsBar()->tabList();
        const QRect first = list->visualRect(m_editor->tabs()->index(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
        QTRY_COMPARE(m_editor->tabs()->currentIndex(), 0);
        // The result is back after the switch, so each tab keeps its own cells.
        QCOMPARE(valueAt(0, 1).cellText(), QStringLiteral("3.0"));

        // A double click on a tab that is not current renames it and switches nothing.
        const QRect second = list->visualRect(m_editor->tabs()->index(1));
        // A real double click: press, release, then the double-click press.
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
        auto *dialog = openDialog<RenameSheetDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Rename Sheet"));
        QCOMPARE(dialog->field()->text(), QStringLiteral("Sheet2"));
        dialog->field()->setText(QStringLiteral("Budget"));
        dialog->button(QStringLiteral("Rename"))->click();
        QCOMPARE(m_editor->tabs()->tabs()[1].name(), QStringLiteral("Budget"));
        // Lets work that is still pending run first. A tab switch left over from the single click
        // would otherwise happen after the check and go unseen.
        QVERIFY(pelorin::testing::waitUntilQuiet());
        QCOMPARE(m_editor->tabs()->currentIndex(), 0);

        // An empty name keeps the old one.
        m_editor->_showRenameDialog(1);
        dialog = openDialog<RenameSheetDialog>();
        QVERIFY(dialog);
        dialog->field()->clear();
        dialog->button(QStringLiteral("Rename"))->click();
        QCOMPARE(m_editor->tabs()->tabs()[1].name(), QStringLiteral("Budget"));
    }

    // The rows say which tab is current after a deletion, by name, because indexes shift when an
    // earlier tab goes.
    void sheetManagerDeleteRule_data()
    {
        QTest::addColumn<int>("tabCount");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QString>("currentAfter");
        // Sheet2 is current and deleted, so its left neighbour takes over. The first tab has no
        // left neighbour, and in the next row Sheet2 moves up to index 0 instead.
        QTest::newRow("currentNotFirst") << 3 << 1 << 1 << QStringLiteral("Sheet1");
        QTest::newRow("firstWhileCurrent") << 3 << 0 << 0 << QStringLiteral("Sheet2");
        // Sheet3 stays current although its index drops from 2 to 1.
        QTest::newRow("beforeCurrent") << 3 << 2 << 0 << QStringLiteral("Sheet3");
        QTest::newRow("afterCurrent") << 3 << 0 << 2 << QStringLiteral("Sheet1");
        QTest::newRow("lastTabStays") << 1 << 0 << 0 << QStringLiteral("Sheet1");
    }

    void sheetManagerDeleteRule()
    {
        QFETCH(int, tabCount);
        QFETCH(int, current);
        QFETCH(int, deleted);
        QFETCH(QString, currentAfter);
        // Starts at 1 because a new editor already has one tab; a tabCount of 3 adds two.
        for (int i = 1; i < tabCount; ++i)
            m_editor->_addNewTab();
        // Needed because every added tab becomes the current one.
        m_editor->_switchTab(current);
        m_editor->_deleteTab(deleted);
        // Three tabs become two, but a single tab is kept, hence the lower bound of 1.
        QCOMPARE(m_editor->tabs()->rowCount(), std::max(1, tabCount - 1));
        QCOMPARE(m_editor->tabs()->currentTab().name(), currentAfter);
        // Compares the sheet objects themselves. A right tab name over a grid that still shows the
        // deleted sheet would fail here.
        QCOMPARE(m_editor->sheetModel()->sheet(), m_editor->tabs()->currentTab().state());
    }

    void sheetManagerSheet()
    {
        m_editor->_addNewTab();
        QToolButton *arrow = m_editor->tabsBar()->managerButton();
        arrow->click();
        auto *manager = openDialog<SheetManagerDialog>();
        QVERIFY(manager);
        QTRY_VERIFY(manager->isVisible());
        QListView *list = manager->list();
        QCOMPARE(list->model()->rowCount(), 2);
        // An empty rectangle means that the entry has no delete button, so this has to hold before
        // the button is clicked.
        QVERIFY(!manager->deleteButtonRect(0).isEmpty());
        // Deleting Sheet1 leaves one entry without a delete button; the sheet stays open.
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, manager->deleteButtonRect(0).center());
        // The editor's tabs change at once, with no confirmation in between.
        QCOMPARE(m_editor->tabs()->rowCount(), 1);
        QVERIFY(manager->deleteButtonRect(0).isEmpty());
        QVERIFY(manager->isVisible());
        // "+" after deleting Sheet1 from Sheet1, Sheet2 makes a second Sheet2.
        m_editor->_addNewTab();
        // The new name follows the number of tabs, not the names in use: one tab is left, so the
        // next is number 2. Names can therefore repeat, and code must not treat them as unique.
        QCOMPARE(m_editor->tabs()->tabs()[1].name(), QStringLiteral("Sheet2"));
        // Renaming from the manager keeps it open; tapping an entry switches and closes it.
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, manager->editButtonRect(0).center());
        auto *rename = openDialog<RenameSheetDialog>();
        QVERIFY(rename);
        rename->field()->setText(QStringLiteral("Plan"));
        rename->button(QStringLiteral("Rename"))->click();
        QCOMPARE(m_editor->tabs()->tabs()[0].name(), QStringLiteral("Plan"));
        // A guarded pointer turns null once the sheet is destroyed, which lets the end of the test
        // wait for the closing.
        QPointer<pelorin::global::BottomSheet> sheet = pelorin::global::BottomSheet::of(manager);
        QVERIFY(sheet);
        // The point lies inside the first entry but away from its edit and delete buttons, so the
        // click counts as choosing the entry. The second tab was current, as it was just added.
        QTest::mouseClick(list->viewport(),
                          Qt::LeftButton,
                          {},
                          list->visualRect(list->model()->index(0, 0)).topLeft() + QPoint(80, 10));
        QCOMPARE(m_editor->tabs()->currentIndex(), 0);
        QTRY_VERIFY(!sheet);
    }

    // Opened while the ribbon's tab has the focus, the manager takes it: its entries are reached
    // from the keyboard at once, Tab stays inside the sheet, and Enter switches to an entry.
    void sheetManagerTakesTheKeyboard()
    {
        m_editor->_addNewTab();
        auto *ribbonTabs = m_editor->ribbon()->findChild<QTabBar *>();
        QVERIFY(ribbonTabs);
        // Puts the focus on a control outside the sheet first, so the manager has to take it and
        // cannot pass by already having it.
        ribbonTabs->setFocus(Qt::TabFocusReason);
        testing::clickOn(m_editor->tabsBar()->managerButton());
        auto *manager = openDialog<SheetManagerDialog>();
        QVERIFY(manager);
        QPointer<pelorin::global::BottomSheet> sheet = pelorin::global::BottomSheet::of(manager);
        QTRY_COMPARE(QApplication::focusWidget(), manager->list());
        // Four presses give the focus several chances to get out. It has to be inside the sheet
        // after each of them, not merely at the end.
        for (int press = 0; press < 4; ++press) {
            testing::tapKey(Qt::Key_Tab);
            QVERIFY(sheet->isAncestorOf(QApplication::focusWidget()));
        }
        // Tab may have moved the focus to another control of the sheet, so it goes back to the
        // list before Down and Enter are sent.
        manager->list()->setFocus(Qt::TabFocusReason);
        testing::tapKey(Qt::Key_Down);
        testing::tapKey(Qt::Key_Return);
        QCOMPARE(m_editor->tabs()->currentIndex(), 1);
        QTRY_VERIFY(!sheet);
    }

    // After a click on the ribbon's "Insert" tab, the manager opened by a click on its button
    // (or by Space on it) takes the keyboard: its first sheet current, Tab kept inside, and
    // Escape gives the focus back to the button.
    void sheetManagerOpenedByClickOrKey_data()
    {
        QTest::addColumn<bool>("byClick");
        QTest::newRow("click") << true;
        QTest::newRow("Space") << false;
    }

    void sheetManagerOpenedByClickOrKey()
    {
        QFETCH(bool, byClick);
        m_editor->_addNewTab();
        auto *ribbonTabs = m_editor->ribbon()->findChild<QTabBar *>();
        QVERIFY(ribbonTabs);
        // Index 1 is "Insert", which the next line confirms. A click, unlike setFocus, gives the
        // focus the way a mouse user would leave it.
        testing::clickOn(ribbonTabs, ribbonTabs->tabRect(1).center());
        QCOMPARE(ribbonTabs->tabText(ribbonTabs->currentIndex()), QStringLiteral("Insert"));
        QToolButton *opener = m_editor->tabsBar()->managerButton();
        if (byClick) {
            testing::clickOn(opener);
        } else {
            // Space presses whatever has the focus, so the button must hold it first.
            opener->setFocus(Qt::TabFocusReason);
            testing::tapKey(Qt::Key_Space);
        }
        auto *manager = openDialog<SheetManagerDialog>();
        QVERIFY(manager);
        QPointer<pelorin::global::BottomSheet> sheet = pelorin::global::BottomSheet::of(manager);
        QTRY_COMPARE(QApplication::focusWidget(), manager->list());
        // The list starts at its first entry even though the second sheet, added above, is the
        // editor's current one.
        QCOMPARE(manager->list()->currentIndex().row(), 0);
        for (int press = 0; press < 4; ++press) {
            testing::tapKey(Qt::Key_Tab);
            QVERIFY(sheet->isAncestorOf(QApplication::focusWidget()));
        }
        testing::tapKey(Qt::Key_Escape);
        // Where the focus went is read only after the sheet is destroyed, since it is still moving
        // while the sheet closes.
        QTRY_VERIFY(!sheet);
        QWidget *focused = QApplication::focusWidget();
        // The failure text names the widget that has the focus instead and copes with there being
        // none.
        QVERIFY2(focused == opener,
                 qPrintable(QStringLiteral("the focus is on %1 \"%2\"")
                                .arg(focused ? focused->metaObject()->className() : "nothing",
                                     focused ? focused->accessibleName() : QString())));
    }

    void copyAndPaste()
    {
        select(0, 1);
        apply(QStringLiteral("=1+2"));
        pressRibbon(QStringLiteral("Home"), QStringLiteral("Copy"));
        // The shown result is copied, not the formula "=1+2".
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("3.0"));
        QCOMPARE(m_frame->currentMessage(), QStringLiteral("Copied to clipboard"));
        select(1, 1);
        // Makes the target a formatted cell first. The paste below then has to turn it into plain
        // text, which shows that pasting replaces the formatting as well.
        m_editor->_applyBoldFormatting();
        pressRibbon(QStringLiteral("Home"), QStringLiteral("Paste"));
        QCOMPARE(valueAt(1, 1).kind(), CellValue::Kind::Text);
        QCOMPARE(valueAt(1, 1).cellText(), QStringLiteral("3.0"));
        // Data without text pastes none.
        auto *data = new QMimeData;
        // A format that is not text, so the clipboard holds data but has no text to offer. The
        // clipboard takes ownership of the object, so it is not deleted here.
        data->setData(QStringLiteral("application/x-test"), "x");
        QApplication::clipboard()->setMimeData(data);
        m_editor->_pasteCells();
        // Such a paste does change the cell: the earlier "3.0" is gone and no value is left.
        QVERIFY(valueAt(1, 1).isNone());
        // Into the row-number column nothing goes.
        QApplication::clipboard()->setText(QStringLiteral("9"));
        select(1, 0);
        m_editor->_pasteCells();
        // Row index 1 keeps its number 2 and does not become 9.
        QCOMPARE(valueAt(1, 0).asWhole(), 2);
    }

    // Each format button changes one property and carries over the others, so a cell can gather
    // bold, italic and a colour in any order.
    void formattingTogglesKeepEachOther()
    {
        typeInto(0, 1, QStringLiteral("x"));
        select(0, 1);
        pressRibbon(QStringLiteral("Home"), QStringLiteral("Bold"));
        // The first format button turns the plain text cell into a formatted one, with black text
        // and no italics. The text itself stays "x".
        QCOMPARE(valueAt(0, 1).kind(), CellValue::Kind::Formatted);
        QVERIFY(valueAt(0, 1).asFormatted().bold());
        QVERIFY(!valueAt(0, 1).asFormatted().italic());
        QCOMPARE(valueAt(0, 1).asFormatted().textColor(), QColor(Qt::black));
        pressRibbon(QStringLiteral("Home"), QStringLiteral("Italic"));
        QVERIFY(valueAt(0, 1).asFormatted().bold());
        QVERIFY(valueAt(0, 1).asFormatted().italic());

        pressRibbon(QStringLiteral("Home"), QStringLiteral("Text Color"));
        auto *picker = openDialog<ColorPickerDialog>();
        QVERIFY(picker);
        // The swatch only marks the choice; the cell changes when Select is pressed.
        picker->picker()->swatchButton(QStringLiteral("Red"))->click();
        picker->button(QStringLiteral("Select"))->click();
        QCOMPARE(valueAt(0, 1).asFormatted().textColor(), QColor::fromRgba(0xFFF44336u));
        QVERIFY(valueAt(0, 1).asFormatted().bold());
        QVERIFY(valueAt(0, 1).asFormatted().italic());
        QCOMPARE(valueAt(0, 1).cellText(), QStringLiteral("x"));

        // The second press takes bold away. Italic and the red must survive, which they would not
        // if the button built the format anew.
        pressRibbon(QStringLiteral("Home"), QStringLiteral("Bold"));
        QVERIFY(!valueAt(0, 1).asFormatted().bold());
        QVERIFY(valueAt(0, 1).asFormatted().italic());
        QCOMPARE(valueAt(0, 1).asFormatted().textColor(), QColor::fromRgba(0xFFF44336u));
        // The same state as the grid sees it, so what is drawn is checked along with what is
        // stored.
        const auto appearance =
            viewIndex(0, 1).data(SheetTableModel::AppearanceRole).value<CellAppearance>();
        QVERIFY(appearance.italic);
        QVERIFY(!appearance.bold);

        // Colour on a plain cell: not bold, not italic; Select without a tap gives blue.
        select(2, 2);
        m_editor->_showColorPicker();
        picker = openDialog<ColorPickerDialog>();
        QVERIFY(picker);
        picker->button(QStringLiteral("Select"))->click();
        QCOMPARE(valueAt(2, 2).asFormatted().textColor(), QColor::fromRgba(0xFF2196F3u));
        QVERIFY(!valueAt(2, 2).asFormatted().bold());
    }

    // An empty message means that the text was found; a miss is reported with the searched text in
    // quotation marks.
    void findText_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<QString>("message");
        // The test's cell is left empty here, so the match comes from the row-number column, where
        // the fifth row holds 5.
        QTest::newRow("rowNumberMatches") << QString() << QStringLiteral("5") << false << QString();
        QTest::newRow("ignoringCase")
            << QStringLiteral("Hello") << QStringLiteral("hELLO") << false << QString();
        QTest::newRow("caseSensitiveMiss") << QStringLiteral("Hello") << QStringLiteral("hello")
                                           << true << QStringLiteral("\"hello\" not found");
        // "Hell" is only part of "Hello", so a search matches inside a cell and need not cover all
        // its text.
        QTest::newRow("caseSensitiveHit")
            << QStringLiteral("Hello") << QStringLiteral("Hell") << true << QString();
        QTest::newRow("nowhere") << QString() << QStringLiteral("Zq") << false
                                 << QStringLiteral("\"Zq\" not found");
    }

    void findText()
    {
        QFETCH(QString, cell);
        QFETCH(QString, query);
        QFETCH(bool, caseSensitive);
        QFETCH(QString, message);
        // An empty text in the data leaves the cell without anything to find, so such rows search
        // only what a new sheet holds.
        typeInto(7, 3, cell);
        pressRibbon(QStringLiteral("Home"), QStringLiteral("Find & Select"));
        auto *dialog = openDialog<FindReplaceDialog>();
        QVERIFY(dialog);
        dialog->findField()->setText(query);
        // A click toggles the box. This works as "switch on" because a new editor starts with case
        // ignored.
        if (caseSensitive)
            dialog->caseSensitiveBox()->click();
        dialog->button(QStringLiteral("Find"))->click();
        QCOMPARE(m_frame->currentMessage(), message);
        QVERIFY(dialog->isVisible());
        // Finding does not move to the match: there is still no current cell, even after a hit.
        QVERIFY(!m_editor->grid()->currentIndex().isValid());
    }

    void findSettingsKeptAcrossOpenings()
    {
        m_editor->_showFindReplaceDialog();
        auto *dialog = openDialog<FindReplaceDialog>();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Find & Replace"));
        QTest::keyClicks(dialog->findField(), QStringLiteral("abc"));
        dialog->caseSensitiveBox()->click();
        dialog->replaceField()->setText(QStringLiteral("zz"));
        // Guards the first dialog. Waiting until it is destroyed makes sure that the dialog
        // examined below is a newly built one.
        QPointer<FindReplaceDialog> closed(dialog);
        dialog->button(QStringLiteral("Close"))->click();
        QTRY_VERIFY(!closed);
        m_editor->_showFindReplaceDialog();
        dialog = openDialog<FindReplaceDialog>();
        QCOMPARE(dialog->findField()->text(), QStringLiteral("abc"));
        QVERIFY(dialog->caseSensitiveBox()->isChecked());
        // The replacement text starts empty again; the search text and the case setting live in
        // the editor and come back.
        QVERIFY(dialog->replaceField()->text().isEmpty());
        QCOMPARE(m_editor->findText(), QStringLiteral("abc"));
        QVERIFY(m_editor->isCaseSensitive());
    }

    void replaceText()
    {
        typeInto(0, 1, QStringLiteral("abcabc"));
        select(0, 1);
        m_editor->_showFindReplaceDialog();
        auto *dialog = openDialog<FindReplaceDialog>();
        // Leaves the replacement field untouched on purpose: an untouched field and one that was
        // emptied look the same but act differently, as the steps below show.
        dialog->findField()->setText(QStringLiteral("abc"));
        // Replace before the field was edited does nothing.
        dialog->button(QStringLiteral("Replace"))->click();
        QCOMPARE(valueAt(0, 1).cellText(), QStringLiteral("abcabc"));
        dialog->replaceField()->setText(QStringLiteral("x"));
        dialog->button(QStringLiteral("Replace"))->click();
        // One press replaces one occurrence: "abcabc" becomes "xabc", and the second "abc" has to
        // wait for the next press.
        QCOMPARE(valueAt(0, 1).cellText(), QStringLiteral("xabc"));
        // An edited, emptied field deletes the first occurrence.
        dialog->replaceField()->clear();
        dialog->button(QStringLiteral("Replace"))->click();
        QCOMPARE(valueAt(0, 1).cellText(), QStringLiteral("x"));
        // Replacing is always case-sensitive.
        typeInto(0, 1, QStringLiteral("ABC"));
        dialog->button(QStringLiteral("Replace"))->click();
        QCOMPARE(valueAt(0, 1).cellText(), QStringLiteral("ABC"));
    }

    void addRow()
    {
        // The current cell sits near the top to show that the new row goes to the end of the sheet
        // and not next to it.
        select(3, 1);
        QTest::mouseClick(m_editor->addRowButton(), Qt::LeftButton);
        QCOMPARE(m_editor->rowCountLabel()->text(), QStringLiteral("Rows: 1001"));
        // The new row has index 1000 and the number 1001. The line below reads its last column, so
        // the row was made at full width.
        QCOMPARE(valueAt(1000, 0).asWhole(), 1001);
        QCOMPARE(valueAt(1000, 26).cellText(), QString());
    }

    void commentsDialogAndPanel()
    {
        select(2, 3);
        pressRibbon(QStringLiteral("Insert"), QStringLiteral("New Comment"));
        auto *dialog = openDialog<CommentDialog>();
        QVERIFY(dialog);
        QVERIFY(dialog->field()->toPlainText().isEmpty());
        // Saving without any text still stores a comment, so an empty text does not mean cancel.
        dialog->button(QStringLiteral("Save"))->click();
        QCOMPARE(m_editor->comments()->rowCount(), 1);
        // The key is made from the position of the cell alone. It names no sheet, which is why the
        // same position on a second tab leads to this comment again.
        QCOMPARE(m_editor->comments()->comments()[0].cellKey(), QStringLiteral("3_2"));
        QCOMPARE(m_editor->comments()->comments()[0].text(), QString());
        // One comment is enough for the panel to swap its "No comments" label for the list.
        QVERIFY(m_editor->commentOverlay()->list()->isVisible());
        QVERIFY(!m_editor->commentOverlay()->emptyLabel()->isVisible());

        // The same position on another tab finds the first comment; a save adds a second.
        QTRY_VERIFY(!openDialog<CommentDialog>());
        m_editor->_addNewTab();
        select(2, 3);
        m_editor->_showCommentDialog();
        dialog = openDialog<CommentDialog>();
        dialog->field()->setPlainText(QStringLiteral("second"));
        dialog->button(QStringLiteral("Save"))->click();
        // Saving always adds here and never edits: the dialog opened on the first comment's text,
        // yet there are two comments afterwards.
        QCOMPARE(m_editor->comments()->rowCount(), 2);
        QTRY_VERIFY(!openDialog<CommentDialog>());
        m_editor->_showCommentDialog();
        dialog = openDialog<CommentDialog>();
        // The first comment for the position is the one shown. Its text is empty, so "second" does
        // not appear.
        QCOMPARE(dialog->field()->toPlainText(), QString());
        // Compares just the start of the line and leaves what follows it unchecked.
        QCOMPARE(m_editor->comments()->index(1).data(CommentListModel::MetaRole).toString().left(6),
                 QStringLiteral("You - "));

        pressRibbon(QStringLiteral("View"), QStringLiteral("Comments"));
        QVERIFY(!m_editor->commentOverlay()->isVisible());
        pressRibbon(QStringLiteral("View"), QStringLiteral("Comments"));
        QVERIFY(m_editor->commentOverlay()->isVisible());
    }

    void dataValidationStoredByCellIdentity()
    {
        select(1, 1);
        pressRibbon(QStringLiteral("Data"), QStringLiteral("Data Validation"));
        auto *dialog = openDialog<DataValidationDialog>();
        QVERIFY(dialog);
        dialog->button(QStringLiteral("Save"))->click();
        // The rule is filed under the cell's own id and not under its row and column, so the id
        // has to be read from the stored cell.
        const quint64 id = m_editor->sheetModel()->sheet()->rows()[1].cells[1].id();
        QCOMPARE(m_editor->validations().size(), 1);
        QVERIFY(m_editor->validations().contains(id));
    }

    void functionPickerAppendsName()
    {
        QTest::mouseClick(m_editor->formulaBar()->insertFunctionButton(), Qt::LeftButton);
        auto *selector = openDialog<FunctionSelector>();
        QVERIFY(selector);
        QPointer<pelorin::global::BottomSheet> sheet = pelorin::global::BottomSheet::of(selector);
        selector->button(QStringLiteral("SUM"))->click();
        // The name goes in with its opening bracket and without a leading "=", even when the field
        // was empty.
        QCOMPARE(m_editor->formulaBar()->field()->text(), QStringLiteral("SUM("));
        QTRY_VERIFY(!sheet);
        m_editor->formulaBar()->field()->setText(QStringLiteral("=A1+"));
        pressRibbon(QStringLiteral("Formulas"), QStringLiteral("Insert Function"));
        selector = openDialog<FunctionSelector>();
        QVERIFY(selector);
        selector->button(QStringLiteral("NOW"))->click();
        // The name goes to the end of what is there, "=A1+" becoming "=A1+NOW(". The ribbon button
        // and the one beside the field lead to the same picker.
        QCOMPARE(m_editor->formulaBar()->field()->text(), QStringLiteral("=A1+NOW("));
    }

    // Tab and Shift+Tab move between cells; Ctrl+Tab, Ctrl+Shift+Tab, F6 and Shift+F6 leave the
    // grid for the controls around it, marking no second cell on the way.
    void gridLeavesOnItsKeys_data()
    {
        QTest::addColumn<QList<int>>("chord");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("leaves"); // 1 forwards, -1 backwards, 0 stays in the grid
        using Keys = QList<int>;
        QTest::newRow("Tab") << Keys{} << int(Qt::Key_Tab) << 0;
        QTest::newRow("Shift+Tab") << Keys{Qt::Key_Shift} << int(Qt::Key_Tab) << 0;
        QTest::newRow("Ctrl+Tab") << Keys{Qt::Key_Control} << int(Qt::Key_Tab) << 1;
        QTest::newRow("Ctrl+Shift+Tab")
            << Keys{Qt::Key_Control, Qt::Key_Shift} << int(Qt::Key_Tab) << -1;
        // The same chord with the other key code: Qt usually reports Shift+Tab as Backtab, so the
        // grid must accept both.
        QTest::newRow("Ctrl+Backtab")
            << Keys{Qt::Key_Control, Qt::Key_Shift} << int(Qt::Key_Backtab) << -1;
        QTest::newRow("F6") << Keys{} << int(Qt::Key_F6) << 1;
        QTest::newRow("Shift+F6") << Keys{Qt::Key_Shift} << int(Qt::Key_F6) << -1;
    }

    void gridLeavesOnItsKeys()
    {
        QFETCH(QList<int>, chord);
        QFETCH(int, key);
        QFETCH(int, leaves);
        SheetGridView *grid = m_editor->grid();
        grid->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(grid->hasFocus());
        QTest::mouseClick(
            grid->viewport(), Qt::LeftButton, {}, grid->visualRect(viewIndex(1, 2)).center());
        QCOMPARE(grid->currentIndex(), viewIndex(1, 2));
        // The stops are taken from the whole frame, so the expected neighbour follows the real Tab
        // order and no widget has to be named here.
        const QList<QWidget *> stops = pelorin::global::FocusRules::tabStops(m_frame.get());
        const qsizetype at = stops.indexOf(grid);
        QVERIFY(at >= 0);
        QList<Qt::Key> modifiers;
        for (int modifier : chord)
            modifiers.append(Qt::Key(modifier));
        // The rows hold at most two modifiers, so the default case stands for exactly two. A row
        // with three would need a case of its own.
        switch (modifiers.size()) {
        case 0:
            testing::tapKey(key);
            break;
        case 1:
            testing::pressChord({modifiers[0]}, key);
            break;
        default:
            testing::pressChord({modifiers[0], modifiers[1]}, key);
            break;
        }
        // Zero means that the key moves within the grid: the focus stays and another cell is
        // current.
        if (leaves == 0) {
            QVERIFY(grid->hasFocus());
            QVERIFY(grid->currentIndex() != viewIndex(1, 2));
            return;
        }
        // Adding the size keeps the left side from going negative, since % in C++ keeps the sign.
        // With 10 stops and the grid at 0, going back gives (0 - 1 + 10) % 10 = 9, the last stop;
        // going on from 9 gives 20 % 10 = 0.
        QWidget *expected = stops.at((at + leaves + stops.size()) % stops.size());
        QWidget *focused = QApplication::focusWidget();
        QVERIFY2(focused == expected,
                 qPrintable(QStringLiteral("focus on %1 \"%2\"")
                                .arg(focused ? focused->metaObject()->className() : "nothing",
                                     focused ? focused->accessibleName() : QString())));
        // The cell the user left stays the only one marked.
        QCOMPARE(grid->currentIndex(), viewIndex(1, 2));
        // A key that moved the cell before leaving could leave a second one selected, so the
        // selection must be exactly this cell.
        QCOMPARE(grid->selectionModel()->selectedIndexes(), QModelIndexList{viewIndex(1, 2)});
    }

    // Shift+Tab on the first cell, or Tab on the last, leaves the grid for the control before
    // or after it instead of wrapping round to the far end of the sheet; an edit open there is
    // kept, and the cell stays current and in view.
    void tabAtTheGridsEndsLeavesIt_data()
    {
        QTest::addColumn<bool>("last");
        QTest::addColumn<bool>("editing");
        QTest::newRow("Shift+Tab on the first cell") << false << false;
        QTest::newRow("Tab on the last cell") << true << false;
        QTest::newRow("Tab editing the last cell") << true << true;
    }

    void tabAtTheGridsEndsLeavesIt()
    {
        QFETCH(bool, last);
        QFETCH(bool, editing);
        SheetGridView *grid = m_editor->grid();
        m_frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
        // Starts in the middle of the grid, so the jump to either end is a real move.
        QTest::mouseClick(
            grid->viewport(), Qt::LeftButton, {}, grid->visualRect(viewIndex(1, 2)).center());
        QTRY_VERIFY(grid->hasFocus());
        testing::pressChord({Qt::Key_Control}, last ? Qt::Key_End : Qt::Key_Home);
        // For a new sheet the last cell is row 999, column 26; the first is the row-number cell at
        // 0, 0.
        const QModelIndex end =
            last ? viewIndex(grid->model()->rowCount() - 1, grid->model()->columnCount() - 1)
                 : viewIndex(0, 0);
        QCOMPARE(grid->currentIndex(), end);
        // Taken after the jump, so it is the scroll position that belongs to this end. Wrapping to
        // the far end would change it.
        const int scrolled = grid->verticalScrollBar()->value();
        const QList<QWidget *> stops = pelorin::global::FocusRules::tabStops(m_frame.get());
        const qsizetype at = stops.indexOf(grid);
        QVERIFY(at >= 0);
        QWidget *expected = stops.at((at + (last ? 1 : -1) + stops.size()) % stops.size());
        if (editing) {
            // F2 opens an editor only on an editable cell, so this makes a failure here easier to
            // tell from one in the keys.
            QVERIFY(grid->model()->flags(end) & Qt::ItemIsEditable);
            testing::tapKey(Qt::Key_F2);
            QTRY_VERIFY(grid->viewport()->isAncestorOf(QApplication::focusWidget()));
            testing::typeText(QStringLiteral("42"));
        }
        // Tab leads on from the last cell and Shift+Tab back from the first, each into the
        // direction where the grid has no cell left.
        if (last)
            testing::tapKey(Qt::Key_Tab);
        else
            testing::pressChord({Qt::Key_Shift}, Qt::Key_Tab);
        QWidget *focused = QApplication::focusWidget();
        QVERIFY2(focused == expected,
                 qPrintable(QStringLiteral("focus on %1 \"%2\"")
                                .arg(focused ? focused->metaObject()->className() : "nothing",
                                     focused ? focused->accessibleName() : QString())));
        QCOMPARE(grid->currentIndex(), end);
        QCOMPARE(grid->verticalScrollBar()->value(), scrolled);
        // No editor is left open on the cell.
        const auto editorOpen = [grid] {
            const QList<QLineEdit *> editors = grid->viewport()->findChildren<QLineEdit *>();
            return std::any_of(editors.cbegin(), editors.cend(), [](QLineEdit *editor) {
                return editor->isVisible();
            });
        };
        QTRY_VERIFY(!editorOpen());
        // Leaving by Tab stores the edit: the typed "42" is in the model and was not thrown away
        // with the editor.
        if (editing)
            QCOMPARE(grid->model()->data(end, Qt::DisplayRole).toString(), QStringLiteral("42"));
        // Back into the grid, the cell the user left is current.
        if (last)
            testing::pressChord({Qt::Key_Shift}, Qt::Key_Tab);
        else
            testing::tapKey(Qt::Key_Tab);
        // The opposite key leads straight back to the grid, which has not fallen back to some
        // other cell in the meantime.
        QCOMPARE(QApplication::focusWidget(), grid);
        QCOMPARE(grid->currentIndex(), end);
    }

    // The chart types cannot be chosen, so they are no Tab stops, but each is named for a screen
    // reader; Tab goes on to the dialog's buttons, and Enter on "Create Chart" presses it.
    void chartDialogFromTheKeyboard()
    {
        pressRibbon(QStringLiteral("Insert"), QStringLiteral("Column Chart"));
        auto *chart = openDialog<FormDialog>();
        QVERIFY(chart);
        const QStringList types = {QStringLiteral("Column"),
                                   QStringLiteral("Line"),
                                   QStringLiteral("Pie"),
                                   QStringLiteral("Area")};
        // Collects the names of the visible parts, so a type that is in the dialog but hidden does
        // not count as named.
        QStringList named;
        const auto parts = chart->findChildren<QWidget *>();
        for (QWidget *part : parts) {
            if (part->isVisible() && types.contains(part->accessibleName()))
                named << part->accessibleName();
        }
        for (const QString &type : types)
            QVERIFY2(named.contains(type), qPrintable(type));
        QPushButton *create = chart->button(QStringLiteral("Create Chart"));
        QVERIFY(create);
        // The dialog may take the focus a little later. Without this wait the first Tab could
        // still move within the editor behind it.
        QTRY_VERIFY(chart->isAncestorOf(QApplication::focusWidget()));
        // The limit of 12 presses ends the loop when the button cannot be reached; the compare
        // after it then fails in place of an endless loop.
        for (int press = 0; press < 12 && QApplication::focusWidget() != create; ++press) {
            testing::tapKey(Qt::Key_Tab);
            QVERIFY(!types.contains(QApplication::focusWidget()->accessibleName()));
        }
        QCOMPARE(QApplication::focusWidget(), create);
        // Return presses the focused button thanks to the theme set in initTestCase.
        testing::tapKey(Qt::Key_Return);
        QCOMPARE(m_frame->currentMessage(), QStringLiteral("Chart created"));
        QTRY_VERIFY(!openDialog<FormDialog>());
    }

    void chartAndPivotConfirm()
    {
        pressRibbon(QStringLiteral("Insert"), QStringLiteral("Line Chart"));
        auto *chart = openDialog<FormDialog>();
        QVERIFY(chart);
        QCOMPARE(chart->titleLabel()->text(), QStringLiteral("Create Chart"));
        QPushButton *create = chart->button(QStringLiteral("Create Chart"));
        QVERIFY(create);
        QTest::mouseClick(create, Qt::LeftButton);
        QCOMPARE(m_frame->currentMessage(), QStringLiteral("Chart created"));
        // The chart dialog has to be gone before the next one opens. Both are found as FormDialog,
        // so the lookup could otherwise return the old one.
        QTRY_VERIFY(!openDialog<FormDialog>());

        pressRibbon(QStringLiteral("Insert"), QStringLiteral("PivotTable"));
        auto *pivot = openDialog<FormDialog>();
        QVERIFY(pivot);
        QCOMPARE(pivot->titleLabel()->text(), QStringLiteral("Create Pivot Table"));
        QPushButton *confirm = pivot->button(QStringLiteral("Create"));
        QVERIFY(confirm);
        QTest::mouseClick(confirm, Qt::LeftButton);
        QCOMPARE(m_frame->currentMessage(), QStringLiteral("Pivot table created"));
    }

    void inertButtonsChangeNothing()
    {
        // Gives the buttons a selected cell with text to act on, so an unexpected effect has
        // something to change.
        typeInto(0, 1, QStringLiteral("keep"));
        select(0, 1);
        // Each entry is a ribbon tab and a button label joined by a slash. No label here contains
        // a slash itself, so the split below gives exactly two parts.
        const QStringList inert = {
            QStringLiteral("Home/Format Painter"),    QStringLiteral("Home/Underline"),
            QStringLiteral("Home/Align Left"),        QStringLiteral("Home/Center"),
            QStringLiteral("Home/Align Right"),       QStringLiteral("Home/Currency"),
            QStringLiteral("Home/Percentage"),        QStringLiteral("Home/Date"),
            QStringLiteral("Home/Insert Cells"),      QStringLiteral("Home/Delete Cells"),
            QStringLiteral("Home/Format Cells"),      QStringLiteral("Home/AutoSum"),
            QStringLiteral("Home/Sort & Filter"),     QStringLiteral("Insert/Table"),
            QStringLiteral("Insert/Pictures"),        QStringLiteral("Insert/Shapes"),
            QStringLiteral("Formulas/AutoSum"),       QStringLiteral("Formulas/Recently Used"),
            QStringLiteral("Formulas/Define Name"),   QStringLiteral("Formulas/Name Manager"),
            QStringLiteral("Formulas/Show Formulas"), QStringLiteral("Formulas/Hide Formulas"),
            QStringLiteral("Data/Consolidate"),       QStringLiteral("Data/Forecast Sheet"),
            QStringLiteral("Data/What-If Analysis"),  QStringLiteral("View/Normal"),
            QStringLiteral("View/Page Layout"),       QStringLiteral("View/Gridlines"),
            QStringLiteral("View/Zoom In"),           QStringLiteral("View/Zoom Out"),
            QStringLiteral("View/Freeze Panes")};
        // Counts cell changes over all the clicks, so a change that a later button undid would
        // still show.
        QSignalSpy changes(m_editor->sheetModel(), &SheetTableModel::cellValueChanged);
        for (const QString &entry : inert) {
            const QStringList parts = entry.split(u'/');
            QToolButton *button = m_editor->ribbon()->button(parts[0], parts[1]);
            QVERIFY2(button, qPrintable(entry));
            QCOMPARE(button->toolTip(), parts[1]);
            button->click();
        }
        // Belongs to the toolbar and not to the ribbon, hence the separate click; it has to be
        // just as quiet as the others.
        m_editor->saveToCloudButton()->click();
        QCOMPARE(changes.count(), 0);
        QVERIFY(!openDialog<FormDialog>());
        QVERIFY(m_frame->currentMessage().isEmpty());
        QCOMPARE(valueAt(0, 1).cellText(), QStringLiteral("keep"));
        QCOMPARE(m_editor->tabs()->rowCount(), 1);
        QVERIFY(!m_editor->isDarkMode());
    }

    void ribbonTabShowsItsButtonsInTabOrder_data()
    {
        QTest::addColumn<int>("tab");
        // The rows come from the ribbon's own layout, so a tab added there is tested without a
        // change here.
        for (int i = 0; i < SpreadsheetRibbon::layout().size(); ++i)
            QTest::newRow(qPrintable(SpreadsheetRibbon::layout().at(i).title)) << i;
    }

    void ribbonTabShowsItsButtonsInTabOrder()
    {
        QFETCH(int, tab);
        SpreadsheetRibbon *ribbon = m_editor->ribbon();
        // Another tab first, so the one under test is opened, not shown from the start.
        ribbon->tabBar()->setCurrentIndex(tab == 0 ? 1 : 0);
        // The buttons are then awaited one by one, since the newly opened tab may show them a
        // little later.
        ribbon->tabBar()->setCurrentIndex(tab);
        const SpreadsheetRibbon::Tab &layout = SpreadsheetRibbon::layout().at(tab);
        QStringList expected;
        for (const SpreadsheetRibbon::Group &group : layout.groups) {
            for (const auto &[label, icon] : group.buttons) {
                expected.append(label);
                QToolButton *button = ribbon->button(layout.title, label);
                QVERIFY2(button, qPrintable(label));
                QTRY_VERIFY2(button->isVisible(), qPrintable(label));
                QCOMPARE(button->accessibleName(), label);
                QCOMPARE(button->toolTip(), label);
                QVERIFY(!button->icon().isNull());
            }
        }
        // Tab from the ribbon's tabs reaches the shown buttons in order, then the formula field.
        QStringList reached;
        // Walks the focus chain itself without sending keys. The chain is a ring, so the limit of
        // 100 names stops the walk if the formula field never turns up.
        QWidget *widget = ribbon->tabBar()->nextInFocusChain();
        while (widget && widget != m_editor->formulaBar()->field() && reached.size() < 100) {
            // The chain also holds the buttons of closed tabs and widgets that take no Tab focus;
            // both are left out, as the Tab key would pass them by.
            if (widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus))
                reached.append(widget->accessibleName());
            widget = widget->nextInFocusChain();
        }
        // Comparing whole lists catches a missing button, a wrong order and a foreign control in
        // between, all at once.
        QCOMPARE(reached, expected);
    }

    void ribbonGroupsKeepRoomForTheirTitles_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("width");
        for (int i = 0; i < SpreadsheetRibbon::layout().size(); ++i) {
            // The title is joined with the width to give each row its own name, such as "Home
            // wide" and "Home narrow".
            const QByteArray title = SpreadsheetRibbon::layout().at(i).title.toUtf8();
            QTest::newRow(title + " wide") << i << 1280;
            // So narrow that every group is down to its icons.
            QTest::newRow(title + " narrow") << i << 420;
        }
    }

    void ribbonGroupsKeepRoomForTheirTitles()
    {
        QFETCH(int, tab);
        QFETCH(int, width);
        m_frame->resize(width, 720);
        SpreadsheetRibbon *ribbon = m_editor->ribbon();
        ribbon->tabBar()->setCurrentIndex(tab);
        const SpreadsheetRibbon::Tab &layout = SpreadsheetRibbon::layout().at(tab);
        // The first button of the first group serves as a way in: once it is visible, the tab's
        // page is shown and its widgets can be measured.
        QToolButton *first =
            ribbon->button(layout.title, layout.groups.first().buttons.first().first);
        QVERIFY(first);
        QTRY_VERIFY(first->isVisible());
        // Two steps up: the button sits in its group and the group sits in the row. Another layer
        // of widgets between them would break this lookup.
        QWidget *row = first->parentWidget()->parentWidget();
        // Direct children only, in the order of the layout, because the loop below pairs groups
        // and titles by index.
        const QList<QWidget *> groups =
            row->findChildren<QWidget *>(QStringLiteral("ribbonGroup"), Qt::FindDirectChildrenOnly);
        QCOMPARE(groups.size(), layout.groups.size());
        // Neighbours also need a gap. If one group starts at 0 and is 100 wide, its right edge is
        // 99, so the next must start at 104 or later.
        for (qsizetype g = 0; g < groups.size(); ++g) {
            QWidget *group = groups.at(g);
            const QString title = layout.groups.at(g).title;
            QCOMPARE(group->accessibleName(), title);
            // The title is drawn in the group's font at four fifths, inside its side margins;
            // the group never gets narrower than that, even with its buttons down to icons.
            QFont font = group->font();
            font.setPointSizeF(font.pointSizeF() * 0.8);
            // The 12 covers both side margins together: a title that measures 40 at the smaller
            // size needs a group at least 52 wide.
            const int needed = QFontMetrics(font).horizontalAdvance(title) + 12;
            QVERIFY2(group->minimumSizeHint().width() >= needed, qPrintable(title));
            QVERIFY2(group->width() >= needed, qPrintable(title));
            // Groups and the lines between them do not overlap.
            if (g > 0)
                QVERIFY(group->x() > groups.at(g - 1)->geometry().right() + 4);
        }
    }

    void ribbonToggleAndDarkMode()
    {
        m_editor->ribbonToggle()->click();
        QVERIFY(!m_editor->ribbon()->isVisible());
        // The tooltip names what the next press will do and not the present state, so it flips
        // together with the ribbon.
        QCOMPARE(m_editor->ribbonToggle()->toolTip(), QStringLiteral("Show Ribbon"));
        m_editor->ribbonToggle()->click();
        QVERIFY(m_editor->ribbon()->isVisible());
        // The button is a toggle; the second press has to bring the editor back to the light mode
        // it started in.
        pressRibbon(QStringLiteral("View"), QStringLiteral("Dark Mode"));
        QVERIFY(m_editor->isDarkMode());
        pressRibbon(QStringLiteral("View"), QStringLiteral("Dark Mode"));
        QVERIFY(!m_editor->isDarkMode());
    }

    void importWorkbook()
    {
        select(0, 1);
        // Puts a result into the sheet that the import is going to replace.
        apply(QStringLiteral("=1+2"));
        m_editor->_findText(QStringLiteral("q"));
        *m_nextPick = PickedWorkbook{QStringLiteral("report.xlsx"), twoSheetWorkbook()};
        // A weak pointer watches the old sheet without keeping it alive; a shared one here would
        // stop it from ever being freed.
        const std::weak_ptr<SpreadsheetState> shownBefore = m_editor->tabs()->tabs()[0].state();
        QSignalSpy loading(m_editor, &SpreadsheetEditorScreen::loadingChanged);
        // Runs the event loop until the import coroutine has finished, so what follows sees the
        // final state.
        QCoro::waitFor(m_editor->_importFromExcel());
        // Two signals: one when loading starts and one when it ends.
        QCOMPARE(loading.count(), 2);
        // The sheet shown before is freed (on a worker, off the window's thread).
        QTRY_VERIFY(shownBefore.expired());
        QVERIFY(!m_editor->isLoading());
        // The writer's own empty "Sheet1" comes first, then Data and Notes.
        QCOMPARE(m_editor->tabs()->rowCount(), 3);
        QCOMPARE(m_editor->tabs()->tabs()[0].name(), QStringLiteral("Sheet1"));
        QCOMPARE(m_editor->tabs()->tabs()[1].name(), QStringLiteral("Data"));
        QCOMPARE(m_editor->tabs()->tabs()[2].name(), QStringLiteral("Notes"));
        // The import replaces the old tabs instead of adding to them, and opens the first of the
        // new ones.
        QCOMPARE(m_editor->tabs()->currentIndex(), 0);
        QCOMPARE(m_editor->importedFileName(), QStringLiteral("report.xlsx"));
        // An empty sheet keeps just the row-number column and has no rows. Imported sheets take
        // their size from the file and are not filled up to 1000 rows.
        QCOMPARE(m_editor->filterModel()->columnCount(), 1);
        QCOMPARE(m_editor->filterModel()->rowCount(), 0);
        QCOMPARE(m_editor->rowCountLabel()->text(), QStringLiteral("Rows: 0"));
        m_editor->_switchTab(1);
        // Three columns from the file plus the row numbers; a cell in the file's first column is
        // therefore at column 1 here.
        QCOMPARE(m_editor->filterModel()->columnCount(), 4);
        QCOMPARE(m_editor->filterModel()->rowCount(), 2);
        QCOMPARE(valueAt(1, 1).cellText(), QStringLiteral("pens"));
        QCOMPARE(valueAt(1, 2).cellText(), QStringLiteral("4"));
        QCOMPARE(m_editor->rowCountLabel()->text(), QStringLiteral("Rows: 2"));
        QCOMPARE(m_editor->footerTitle()->text(), QStringLiteral("Pelorin Sheet - Data"));
        QVERIFY(!m_editor->grid()->currentIndex().isValid());
    }

    // A budget saved by a desktop spreadsheet program, imported by the toolbar's button.
    void importWorkbookMadeElsewhere_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("heading") << 0 << 2 << "Cost";
        QTest::newRow("currencyAtFirstOwnFormat") << 1 << 2 << "300";
        QTest::newRow("currencyLarger") << 2 << 2 << "1250";
        QTest::newRow("dateAtOwnFormat") << 1 << 3 << "2013-02-28T12:00:00.000";
        QTest::newRow("dateWithMonthName") << 2 << 3 << "2013-03-01T00:00:00.000";
        // A duration longer than a day keeps counting hours; it neither starts again at 24 nor
        // turns into a date.
        QTest::newRow("elapsedTimeCountsHours") << 3 << 3 << "36:00:00";
        // Formulas arrive as their text without the "=", not as a computed result.
        QTest::newRow("formulaOnItsCell") << 1 << 4 << "B2*$B$5+SUM(B$2:B2)";
        QTest::newRow("filledDownFormulaFirstCell") << 2 << 4 << "B3*$B$5+SUM(B$2:B3)";
        // One row further down the relative parts have moved, B3 to B4, while the parts fixed with
        // a dollar sign, $B$5 and B$2, have stayed.
        QTest::newRow("filledDownFormula") << 3 << 4 << "B4*$B$5+SUM(B$2:B4)";
        // The sheet name 'Q1 2013' and the string "B2" both contain text shaped like a cell
        // reference. Filling a formula down must leave such quoted text alone.
        QTest::newRow("filledDownKeepsQuotedParts")
            << 3 << 5 << "IF(C4>'Q1 2013'!A3,\"B2\",Sheet2!B4)";
        QTest::newRow("escapedLineBreak") << 4 << 1 << "Line\r\nbreak";
        // The counterpart of the row above: where the underscore itself is escaped, the sequence
        // is plain text and must not become a line break.
        QTest::newRow("escapedUnderscore") << 4 << 3 << "a_x000a_b";
        QTest::newRow("inlineRunsJoined") << 4 << 4 << "abcdefg";
        QTest::newRow("escapedTabInRuns") << 4 << 5 << "Tab\tstop";
        QTest::newRow("emptyValueIsEmpty") << 5 << 1 << "";
        // The 1900 date system counts a 29 February 1900 that never existed: serial 59 is 28
        // February and serial 61 is 1 March. A plain day count is therefore off by one on one side
        // of the gap, so the rows test both.
        QTest::newRow("firstDayOf1900") << 5 << 2 << "1900-01-01T00:00:00.000";
        QTest::newRow("lastFebruaryDayOf1900") << 5 << 3 << "1900-02-28T00:00:00.000";
        QTest::newRow("firstMarchDayOf1900") << 5 << 4 << "1900-03-01T00:00:00.000";
        QTest::newRow("typedDate") << 5 << 5 << "2024-03-05T14:30:00.000";
    }

    void importWorkbookMadeElsewhere()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        *m_nextPick =
            PickedWorkbook{QStringLiteral("budget.xlsx"), pelorin::testing::budgetWorkbook()};
        // The click only starts the import and returns, unlike waitFor in the other tests, so the
        // results have to be awaited.
        QTest::mouseClick(m_editor->importButton(), Qt::LeftButton);
        QTRY_COMPARE(m_editor->importedFileName(), QStringLiteral("budget.xlsx"));
        QTRY_VERIFY(!m_editor->isLoading());
        // A successful import says nothing; a message here would be an error.
        QCOMPARE(m_frame->currentMessage(), QString());
        QCOMPARE(m_editor->tabs()->rowCount(), 1);
        QCOMPARE(m_editor->tabs()->tabs()[0].name(), QStringLiteral("Budget"));
        // Rows 0 to 5, which covers the highest row used in the data.
        QCOMPARE(m_editor->filterModel()->rowCount(), 6);
        QCOMPARE(valueAt(row, column).cellText(), text);
    }

    void importRefusals_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("content");
        // The content is empty because the picker gives out no file in this case.
        QTest::newRow("cancelledPicker") << true << QString() << QByteArray();
        QTest::newRow("notAnXlsxFile")
            << false
            << QStringLiteral(
                   "Import error: Excel format unsupported. Only .xlsx files are supported")
            << QByteArray("plain words");
        // Keeps the first two thirds. A zip package has its directory at the end, so this still
        // begins like a workbook but can no longer be opened, which gives a different message from
        // a file that was never one.
        QByteArray cutShort = pelorin::testing::budgetWorkbook();
        cutShort.truncate(cutShort.size() * 2 / 3);
        QTest::newRow("downloadCutShort")
            << false << QStringLiteral("Import error: Corrupted Excel file.") << cutShort;
    }

    void importRefusals()
    {
        QFETCH(bool, cancel);
        QFETCH(QString, message);
        // The refused files share the name "notes.txt" yet expect different messages, so it is the
        // content that decides between them.
        QFETCH(QByteArray, content);
        *m_nextPick = PickedWorkbook{QStringLiteral("first.xlsx"), twoSheetWorkbook()};
        // A first, successful import sets up a state that differs from a new editor: three tabs, a
        // file name and, after the switch, the second tab. A refused import must leave all of it
        // alone.
        QCoro::waitFor(m_editor->_importFromExcel());
        m_editor->_switchTab(1);
        // reset() empties the shared slot and keeps the pointer; this is what the picker reports
        // as cancelled.
        if (cancel)
            m_nextPick->reset();
        else
            *m_nextPick = PickedWorkbook{QStringLiteral("notes.txt"), content};
        // Clears what an earlier step may have shown, so the message read below comes from the
        // second import. There may be no bar yet, hence the check.
        if (m_frame->messageBar())
            m_frame->messageBar()->dismiss();
        QCoro::waitFor(m_editor->_importFromExcel());
        QVERIFY(!m_editor->isLoading());
        QCOMPARE(m_frame->currentMessage(), message);
        QCOMPARE(m_editor->tabs()->rowCount(), 3);
        QCOMPARE(m_editor->tabs()->currentIndex(), 1);
        QCOMPARE(m_editor->importedFileName(), QStringLiteral("first.xlsx"));
    }

    // Writes a file, then decodes it again with the reader, so the checks concern the content of
    // the file and not what the editor believes it wrote.
    void exportReadsBack()
    {
        // The folder and the files in it are removed when the test ends, even if a check fails on
        // the way.
        QTemporaryDir folder;
        m_editor->setExportFolder(folder.path());
        select(0, 1);
        apply(QStringLiteral("=1+2"));
        select(1, 2);
        typeInto(1, 2, QStringLiteral("bold"));
        // Works on the current cell, which is why the cell was selected as well as filled.
        m_editor->_applyBoldFormatting();
        // Renamed so that the sheet can be told apart from the "Sheet1" that the writer adds by
        // itself.
        m_editor->tabs()->renameTab(0, QStringLiteral("Budget"));
        QSignalSpy loading(m_editor, &SpreadsheetEditorScreen::loadingChanged);
        QCoro::waitFor(m_editor->_exportToExcel());
        QCOMPARE(loading.count(), 2);
        QVERIFY(!m_editor->isLoading());
        const QString message = m_frame->currentMessage();
        QVERIFY2(message.startsWith(QStringLiteral("Exported to ") + folder.path() + u'/'),
                 qPrintable(message));
        // The message is the one place the test learns the path from, so its fixed beginning is
        // cut off to get at it.
        const QString path = message.mid(QStringLiteral("Exported to ").size());
        QVERIFY(QFileInfo(path).fileName().startsWith(QStringLiteral("spreadsheet_")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const XlsxReader reader = XlsxReader::decode(file.readAll());
        // The writer's own sheet stays in the file before the exported one.
        QCOMPARE(reader.sheetNames(),
                 QStringList({QStringLiteral("Sheet1"), QStringLiteral("Budget")}));
        const auto *budget = reader.sheet(QStringLiteral("Budget"));
        // A heading row with the column letters comes before the 1000 rows of the sheet.
        QCOMPARE(budget->rowCount(), 1001);
        QCOMPARE(*budget->cellText(0, 0), QStringLiteral("A"));
        // The heading moves the rows down by one and the row numbers are left out, so the editor's
        // cell 0, 1 is at 1, 0 in the file, and its 1, 2 is at 2, 1.
        QCOMPARE(*budget->cellText(1, 0), QStringLiteral("3.0"));
        QCOMPARE(*budget->cellText(2, 1), QStringLiteral("bold"));

        // A second export never replaces the first file.
        QCoro::waitFor(m_editor->_exportToExcel());
        const QString second = m_frame->currentMessage().mid(QStringLiteral("Exported to ").size());
        // The two exports follow each other at once, so the names have to differ even without any
        // time passing between them.
        QVERIFY(second != path);
        QVERIFY(QFile::exists(path));
    }

    void exportFailureShowsError()
    {
        QTemporaryDir folder;
        // An ordinary file takes the place of a folder on the export path. Nothing can be created
        // beneath a file, so the export fails without any need for special access rights.
        const QString blocked = folder.filePath(QStringLiteral("file"));
        QFile blocker(blocked);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        m_editor->setExportFolder(blocked + QStringLiteral("/inside"));
        QCoro::waitFor(m_editor->_exportToExcel());
        // Loading has to end on failure as well, or the editor would go on looking busy.
        QVERIFY(!m_editor->isLoading());
        // Compares only the fixed beginning, because the reason after it may differ between
        // systems.
        QVERIFY(m_frame->currentMessage().startsWith(QStringLiteral("Export error: ")));
    }
};

// Creates the application object before the tests run. The include after it brings in the
// meta-object code, which a Q_OBJECT class declared in a source file needs.
QTEST_MAIN(SpreadsheetEditorScreenTest)
#include "spreadsheet_editor_screen_test.moc"
