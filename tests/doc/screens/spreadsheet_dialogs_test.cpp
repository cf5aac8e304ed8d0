/*
 * Builds the spreadsheet dialogs one at a time, without the editor screen, and checks their fixed
 * texts, their starting values and the signals their buttons send. Two helpers gather button and
 * label texts, and a third fills a sheet whose cells name their own position. Dialogs are created
 * as children of a parent widget on the stack, so what is left of them goes when the test ends. A
 * spy has to be attached before the click it is meant to count.
 */
#include "doc/models/cell_comment.h"
#include "doc/models/spreadsheet_state.h"
#include "doc/screens/chart_builder_dialog.h"
#include "doc/screens/color_picker_dialog.h"
#include "doc/screens/comment_dialog.h"
#include "doc/screens/data_validation_dialog.h"
#include "doc/screens/find_replace_dialog.h"
#include "doc/screens/function_selector.h"
#include "doc/screens/pivot_table_dialog.h"
#include "doc/screens/rename_sheet_dialog.h"
#include "doc/widgets/comment_list_model.h"
#include "global/widgets/block_color_picker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace pelorin::doc;
using pelorin::global::BlockColorPicker;

namespace {

// Callers compare the whole list, so an added, removed or reordered push button fails them. Tool
// buttons are not push buttons and are left out.
QStringList buttonTexts(const QWidget *dialog)
{
    QStringList texts;
    const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
    for (const QPushButton *button : buttons)
        texts.append(button->text());
    return texts;
}

// Hidden labels are included, since the search goes by parentage and not by visibility. Callers
// ask whether a text is contained, so further labels do no harm.
QStringList labelTexts(const QWidget *dialog)
{
    QStringList texts;
    const QList<QLabel *> labels = dialog->findChildren<QLabel *>();
    for (const QLabel *label : labels)
        texts.append(label->text());
    return texts;
}

// Builds a sheet with a row number column followed by data columns A, B and so on, up to Z for 26.
// Each data cell holds its zero-based row and its column index, so a 3 by 2 sheet runs from r0c1
// to r2c2 and a misplaced value gives itself away.
SpreadsheetState sheetOf(int rows, int dataColumns)
{
    QList<SpreadsheetColumn> columns{SpreadsheetColumn::rowNumberColumn()};
    for (int j = 0; j < dataColumns; ++j)
        columns.append(SpreadsheetColumn::dataColumn(QString(QChar(u'A' + j))));
    // The sheet starts without rows. They are added first, because the filling loop writes to
    // cells by index and needs them to exist.
    SpreadsheetState state(columns, {});
    for (int i = 0; i < rows; ++i)
        state.addRow();
    for (int i = 0; i < rows; ++i) {
        // Starts at 1 because cell 0 belongs to the row number column.
        for (int j = 1; j <= dataColumns; ++j)
            state.rows()[size_t(i)].cells[size_t(j)].setValue(
                CellValue::fromText(QStringLiteral("r%1c%2").arg(i).arg(j)));
    }
    return state;
}

} // namespace

class SpreadsheetDialogsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commentDialog()
    {
        QWidget parent;
        auto *dialog = new CommentDialog(QStringLiteral("first"), &parent);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Add Comment"));
        QCOMPARE(dialog->field()->placeholderText(), QStringLiteral("Enter your comment"));
        QCOMPARE(dialog->field()->toPlainText(), QStringLiteral("first"));
        QCOMPARE(buttonTexts(dialog),
                 QStringList({QStringLiteral("Cancel"), QStringLiteral("Save")}));
        QSignalSpy saved(dialog, &CommentDialog::saved);
        // Two lines are used to show that the line break reaches the receiver unchanged.
        dialog->field()->setPlainText(QStringLiteral("line one\nline two"));
        dialog->button(QStringLiteral("Save"))->click();
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.at(0).at(0).toString(), QStringLiteral("line one\nline two"));

        // Cancelling is tried on a second dialog, since the first has already been answered with
        // Save.
        auto *cancelled = new CommentDialog({}, &parent);
        QSignalSpy none(cancelled, &CommentDialog::saved);
        cancelled->button(QStringLiteral("Cancel"))->click();
        QCOMPARE(none.count(), 0);
    }

    void dataValidationDialog()
    {
        QWidget parent;
        // A widget counts as visible only when its ancestors are shown too, so both the parent and
        // the dialog must be open for the visibility checks below.
        parent.show();
        auto *dialog = new DataValidationDialog(&parent);
        dialog->open();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Data Validation"));
        QCOMPARE(dialog->typeBox()->count(), 3);
        QCOMPARE(dialog->typeBox()->itemText(0), QStringLiteral("List"));
        QCOMPARE(dialog->typeBox()->itemText(1), QStringLiteral("Number"));
        QCOMPARE(dialog->typeBox()->itemText(2), QStringLiteral("Date"));
        QCOMPARE(dialog->validationType(), QStringLiteral("list"));
        // The minimum and maximum captions are found even though the list type hides their fields.
        const QStringList labels = labelTexts(dialog);
        for (const QString &caption : {QStringLiteral("Validation Type"),
                                       QStringLiteral("Options (comma separated)"),
                                       QStringLiteral("Minimum"),
                                       QStringLiteral("Maximum"),
                                       QStringLiteral("Error Message")})
            QVERIFY2(labels.contains(caption), qPrintable(caption));
        QVERIFY(dialog->optionsField()->isVisible());
        QVERIFY(!dialog->minimumField()->isVisible());
        QVERIFY(dialog->errorMessageField()->isVisible());

        // This text is typed before the type is switched away and is read again after the switch
        // back, to show that hiding the field does not clear it.
        dialog->optionsField()->setText(QStringLiteral("a,b"));
        dialog->typeBox()->setCurrentIndex(1);
        QCOMPARE(dialog->validationType(), QStringLiteral("number"));
        QVERIFY(!dialog->optionsField()->isVisible());
        QVERIFY(dialog->minimumField()->isVisible());
        QVERIFY(dialog->maximumField()->isVisible());
        // The date type shows neither the options nor the limits.
        dialog->typeBox()->setCurrentIndex(2);
        QVERIFY(!dialog->minimumField()->isVisible());
        QVERIFY(!dialog->optionsField()->isVisible());
        dialog->typeBox()->setCurrentIndex(0);
        QCOMPARE(dialog->optionsField()->text(), QStringLiteral("a,b"));

        QSignalSpy saved(dialog, &DataValidationDialog::saved);
        dialog->button(QStringLiteral("Save"))->click();
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.at(0).at(0).value<DataValidation>(), DataValidation{});
    }

    void findReplaceDialog()
    {
        QWidget parent;
        // The dialog is given an earlier search text and case setting, so both must appear without
        // any input.
        auto *dialog = new FindReplaceDialog(QStringLiteral("kept"), true, &parent);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Find & Replace"));
        QCOMPARE(dialog->findField()->text(), QStringLiteral("kept"));
        QVERIFY(dialog->caseSensitiveBox()->isChecked());
        QCOMPARE(dialog->caseSensitiveBox()->text(), QStringLiteral("Case sensitive"));
        QVERIFY(labelTexts(dialog).contains(QStringLiteral("Find")));
        QVERIFY(labelTexts(dialog).contains(QStringLiteral("Replace with")));
        QCOMPARE(buttonTexts(dialog),
                 QStringList(
                     {QStringLiteral("Find"), QStringLiteral("Replace"), QStringLiteral("Close")}));
        QSignalSpy found(dialog, &FindReplaceDialog::findRequested);
        QSignalSpy replaced(dialog, &FindReplaceDialog::replaceRequested);
        QSignalSpy flag(dialog, &FindReplaceDialog::caseSensitiveChanged);
        // The restored text can be searched for right away, without being edited first.
        dialog->button(QStringLiteral("Find"))->click();
        QCOMPARE(found.count(), 1);
        QCOMPARE(found.at(0).at(0).toString(), QStringLiteral("kept"));
        // While the replacement field is untouched, Replace sends nothing, so a text is not wiped
        // out by a stray click.
        dialog->button(QStringLiteral("Replace"))->click();
        QCOMPARE(replaced.count(), 0);
        // The field ends up empty again, but now it has been edited. An empty replacement then
        // counts as a choice, and the signal carries an empty string, which deletes the matches'
        // text.
        dialog->replaceField()->setText(QStringLiteral("y"));
        dialog->replaceField()->clear();
        dialog->button(QStringLiteral("Replace"))->click();
        QCOMPARE(replaced.count(), 1);
        QCOMPARE(replaced.at(0).at(0).toString(), QString());
        // The box started checked, so one click reports false.
        dialog->caseSensitiveBox()->click();
        QCOMPARE(flag.count(), 1);
        QCOMPARE(flag.at(0).at(0).toBool(), false);
    }

    void colorPickerDialog()
    {
        QWidget parent;
        auto *dialog = new ColorPickerDialog(&parent);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Pick a color"));
        QCOMPARE(buttonTexts(dialog),
                 QStringList({QStringLiteral("Cancel"), QStringLiteral("Select")}));
        const QList<BlockColorPicker::Swatch> swatches = BlockColorPicker::standardSwatches();
        QCOMPARE(swatches.size(), 20);
        // The values are written as alpha, red, green, blue, and the leading FF makes them opaque.
        QCOMPARE(swatches[0].color, QColor::fromRgba(0xFFF44336u));
        QCOMPARE(swatches[5].color, QColor::fromRgba(0xFF2196F3u));
        QCOMPARE(swatches[19].color, QColor::fromRgba(0xFF000000u));
        // The dialog starts on the swatch at index 5, and its button must be checked to match.
        QCOMPARE(dialog->picker()->currentColor(), QColor::fromRgba(0xFF2196F3u));
        QVERIFY(dialog->picker()->swatchButton(QStringLiteral("Blue"))->isChecked());
        // Picking another swatch must also uncheck the old one, since just one colour can be
        // current.
        dialog->picker()->swatchButton(QStringLiteral("Teal"))->click();
        QVERIFY(dialog->picker()->swatchButton(QStringLiteral("Teal"))->isChecked());
        QVERIFY(!dialog->picker()->swatchButton(QStringLiteral("Blue"))->isChecked());
        // Attached after the swatch click, so the single signal counted is the one from Select.
        QSignalSpy selected(dialog, &ColorPickerDialog::colorSelected);
        dialog->button(QStringLiteral("Select"))->click();
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.at(0).at(0).value<QColor>(), QColor::fromRgba(0xFF009688u));
    }

    void renameSheetDialog()
    {
        QWidget parent;
        // Keyboard focus, checked below, needs a parent that is on screen.
        parent.show();
        auto *dialog = new RenameSheetDialog(QStringLiteral("Sheet3"), &parent);
        dialog->open();
        // It is drawn inside the window, which it covers and dims, as every other dialog.
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->parentWidget(), &parent);
        // A child's geometry is given in its parent's coordinates, so equality with the parent's
        // rect means full cover from the top left corner.
        QCOMPARE(dialog->geometry(), parent.rect());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Rename Sheet"));
        QVERIFY(labelTexts(dialog).contains(QStringLiteral("Sheet name")));
        QCOMPARE(dialog->field()->text(), QStringLiteral("Sheet3"));
        // Focus may arrive after open() has returned, so it is polled.
        QTRY_VERIFY(dialog->field()->hasFocus());
        QSignalSpy renamed(dialog, &RenameSheetDialog::renamed);
        // The spaces at both ends must survive, as the dialog passes the name on without trimming.
        dialog->field()->setText(QStringLiteral(" spaced "));
        dialog->button(QStringLiteral("Rename"))->click();
        QCOMPARE(renamed.count(), 1);
        QCOMPARE(renamed.at(0).at(0).toString(), QStringLiteral(" spaced "));
    }

    void functionSelector()
    {
        FunctionSelector selector;
        QCOMPARE(selector.height(), 300);
        // The order is part of the check, as the names are compared as one list.
        QCOMPARE(FunctionSelector::functionNames(),
                 QStringList({QStringLiteral("SUM"),
                              QStringLiteral("AVERAGE"),
                              QStringLiteral("MIN"),
                              QStringLiteral("MAX"),
                              QStringLiteral("COUNT"),
                              QStringLiteral("IF"),
                              QStringLiteral("VLOOKUP"),
                              QStringLiteral("CONCATENATE"),
                              QStringLiteral("DATE"),
                              QStringLiteral("NOW")}));
        QVERIFY(labelTexts(&selector).contains(QStringLiteral("Insert Function")));
        QSignalSpy chosen(&selector, &FunctionSelector::functionChosen);
        selector.button(QStringLiteral("VLOOKUP"))->click();
        QCOMPARE(chosen.at(0).at(0).toString(), QStringLiteral("VLOOKUP"));
    }

    // The fraction has three digits when the microseconds are a whole number of milliseconds, and
    // six otherwise: 123000 gives .123 and 123456 gives .123456.
    void commentTimeText_data()
    {
        QTest::addColumn<qint64>("micro");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("wholeMilliseconds") << qint64(123000) << QStringLiteral(".123");
        QTest::newRow("withMicroseconds") << qint64(123456) << QStringLiteral(".123456");
    }

    void commentTimeText()
    {
        QFETCH(qint64, micro);
        QFETCH(QString, suffix);
        const QDateTime local(QDate(2024, 1, 15), QTime(9, 5, 7));
        // The comment's time is in microseconds, so the milliseconds are multiplied by 1000 before
        // the fraction is added. The date is built as local time and the expected text is local
        // too, so the result does not depend on the machine's time zone.
        const CellComment comment(
            QStringLiteral("1_1"), QStringLiteral("t"), local.toMSecsSinceEpoch() * 1000 + micro);
        QCOMPARE(CommentListModel::timeText(comment),
                 QStringLiteral("2024-01-15 09:05:07") + suffix);
    }

    void chartPreview_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("boxes");
        // The preview stops at 50 rows, so 1000 rows of 26 columns give 1300 boxes. A sheet of 3
        // rows by 2 columns stays below the limit and shows its 6 cells in full.
        QTest::newRow("freshSheet") << 1000 << 26 << 50 * 26;
        QTest::newRow("importedThreeByTwo") << 3 << 2 << 6;
    }

    void chartPreview()
    {
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(int, boxes);
        QWidget parent;
        auto sheet = std::make_shared<SpreadsheetState>(sheetOf(rows, columns));
        auto *dialog = new ChartBuilderDialog(sheet, &parent);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Create Chart"));
        for (const QString &text : {QStringLiteral("Select Chart Type"),
                                    QStringLiteral("Column"),
                                    QStringLiteral("Line"),
                                    QStringLiteral("Pie"),
                                    QStringLiteral("Area"),
                                    QStringLiteral("Select Data Range")})
            QVERIFY2(labelTexts(dialog).contains(text), qPrintable(text));
        QCOMPARE(buttonTexts(dialog),
                 QStringList({QStringLiteral("Cancel"), QStringLiteral("Create Chart")}));
        // The box tested is one past the start of the second row. With 2 columns it is box 3: 3
        // mod 2 is 1, the second data column, and 3 div 2 is 1, the second row, hence r1c2. With
        // 26 columns box 27 gives the same text.
        QAbstractItemModel *model = dialog->preview()->model();
        QCOMPARE(model->rowCount(), boxes);
        // Box k shows data column k mod C of row k div C.
        QCOMPARE(model->index(columns + 1, 0).data().toString(), QStringLiteral("r1c2"));
    }

    void pivotTableDialog()
    {
        QWidget parent;
        const SpreadsheetState sheet = SpreadsheetState::initial();
        auto *dialog = new PivotTableDialog(sheet.columns(), &parent);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Create Pivot Table"));
        for (const QString &text :
             {QStringLiteral("Rows:"), QStringLiteral("Values:"), QStringLiteral("Filters:")})
            QVERIFY2(labelTexts(dialog).contains(text), qPrintable(text));
        QCOMPARE(buttonTexts(dialog),
                 QStringList({QStringLiteral("Cancel"), QStringLiteral("Create")}));
        QCOMPARE(dialog->lists().size(), 3);
        // The three lists offer the same fields: the 26 data columns. The first is A, so the row
        // number column is left out.
        for (QListView *list : dialog->lists()) {
            QCOMPARE(list->model()->rowCount(), 26);
            QCOMPARE(list->model()->index(0, 0).data().toString(), QStringLiteral("A"));
        }
        QAbstractItemModel *model = dialog->lists()[0]->model();
        QVERIFY(!model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(model->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    }
};

QTEST_MAIN(SpreadsheetDialogsTest)
#include "spreadsheet_dialogs_test.moc"
