/*
 * Exercises the sheet's row filter over a real table model: first the text comparison by itself,
 * then which rows a filter shows and how indexes map between proxy and source. Data runs from a
 * shared SpreadsheetState through SheetTableModel into the proxy. The tests push on both ends:
 * edits, added rows and new sheets enter through the model, filters and sorts through the proxy.
 * The expected values rest on the initial sheet having 1000 rows with their number, counted from
 * 1, in column 0, so source row 4 reads as 5.
 */
#include "doc/widgets/sheet_filter_proxy_model.h"

#include "doc/widgets/sheet_table_model.h"

#include <QAbstractItemModelTester>
#include <QTest>

#include <memory>

using namespace pelorin::doc;
using Operator = SheetFilterProxyModel::FilterOperator;

namespace {

// A blank sheet with two texts in column B, shown through a proxy that a model tester watches
// (it fails the test on any signal or index out of order).
struct Fixture
{
    // Members are destroyed in reverse order, so the tester goes before the proxy it watches, and
    // the proxy before its source model.
    std::shared_ptr<SpreadsheetState> sheet =
        std::make_shared<SpreadsheetState>(SpreadsheetState::initial());
    SheetTableModel model;
    SheetFilterProxyModel proxy;
    std::unique_ptr<QAbstractItemModelTester> tester;

    Fixture()
    {
        // Written straight into the sheet before the model gets it, so no change signal is needed.
        // The rows read as 5 and 10, and the two texts differ in their capital, which a filter
        // ignores but a sort does not.
        sheet->rows()[4].cells[2].setValue(CellValue::fromText(QStringLiteral("needle")));
        sheet->rows()[9].cells[2].setValue(CellValue::fromText(QStringLiteral("Needles")));
        model.setSheet(sheet);
        proxy.setSourceModel(&model);
        // Made last, so that the tester's first checks already run on the filled proxy.
        tester = std::make_unique<QAbstractItemModelTester>(
            &proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    }

    // The row numbers (column "#") of the shown rows.
    QList<qint64> shownNumbers() const
    {
        // Reads through the proxy rather than the sheet, so the list reflects both which rows pass
        // and the order they stand in.
        QList<qint64> numbers;
        for (int row = 0; row < proxy.rowCount(); ++row)
            numbers.append(proxy.index(row, 0).data().toLongLong());
        return numbers;
    }
};

} // namespace

class SheetFilterProxyModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void operatorNamesInMenuOrder()
    {
        QCOMPARE(SheetFilterProxyModel::operatorNames(),
                 QStringList({QStringLiteral("Contains"),
                              QStringLiteral("Equals"),
                              QStringLiteral("Starts with"),
                              QStringLiteral("Ends with"),
                              QStringLiteral("Greater than"),
                              QStringLiteral("Greater than or equal to"),
                              QStringLiteral("Less than"),
                              QStringLiteral("Less than or equal to")}));
        QCOMPARE(SheetFilterProxyModel::ColumnFilter{}.filterOperator, Operator::Contains);
    }

    // Each row becomes one run of matches(). The operator travels as an int and is cast back
    // there.
    void matches_data()
    {
        QTest::addColumn<int>("filterOperator");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("containsIgnoresCase") << int(Operator::Contains) << "AN"
                                             << "banana" << true;
        QTest::newRow("containsMiss") << int(Operator::Contains) << "x"
                                      << "banana" << false;
        QTest::newRow("equals") << int(Operator::Equals) << "Pear"
                                << "pear" << true;
        // "pe" begins "pear", but Equals needs the whole text.
        QTest::newRow("equalsNotPrefix") << int(Operator::Equals) << "pe"
                                         << "pear" << false;
        QTest::newRow("startsWith") << int(Operator::StartsWith) << "ba"
                                    << "banana" << true;
        QTest::newRow("endsWith") << int(Operator::EndsWith) << "na"
                                  << "banana" << true;
        // Tells number order from text order: as text, "10" sorts before "9" and this would be
        // false.
        QTest::newRow("greaterByNumber") << int(Operator::GreaterThan) << "9"
                                         << "10" << true;
        // Neither side is a number, so text order decides, and "apple" comes before "b".
        QTest::newRow("greaterByText") << int(Operator::GreaterThan) << "b"
                                       << "apple" << false;
        // 10 and 10.0 are the same number, so the bound itself passes.
        QTest::newRow("greaterOrEqual") << int(Operator::GreaterThanOrEqual) << "10"
                                        << "10.0" << true;
        // The mirror case: as text, "9" would sort after "10".
        QTest::newRow("lessByNumber") << int(Operator::LessThan) << "10"
                                      << "9" << true;
        QTest::newRow("lessOrEqual") << int(Operator::LessThanOrEqual) << "2"
                                     << "3" << false;
    }

    void matches()
    {
        QFETCH(int, filterOperator);
        QFETCH(QString, filter);
        QFETCH(QString, text);
        QFETCH(bool, expected);
        // The cell's text is the left operand and the filter the right: GreaterThan with filter
        // "9" and text "10" asks whether 10 > 9.
        QCOMPARE(SheetFilterProxyModel::matches(text, {Operator(filterOperator), filter}),
                 expected);
    }

