/*
 * Exercises a list model that is handed a whole new list and reaches it from the old one by
 * inserting, removing, moving and changing rows. A small record type and a model over it let each
 * test write its lists as short strings, fill the model with one, replace it with another and
 * compare what is then shown and signalled. Signal listeners are attached after the first filling,
 * so they count only the second step. Where blocks come, go or move, a model tester also fails the
 * test if signals and rows disagree.
 */
#include "global/models/record_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace pelorin;

namespace {

// One record: the id says which row it is, and the text is what may change while the row stays the
// same.
struct Row
{
    QString id;
    QString text;
};

class RowModel : public global::RecordListModel<Row>
{
public:
    // The base class gets a function that reads a record's id, which is how it can match old
    // records with new ones without knowing their type.
    RowModel()
        : RecordListModel([](const Row &row) { return row.id; })
    {}

protected:
    // Answers the display role alone, with id and text joined as in the specs, so a shown list can
    // be compared with the string it was made from.
    QVariant recordData(const Row &row, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return row.id + QLatin1Char(':') + row.text;
    }
};

// Turns a spec such as "a:1 b:2" into records, splitting at spaces and then at the colon. An empty
// spec gives no records because empty parts are skipped, and a bare "a" gets an empty text, since
// value(1) returns a default string where at(1) would assert.
QList<Row> rows(const QString &spec)
{
    QList<Row> out;
    for (const QString &part : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList bits = part.split(QLatin1Char(':'));
        out.append({bits.at(0), bits.value(1)});
    }
    return out;
}

// The reverse of rows(), read through index() and data() as a view would, so it tests what the
// model answers and not just what it stores.
QString shown(const RowModel &model)
{
    QStringList parts;
    for (int row = 0; row < model.rowCount(); ++row)
        parts.append(model.data(model.index(row), Qt::DisplayRole).toString());
    return parts.join(QLatin1Char(' '));
}

} // namespace

