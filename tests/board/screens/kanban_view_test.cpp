#include "board/screens/kanban_view.h"

#include "board/widgets/kanban_column.h"
#include "board/widgets/task_list_model.h"
#include "board/widgets/task_rows_proxy.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/confirm_dialog.h"
#include "tests/board/support/board_views_fixture.h"
#include "tests/support/shown_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

using namespace pelorin;
using board::KanbanColumn;
using board::KanbanView;
using testing::BoardViewsFixture;
using testing::Reply;

namespace {

QJsonArray tasks()
{
    return {BoardViewsFixture::task("a", "One", "s1", 0),
            BoardViewsFixture::task("b", "Two", "s1", 1),
            BoardViewsFixture::task("c", "Three", "s2", 0),
            BoardViewsFixture::task("d", "Elsewhere", "s9", 0)};
}

struct Shown
{
    global::AppFrame frame;
    KanbanView *view;

    explicit Shown(BoardViewsFixture &f)
        : view(new KanbanView(*f.env.container))
    {
        frame.setContent(view);
        frame.resize(1280, 720);
        frame.show();
    }

    KanbanColumn *column(const QString &statusId) const
    {
        for (KanbanColumn *column : view->columns()) {
            if (column->statusId() == statusId)
                return column;
        }
        return nullptr;
    }

    bool ready() const
    {
        return QTest::qWaitFor(
            [&] { return view->columns().size() == 2 && view->shownTasks()->rowCount() == 4; },
            5000);
    }
};

} // namespace

class KanbanViewTest : public QObject
{
    Q_OBJECT

private slots:
    void columnsForTaskStatusesByPosition()
    {
        BoardViewsFixture f(tasks());
        Shown shown(f);
        QVERIFY(shown.ready());
        QCOMPARE(shown.view->columns().at(0)->statusId(), QStringLiteral("s2"));
        QCOMPARE(shown.view->columns().at(1)->statusId(), QStringLiteral("s1"));
        QCOMPARE(shown.column("s1")->taskIds(), QStringList({"a", "b"}));
        QCOMPARE(shown.view->columns().at(0)->width(), KanbanColumn::columnWidth);
        // Six digits and eight digits with the same red, green and blue give one header colour.
        QCOMPARE(KanbanColumn::headerColorOf("#4caf50"), KanbanColumn::headerColorOf("#ff4caf50"));
        QCOMPARE(KanbanColumn::headerColorOf("#4caf50").alphaF(), 0.9f);
        QCOMPARE(KanbanColumn::headerColorOf("#nothex").rgb(), QColor(0xFF9E9E9E).rgb());
    }