    void filtersRowsOfAColumn()
    {
        auto sheet = std::make_shared<SpreadsheetState>(SpreadsheetState::initial());
        sheet->rows()[4].cells[2].setValue(CellValue::fromText(QStringLiteral("needle")));
        sheet->rows()[9].cells[2].setValue(CellValue::fromText(QStringLiteral("Needles")));
        SheetTableModel model;
        model.setSheet(sheet);
        SheetFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        proxy.setColumnFilter(2, {Operator::Contains, QStringLiteral("needle")});
        QCOMPARE(proxy.rowCount(), 2);
        // The second shown row is source row 9, whose "Needles" matches despite its capital.
        QCOMPARE(proxy.mapToSource(proxy.index(1, 2)).row(), 9);
        QVERIFY(proxy.hasFilter(2));
        // An empty filter text removes the column's filter instead of matching against nothing, so
        // hasFilter() turns false as well.
        proxy.setColumnFilter(2, {Operator::Contains, QString()});
        QCOMPARE(proxy.rowCount(), 1000);
        QVERIFY(!proxy.hasFilter(2));
    }

    void withoutFilterRowsAreTheSources()
    {
        Fixture f;
        QCOMPARE(f.proxy.rowCount(), 1000);
        // Checks the mapping in both directions, including the last row, where an offset by one
        // would show.
        QCOMPARE(f.proxy.mapToSource(f.proxy.index(999, 3)), f.model.index(999, 3));
        QCOMPARE(f.proxy.mapFromSource(f.model.index(4, 2)), f.proxy.index(4, 2));
        f.model.addRow();
        QCOMPARE(f.proxy.rowCount(), 1001);
        QCOMPARE(f.proxy.index(1000, 0).data().toLongLong(), 1001);
    }

    void persistentCellsFollowFiltersAndSorts()
    {
        Fixture f;
        // Taken before any filter or sort, on the cell holding "Needles", so that its row has to
        // be updated by every layout change below.
        const QPersistentModelIndex needle(f.proxy.index(9, 2));
        f.proxy.setColumnFilter(2, {Operator::Contains, QStringLiteral("needle")});
        QCOMPARE(f.shownNumbers(), (QList<qint64>{5, 10}));
        QCOMPARE(needle.row(), 1);
        // Capitals sort first.
        f.proxy.sort(2, Qt::AscendingOrder);
        QCOMPARE(f.shownNumbers(), (QList<qint64>{10, 5}));
        QCOMPARE(needle.row(), 0);
        QCOMPARE(needle.data().toString(), QStringLiteral("Needles"));
        f.proxy.clearFilters();
        QCOMPARE(f.proxy.rowCount(), 1000);
        QCOMPARE(needle.data().toString(), QStringLiteral("Needles"));
        // The expected row is read from the index because the sort has moved it: sorting reorders
        // the sheet itself, and without a filter proxy row n is again source row n.
        QCOMPARE(f.proxy.mapToSource(needle), f.model.index(needle.row(), 2));
        // A row the filter hid is gone for good.
        const QPersistentModelIndex hidden(f.proxy.index(500, 1));
        f.proxy.setColumnFilter(2, {Operator::Contains, QStringLiteral("needle")});
        QVERIFY(!hidden.isValid());
    }

    void editedCellsJoinOrLeaveTheFilter()
    {
        Fixture f;
        f.proxy.setColumnFilter(2, {Operator::Contains, QStringLiteral("needle")});
        // Edits go through the model here, since its signals are what make the proxy test the row
        // again. Row 700 joins at its place in source order.
        QVERIFY(f.model.changeCellValue(f.model.index(700, 2),
                                        CellValue::fromText(QStringLiteral("a needle"))));
        QCOMPARE(f.shownNumbers(), (QList<qint64>{5, 10, 701}));
        QVERIFY(f.model.changeCellValue(f.model.index(4, 2), CellValue::fromText(QString())));
        QCOMPARE(f.shownNumbers(), (QList<qint64>{10, 701}));
        // With row 4 gone, source row 9 is proxy row 0 and source row 700 is proxy row 1. A hidden
        // source row maps to an invalid index.
        QCOMPARE(f.proxy.mapFromSource(f.model.index(700, 2)), f.proxy.index(1, 2));
        QVERIFY(!f.proxy.mapFromSource(f.model.index(4, 2)).isValid());
    }

    void addedRowsShowWhereTheyPass()
    {
        Fixture f;
        // Also shows that numbers are compared as numbers: as text, "1000" would sort before "997"
        // and drop out.
        f.proxy.setColumnFilter(0, {Operator::GreaterThan, QStringLiteral("997")});
        QCOMPARE(f.shownNumbers(), (QList<qint64>{998, 999, 1000}));
        f.model.addRow();
        QCOMPARE(f.shownNumbers(), (QList<qint64>{998, 999, 1000, 1001}));
        // No cell in column B contains "x", so nothing is left to show, yet the header must still
        // answer.
        f.proxy.setColumnFilter(2, {Operator::Contains, QStringLiteral("x")});
        QCOMPARE(f.proxy.rowCount(), 0);
        QCOMPARE(f.proxy.headerData(2, Qt::Horizontal).toString(), QStringLiteral("B"));
        // The new row's number is above 997, but its column B has no "x", so the source grows
        // while the proxy stays empty.
        f.model.addRow();
        QCOMPARE(f.proxy.rowCount(), 0);
    }

    void newSheetKeepsTheFilter()
    {
        Fixture f;
        f.proxy.setColumnFilter(2, {Operator::Contains, QStringLiteral("needle")});
        auto other = std::make_shared<SpreadsheetState>(SpreadsheetState::initial());
        other->rows()[2].cells[2].setValue(CellValue::fromText(QStringLiteral("needle")));
        f.model.setSheet(other);
        // The filter is not set again: the new sheet's match in row 2 shows as 3, and rows 5 and
        // 10 of the old sheet are gone.
        QCOMPARE(f.shownNumbers(), (QList<qint64>{3}));
    }
};

// Models need no window system, so a QCoreApplication is enough. The moc include below is required
// because the Q_OBJECT class lives in this source file.
QTEST_GUILESS_MAIN(SheetFilterProxyModelTest)
#include "sheet_filter_proxy_model_test.moc"