class RecordListModelTest : public QObject
{
    Q_OBJECT

private slots:
    void appliesANewListRowByRow_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("shownAfter");
        // The expected count of modelReset signals is 0 in each case, even when the list is filled
        // from nothing or emptied: a reset would cost a view its selection and scroll position.
        QTest::addColumn<int>("resets");
        QTest::newRow("fromEmpty") << ""
                                   << "a:1 b:2"
                                   << "a:1 b:2" << 0;
        QTest::newRow("appended") << "a:1"
                                  << "a:1 b:2"
                                  << "a:1 b:2" << 0;
        QTest::newRow("prepended") << "b:2"
                                   << "a:1 b:2"
                                   << "a:1 b:2" << 0;
        QTest::newRow("removedMiddle") << "a:1 b:2 c:3"
                                       << "a:1 c:3"
                                       << "a:1 c:3" << 0;
        QTest::newRow("changedText") << "a:1 b:2"
                                     << "a:1 b:9"
                                     << "a:1 b:9" << 0;
        QTest::newRow("reordered") << "a:1 b:2 c:3"
                                   << "c:3 a:1 b:2"
                                   << "c:3 a:1 b:2" << 0;
        // All kinds of change at once: b and d go, e comes in at the front, c moves ahead of a,
        // and a's text turns from 1 to 0.
        QTest::newRow("mixed") << "a:1 b:2 c:3 d:4"
                               << "e:5 c:3 a:0"
                               << "e:5 c:3 a:0" << 0;
        // Both new records have the id a, and only the first may become a row; otherwise rowOfId
        // could not name one row for it.
        QTest::newRow("duplicateIdKeepsFirst") << ""
                                               << "a:1 a:2"
                                               << "a:1" << 0;
        QTest::newRow("cleared") << "a:1 b:2"
                                 << ""
                                 << "" << 0;
        QTest::newRow("threeBlocksNew") << "b:2 d:4"
                                        << "a:1 b:2 c:3 d:4 e:5"
                                        << "a:1 b:2 c:3 d:4 e:5" << 0;
        QTest::newRow("twoBlocksGone") << "a:1 b:2 c:3 d:4 e:5"
                                       << "b:2 d:4"
                                       << "b:2 d:4" << 0;
        QTest::newRow("goneAndNewInOrder") << "a:1 b:2 c:3"
                                           << "b:2 c:9 d:4"
                                           << "b:2 c:9 d:4" << 0;
        // New rows stand on both sides of kept rows that also swap places, so target positions
        // have to take both insertions and moves into account.
        QTest::newRow("newThenMoved") << "a:1 b:2 c:3"
                                      << "x:0 c:3 a:1 y:0"
                                      << "x:0 c:3 a:1 y:0" << 0;
    }

    void appliesANewListRowByRow()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, shownAfter);
        QFETCH(int, resets);
        // A list handed over is taken apart; one the caller keeps must stay as it was.
        for (const bool callerKeepsList : {false, true}) {
            RowModel model;
            // Checks the model's signals and indexes against its rows at every change, and reports
            // a mismatch as a failure of this test.
            QAbstractItemModelTester tester(&model,
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
            model.setRecords(rows(before));
            QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
            // Whenever a view hears of rows, each row's record is the one with that row's id.
            const auto recordsMatchRows = [&model] {
                // A failed QCOMPARE returns from this lambda only, but it still marks the running
                // test as failed.
                QCOMPARE(model.records().size(), qsizetype(model.rowCount()));
                for (int row = 0; row < model.rowCount(); ++row)
                    QCOMPARE(model.rowOfId(model.recordAt(row).id), row);
            };
            connect(&model, &QAbstractItemModel::rowsInserted, &model, recordsMatchRows);
            connect(&model, &QAbstractItemModel::rowsRemoved, &model, recordsMatchRows);
            connect(&model, &QAbstractItemModel::rowsMoved, &model, recordsMatchRows);
            // Passing kept leaves the caller holding the same implicitly shared list, whereas the
            // temporary made by rows(after) belongs to the model alone.
            const QList<Row> kept = rows(after);
            if (callerKeepsList)
                model.setRecords(kept);
            else
                model.setRecords(rows(after));
            QCOMPARE(shown(model), shownAfter);
            QCOMPARE(reset.size(), resets);
            // Compares kept with a freshly parsed list, so a record whose strings were moved out
            // of the caller's list would show up here.
            for (qsizetype i = 0; i < kept.size(); ++i)
                QCOMPARE(kept.at(i).id + kept.at(i).text,
                         rows(after).at(i).id + rows(after).at(i).text);
            for (int row = 0; row < model.rowCount(); ++row)
                QCOMPARE(model.rowOfId(model.recordAt(row).id), row);
        }
    }

    // With a comparison set, only kept rows that show something else are reported, wherever
    // they moved to.
    void reportsOnlyChangedRows_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("reported");
        QTest::newRow("sameOrder") << "a:1 b:2 c:3"
                                   << "a:1 b:9 c:3"
                                   << "b";
        QTest::newRow("withNewAndGone") << "a:1 b:2 c:3"
                                        << "x:0 b:2 c:8"
                                        << "c";
        // c goes to the front with a new text and is reported; a and b merely shift down a row,
        // which is no change of data.
        QTest::newRow("moved") << "a:1 b:2 c:3"
                               << "c:7 a:1 b:2"
                               << "c";
        QTest::newRow("nothing") << "a:1 b:2"
                                 << "a:1 b:2"
                                 << "";
    }

    void reportsOnlyChangedRows()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, reported);
        RowModel model;
        // Only the texts are compared, as the two records handed in stand for the same id.
        model.setSame([](const Row &a, const Row &b) { return a.text == b.text; });
        model.setRecords(rows(before));
        QStringList changed;
        connect(&model,
                &QAbstractItemModel::dataChanged,
                &model,
                [&model, &changed](const QModelIndex &from, const QModelIndex &to) {
                    // One signal may cover a range of rows, so each row from first to last is
                    // noted by its id.
                    for (int row = from.row(); row <= to.row(); ++row)
                        changed.append(model.recordAt(row).id);
                });
        model.setRecords(rows(after));
        QCOMPARE(changed.join(QLatin1Char(' ')), reported);
        // Colons are dropped on both sides, so only ids and texts are compared. The new text must
        // be in place even for rows that moved.
        QCOMPARE(shown(model).remove(QLatin1Char(':')), QString(after).remove(QLatin1Char(':')));
    }

    void insertsABlockOfRecords_data()
    {
        QTest::addColumn<QString>("before");
        // The row before which the block goes; a value equal to the row count appends, as in
        // atEnd, where one row exists and the block goes in at 1.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("shownAfter");
        QTest::newRow("atFront") << "c:3 d:4" << 0 << "a:1 b:2"
                                 << "a:1 b:2 c:3 d:4";
        QTest::newRow("inMiddle") << "a:1 d:4" << 1 << "b:2 c:3"
                                  << "a:1 b:2 c:3 d:4";
        QTest::newRow("atEnd") << "a:1" << 1 << "b:2 c:3"
                               << "a:1 b:2 c:3";
        QTest::newRow("intoEmpty") << "" << 0 << "a:1"
                                   << "a:1";
    }

    // One insertion signal for the block, records in their order, every id found at its row.
    void insertsABlockOfRecords()
    {
        QFETCH(QString, before);
        QFETCH(int, row);
        QFETCH(QString, inserted);
        QFETCH(QString, shownAfter);
        RowModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRecords(rows(before));
        QSignalSpy insertions(&model, &QAbstractItemModel::rowsInserted);
        model.insertRecords(row, rows(inserted));
        QCOMPARE(insertions.size(), 1);
        QCOMPARE(shown(model), shownAfter);
        // Rows behind the block have shifted, so their ids must be found at the new places too: in
        // inMiddle, d goes from row 1 to row 3.
        for (int at = 0; at < model.rowCount(); ++at)
            QCOMPARE(model.rowOfId(model.recordAt(at).id), at);
    }

    void answersOnlyForItsRows()
    {
        RowModel model;
        model.setRecords(rows(QStringLiteral("a:1 b:2")));
        // Without a role, data() asks for Qt::DisplayRole.
        QCOMPARE(model.data(model.index(1)).toString(), QStringLiteral("b:2"));
        QVERIFY(!model.data(model.index(1), Qt::ToolTipRole).isValid());
        QVERIFY(!model.data(QModelIndex()).isValid());
        // An index kept past the list's shrinking reads nothing.
        const QModelIndex stale = model.index(1);
        model.setRecords(rows(QStringLiteral("a:1")));
        QVERIFY(!model.data(stale).isValid());
    }

    void keptRowKeepsItsPersistentIndex()
    {
        RowModel model;
        model.setRecords(rows("a:1 b:2 c:3"));
        // Unlike a plain index, a persistent one is updated by the model's row signals. Here a
        // goes, z comes in and b passes c, taking b from row 1 to row 2; removing b and inserting
        // it again would leave the index invalid.
        const QPersistentModelIndex b(model.index(1));
        model.setRecords(rows("z:0 c:3 b:2"));
        QVERIFY(b.isValid());
        QCOMPARE(b.row(), 2);
        QCOMPARE(model.rowOfId(QStringLiteral("b")), 2);
        QCOMPARE(model.rowOfId(QStringLiteral("a")), -1);
    }

    void neighbouringRowsComeAndGoTogether_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("insertions");
        QTest::addColumn<int>("removals");
        QTest::newRow("blockInFront") << "c d"
                                      << "a b c d" << 1 << 0;
        QTest::newRow("blockGoneInFront") << "a b c d"
                                          << "c d" << 0 << 1;
        // The kept c parts the leaving rows into a b and d e, so two removals are expected, not
        // four.
        QTest::newRow("twoBlocksGone") << "a b c d e"
                                       << "c" << 0 << 2;
        QTest::newRow("twoBlocksNew") << "c"
                                      << "a b c d e" << 2 << 0;
    }

    void neighbouringRowsComeAndGoTogether()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, insertions);
        QFETCH(int, removals);
        RowModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRecords(rows(before));
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        model.setRecords(rows(after));
        QCOMPARE(inserted.size(), insertions);
        QCOMPARE(removed.size(), removals);
        // These specs have no texts, so each row shows as an id with a bare colon; without the
        // colons it reads like the spec.
        QCOMPARE(shown(model).remove(QLatin1Char(':')), after);
    }
};

QTEST_GUILESS_MAIN(RecordListModelTest)
#include "record_list_model_test.moc"