    void dropSendsTheMappedMove_data()
    {
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("card");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("shownInTarget");
        QTest::newRow("onFirstCard") << "c"
                                     << "s1" << 0 << QByteArray(R"({"status":"s1","position":0})")
                                     << QStringList{"c", "a", "b"};
        QTest::newRow("onHeader") << "c"
                                  << "s1" << -1 << QByteArray(R"({"status":"s1","position":2})")
                                  << QStringList{"a", "b", "c"};
        QTest::newRow("ownPlace") << "a"
                                  << "s1" << 0 << QByteArray(R"({"status":"s1","position":2})")
                                  << QStringList{"b", "a"};
    }
    void dropSendsTheMappedMove()
    {
        QFETCH(QString, task);
        QFETCH(QString, status);
        QFETCH(int, card);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, shownInTarget);
        BoardViewsFixture f(tasks());
        Shown shown(f);
        QVERIFY(shown.ready());
        shown.view->dropTask(status, task, card);
        // Shown at once, before the reply.
        QVERIFY(shown.view->isMoving());
        QCOMPARE(shown.column(status)->taskIds(), shownInTarget);
        QVERIFY(f.waitForRequests("POST", "/board/tasks/" + task + "/move/"));
        QCOMPARE(f.env.backend.requestsTo("POST", "/board/tasks/" + task + "/move/").first().json(),
                 QJsonDocument::fromJson(body).object());
        QVERIFY(QTest::qWaitFor([&] { return !shown.view->isMoving(); }, 5000));
    }

    void failedMoveReturnsToTheFilteredList()
    {
        BoardViewsFixture f(tasks());
        f.env.backend.on("POST", "/board/tasks/c/move/", Reply::raw(500, "nope"));
        Shown shown(f);
        QVERIFY(shown.ready());
        shown.view->dropTask("s1", "c", 0);
        QCOMPARE(shown.column("s1")->taskIds(), QStringList({"c", "a", "b"}));
        QVERIFY(QTest::qWaitFor([&] { return !shown.view->isMoving(); }, 5000));
        QCOMPARE(shown.column("s1")->taskIds(), QStringList({"a", "b"}));
        QCOMPARE(shown.column("s2")->taskIds(), QStringList({"c"}));
        QCOMPARE(shown.frame.currentMessage(),
                 QStringLiteral("Failed to move task: Exception: Failed to update task: nope"));
    }

    void columnReorderSendsTheNewOrder()
    {
        BoardViewsFixture f(tasks());
        Shown shown(f);
        QVERIFY(shown.ready());
        const int loads = int(f.env.backend.requestsTo("GET", "/board/statuses/").size());
        shown.view->reorderColumns(0, 2);
        QVERIFY(f.waitForRequests("PATCH", "/board/statuses/s2/"));
        QCOMPARE(f.env.backend.requestsTo("PATCH", "/board/statuses/s1/").first().body,
                 QByteArray(R"({"position":0})"));
        QCOMPARE(f.env.backend.requestsTo("PATCH", "/board/statuses/s2/").first().body,
                 QByteArray(R"({"position":1})"));
        QVERIFY(f.waitForRequests("GET", "/board/statuses/", loads + 1));
        // Not shown at once: the columns keep the loaded order until the reload arrives.
        QCOMPARE(shown.view->columns().at(0)->statusId(), QStringLiteral("s2"));
    }

    void failedReorderReloadsAndTells()
    {
        BoardViewsFixture f(tasks());
        f.env.backend.on("PATCH", "/board/statuses/s1/", Reply::raw(500, "down"));
        Shown shown(f);
        QVERIFY(shown.ready());
        const int loads = int(f.env.backend.requestsTo("GET", "/board/statuses/").size());
        shown.view->reorderColumns(0, 2);
        QVERIFY(QTest::qWaitFor([&] { return !shown.frame.currentMessage().isEmpty(); }, 5000));
        QCOMPARE(
            shown.frame.currentMessage(),
            QStringLiteral("Failed to reorder statuses: Failed to update status position: down"));
        // The loop stopped at the failing request.
        QVERIFY(f.env.backend.requestsTo("PATCH", "/board/statuses/s2/").isEmpty());
        QVERIFY(f.waitForRequests("GET", "/board/statuses/", loads + 1));
    }

    void deleteFromACard_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("cancelKeepsTheTask") << false;
        QTest::newRow("deleteSends") << true;
    }
    void deleteFromACard()
    {
        QFETCH(bool, confirm);
        BoardViewsFixture f(tasks());
        Shown shown(f);
        QVERIFY(shown.ready());
        emit shown.column("s2")->deleteRequested("c");
        global::ConfirmDialog *dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dialog = testing::shownDialog<global::ConfirmDialog>()), 3000);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Delete Task"));
        bool hasQuestion = false;
        for (QLabel *label : dialog->findChildren<QLabel *>())
            hasQuestion = hasQuestion || label->text() == QStringLiteral("Delete \"Three\"?");
        QVERIFY(hasQuestion);
        QTest::mouseClick(confirm ? dialog->confirmButton() : dialog->cancelButton(),
                          Qt::LeftButton);
        if (confirm) {
            QVERIFY(f.waitForRequests("DELETE", "/board/tasks/c/"));
        } else {
            QVERIFY(f.settled());
            QVERIFY(f.env.backend.requestsTo("DELETE", "/board/tasks/c/").isEmpty());
        }
    }

    void horizontalWheelMovesTheRow()
    {
        BoardViewsFixture f(tasks());
        Shown shown(f);
        QVERIFY(shown.ready());
        shown.frame.resize(500, 600);
        QScrollBar *bar = shown.view->row()->horizontalScrollBar();
        QVERIFY(QTest::qWaitFor([&] { return bar->maximum() > 0; }, 3000));
        bar->setValue(0);
        QWidget *viewport = shown.view->row()->viewport();
        QWheelEvent sideways(QPointF(10, 10),
                             viewport->mapToGlobal(QPointF(10, 10)),
                             QPoint(-30, 0),
                             QPoint(-30, 0),
                             Qt::NoButton,
                             Qt::NoModifier,
                             Qt::NoScrollPhase,
                             false);
        QApplication::sendEvent(viewport, &sideways);
        QCOMPARE(bar->value(), 30);
    }
};

QTEST_MAIN(KanbanViewTest)
#include "kanban_view_test.moc"
