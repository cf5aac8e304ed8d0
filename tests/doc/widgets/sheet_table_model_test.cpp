/*
 * Checks that the table model is a live view of a shared SpreadsheetState and not a copy: reads
 * see changes made to the sheet, and edits, sorts and new rows land in it. Signal spies confirm
 * that views hear of a change once, and of a refused one not at all. Sorting is driven through the
 * filter proxy, but its effect is checked in the sheet's own row list.
 */
#include "doc/widgets/sheet_table_model.h"

#include "doc/widgets/sheet_filter_proxy_model.h"

#include <QSignalSpy>
#include <QTest>

using namespace pelorin::doc;

class SheetTableModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsTheSheetItself()
    {
        auto sheet = std::make_shared<SpreadsheetState>(SpreadsheetState::initial());
        SheetTableModel model;
        model.setSheet(sheet);
        QCOMPARE(model.rowCount(), 1000);
        // Column 0 holds the row number, which leaves 26 others.
        QCOMPARE(model.columnCount(), 27);
        // Changed behind the model's back, without a signal: the next read must still see it, and
        // cell() must return the address of the sheet's own cell.
        sheet->rows()[3].cells[2].setValue(CellValue::fromText(QStringLiteral("direct")));
        QCOMPARE(model.index(3, 2).data().toString(), QStringLiteral("direct"));
        QCOMPARE(model.cell(model.index(3, 2)), &sheet->rows()[3].cells[2]);
    }

    void changeCellValue_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("stored");
        QTest::newRow("dataColumn") << 1 << true;
        // Row numbers cannot be edited, so the call must return false and leave the cell alone.
        QTest::newRow("rowNumberColumn") << 0 << false;
    }

    void changeCellValue()
    {
        QFETCH(int, column);
        QFETCH(bool, stored);
        SheetTableModel model;
        model.setSheet(std::make_shared<SpreadsheetState>(SpreadsheetState::initial()));
        QSignalSpy changed(&model, &SheetTableModel::cellValueChanged);
        QSignalSpy data(&model, &QAbstractItemModel::dataChanged);
        const QModelIndex index = model.index(0, column);
        // The same text as before is still stored: the kind changes.
        const QString before = index.data().toString();
        const bool result =
            model.changeCellValue(index, FormulaResult(CellValue::fromText(before)));
        QCOMPARE(result, stored);
        // Both signals fire exactly once for a stored value and stay silent for a refused one.
        QCOMPARE(changed.count(), stored ? 1 : 0);
        QCOMPARE(data.count(), stored ? 1 : 0);
        // A refused edit leaves the row number as the Whole it was.
        QCOMPARE(model.cell(index)->value().kind(),
                 stored ? CellValue::Kind::Formula
                        : (column == 0 ? CellValue::Kind::Whole : CellValue::Kind::Text));
    }

    void sortReordersTheRowList()
    {
        auto sheet = std::make_shared<SpreadsheetState>(SpreadsheetState::initial());
        const QStringList texts = {
            QStringLiteral("pear"), QStringLiteral("apple"), QStringLiteral("fig")};
        for (int i = 0; i < texts.size(); ++i)
            sheet->rows()[size_t(i)].cells[1].setValue(CellValue::fromText(texts[i]));
        // Cut to the three filled rows before the model sees the sheet, so blank cells play no
        // part in the order.
        sheet->rows().resize(3);
        SheetTableModel model;
        model.setSheet(sheet);
        SheetFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        proxy.sort(1, Qt::AscendingOrder);
        QCOMPARE(sheet->rows()[0].cells[1].value().cellText(), QStringLiteral("apple"));
        QCOMPARE(sheet->rows()[2].cells[1].value().cellText(), QStringLiteral("pear"));
        // Whole rows move, numbers included: "apple" was entered second and keeps its 2.
        QCOMPARE(sheet->rows()[0].cells[0].value().asWhole(), 2);
        QCOMPARE(proxy.index(0, 1).data().toString(), QStringLiteral("apple"));
        // Sorting by the row numbers therefore brings back the order of entry, with "pear" first.
        proxy.sort(0, Qt::AscendingOrder);
        QCOMPARE(sheet->rows()[0].cells[1].value().cellText(), QStringLiteral("pear"));
    }

    void addRowInsertsOneRow()
    {
        SheetTableModel model;
        model.setSheet(std::make_shared<SpreadsheetState>(SpreadsheetState::initial()));
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        // One insert signal, not a reset, so views can keep their selection and scroll position.
        model.addRow();
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(model.rowCount(), 1001);
        QCOMPARE(model.index(1000, 0).data().toString(), QStringLiteral("1001"));
    }
};

QTEST_GUILESS_MAIN(SheetTableModelTest)
#include "sheet_table_model_test.moc"
