/*
 * Checks a list model of workflows through its rows, its active count and the signals it emits,
 * when two workflows share an id. One model goes through append, replace and removal in a single
 * test, so each expectation depends on the rows left by the step before.
 */
#include "workflow/screens/workflow_list_model.h"

#include <QSignalSpy>
#include <QTest>

using namespace pelorin::workflow;

namespace {

Workflow workflow(const QString &id, const QString &title, bool active = true)
{
    Workflow result;
    result.id = id;
    result.title = title;
    result.isActive = active;
    return result;
}

// Reads through index and role as a view would, so role data is tested as well as row order.
QStringList titles(const WorkflowListModel &model)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result.append(model.index(row).data(WorkflowListModel::TitleRole).toString());
    return result;
}

} // namespace

class WorkflowListModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Two workflows saved in the same millisecond share an id; both get a card.
    void repeatedIdsKeepTheirRows()
    {
        const QString moment = QStringLiteral("2025-03-05 18:30:00.000");
        WorkflowListModel model({workflow(QStringLiteral("default-1"), QStringLiteral("A"))});
        // Attached after construction, so the row for A is not counted.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        model.append(workflow(moment, QStringLiteral("B")));
        model.append(workflow(moment, QStringLiteral("C"), false));
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(titles(model), (QStringList{"A", "B", "C"}));
        // Rows 1 and 2 both carry the id; the first one must be returned.
        QCOMPARE(model.rowOf(moment), 1);
        QCOMPARE(model.activeCount(), 2);

        // A change goes to the first workflow with the id.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QVERIFY(model.replace(workflow(moment, QStringLiteral("B2"), false)));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(titles(model), (QStringList{"A", "B2", "C"}));
        // B2 replaces an active B with an inactive workflow, so the count falls from 2 to 1.
        QCOMPARE(model.activeCount(), 1);
        QVERIFY(!model.replace(workflow(QStringLiteral("none"), QStringLiteral("X"))));

        // A deletion removes every workflow with the id.
        QSignalSpy counted(&model, &WorkflowListModel::activeCountChanged);
        model.removeAll(moment);
        QCOMPARE(titles(model), QStringList{"A"});
        QCOMPARE(counted.size(), 1);
        // Both removed rows were inactive, so the signal is expected once even though the count
        // stays 1.
        QCOMPARE(counted.first().at(0).toInt(), 1);
        QCOMPARE(model.workflows().size(), 1);
    }
};

QTEST_MAIN(WorkflowListModelTest)
#include "workflow_list_model_test.moc"
