#include "doc/widgets/sheet_filter_proxy_model.h"

#include "doc/widgets/sheet_table_model.h"

#include <QTest>

using namespace pelorin::doc;
using Operator = SheetFilterProxyModel::FilterOperator;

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
        QTest::newRow("equalsNotPrefix") << int(Operator::Equals) << "pe"
                                         << "pear" << false;
        QTest::newRow("startsWith") << int(Operator::StartsWith) << "ba"
                                    << "banana" << true;
        QTest::newRow("endsWith") << int(Operator::EndsWith) << "na"
                                  << "banana" << true;
        QTest::newRow("greaterByNumber") << int(Operator::GreaterThan) << "9"
                                         << "10" << true;
        QTest::newRow("greaterByText") << int(Operator::GreaterThan) << "b"
                                       << "apple" << false;
        QTest::newRow("greaterOrEqual") << int(Operator::GreaterThanOrEqual) << "10"
                                        << "10.0" << true;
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
        QCOMPARE(proxy.mapToSource(proxy.index(1, 2)).row(), 9);
        QVERIFY(proxy.hasFilter(2));
        proxy.setColumnFilter(2, {Operator::Contains, QString()});
        QCOMPARE(proxy.rowCount(), 1000);
        QVERIFY(!proxy.hasFilter(2));
    }
};

QTEST_GUILESS_MAIN(SheetFilterProxyModelTest)
#include "sheet_filter_proxy_model_test.moc"
