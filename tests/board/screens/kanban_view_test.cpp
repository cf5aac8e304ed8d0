/*
 * Drives a kanban view inside an application frame against a fake backend, and checks both what
 * the columns show and which HTTP requests leave. A test fills a fixture with tasks and any
 * special replies, builds Shown on it, waits for the load, then calls the view, emits a column's
 * signal or sends input events. Loading and saving are asynchronous, so results are polled with a
 * timeout or read after a request has been seen. The fixture is declared before Shown because the
 * view is built on the container inside it and must be destroyed first.
 */
#include "board/screens/kanban_view.h"

#include "board/screens/task_form.h"
#include "board/services/board_providers.h"
#include "board/widgets/kanban_column.h"
#include "board/widgets/kanban_task_list.h"
#include "board/widgets/task_list_model.h"
#include "board/widgets/task_rows_proxy.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/confirm_dialog.h"
#include "tests/board/support/board_views_fixture.h"
#include "tests/support/reader_listening.h"
#include "tests/support/shown_dialog.h"
#include "tests/support/user_input.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

using namespace pelorin;
using board::KanbanColumn;
using board::KanbanView;
using testing::BoardViewsFixture;
using testing::Reply;

namespace {

// Four tasks over three status ids. The tests expect columns for s1 and s2 only, so d, with status
// s9, is counted among the loaded tasks but appears in no column.
QJsonArray tasks()
{
    return {BoardViewsFixture::task("a", "One", "s1", 0),
            BoardViewsFixture::task("b", "Two", "s1", 1),
            BoardViewsFixture::task("c", "Three", "s2", 0),
            BoardViewsFixture::task("d", "Elsewhere", "s9", 0)};
}

// Holds a view in a visible frame of fixed size. Shown never deletes the view itself; it hands it
// to the frame as content, so use the pointer only while the frame lives.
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

    // Looks a column up by status id, since its place in the row does not follow the ids. The
    // result is null until that column exists, and the tests dereference it at once, so wait for
    // the columns first.
    KanbanColumn *column(const QString &statusId) const
    {
        for (KanbanColumn *column : view->columns()) {
            if (column->statusId() == statusId)
                return column;
        }
        return nullptr;
    }

    // Waits for both loads: two columns from the statuses and four rows from tasks(), d included.
    // With other test data the counts never match and it returns false after five seconds. It
    // returns a bool so that QVERIFY stands in the test itself, where a failure ends the test.
    bool ready() const
    {
        return QTest::qWaitFor(
            [&] { return view->columns().size() == 2 && view->shownTasks()->rowCount() == 4; },
            5000);
    }
};

// The task form open now, or null.
board::TaskForm *openForm(QWidget *window)
{
    // A closing form can still be a child of the window, so finding one is not enough; without the
    // isClosing() check a test would take the old form for a newly opened one.
    for (auto *form : window->findChildren<board::TaskForm *>()) {
        if (!form->isClosing())
            return form;
    }
    return nullptr;
}

// The kanban lists that a Focus event named, each with the row it named.
QList<QPair<QObject *, int>> &focusEvents()
{
    // The accessibility handler is a plain function pointer and cannot capture anything, so the
    // events are kept in a static. It outlives a test run, which is why the test clears it before
    // recording.
    static QList<QPair<QObject *, int>> events;
    return events;
}

void recordFocus(QAccessibleEvent *event)
{
    // child() is the row the list named, or -1 when the event concerns the list as a whole. Events
    // from other widgets are dropped, so focus passing through the form or a dialog leaves no
    // entry.
    if (event->type() == QAccessible::Focus
        && qobject_cast<board::KanbanTaskList *>(event->object()))
        focusEvents().append({event->object(), event->child()});
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies rows to the slot
// of the same name, which then runs once per row. Each run builds its own fixture and view, so the
// recorded requests start afresh.
class KanbanViewTest : public QObject
{
    Q_OBJECT

private slots:
    void columnsForTaskStatusesByPosition()
    {
        BoardViewsFixture f(tasks());
        Shown shown(f);
        QVERIFY(shown.ready());
        // s2 is expected ahead of s1, so the order can come neither from the ids nor from the
        // tasks, where s1 appears first.
        QCOMPARE(shown.view->columns().at(0)->statusId(), QStringLiteral("s2"));
        QCOMPARE(shown.view->columns().at(1)->statusId(), QStringLiteral("s1"));
        QCOMPARE(shown.column("s1")->taskIds(), QStringList({"a", "b"}));
        QCOMPARE(shown.view->columns().at(0)->width(), KanbanColumn::columnWidth);
        // Six digits and eight digits with the same red, green and blue give one header colour.
        QCOMPARE(KanbanColumn::headerColorOf("#4caf50"), KanbanColumn::headerColorOf("#ff4caf50"));
        QCOMPARE(KanbanColumn::headerColorOf("#4caf50").alphaF(), 0.9f);
        // An unreadable colour falls back to a grey. Comparing rgb() leaves the alpha out, because
        // it reports every colour as opaque.
        QCOMPARE(KanbanColumn::headerColorOf("#nothex").rgb(), QColor(0xFF9E9E9E).rgb());
    }

    void columnsBuildTheirCardsAsTheyComeIntoView()
    {
        BoardViewsFixture f(tasks());
        QJsonArray statuses;
        // Makes s0 to s11, so the index in the row equals the number in the id: tasks a and b,
        // with status s1, belong to columns.at(1). The route is replaced before Shown is built, so
        // that the view's first load already gets twelve.
        for (int i = 0; i < 12; ++i) {
            statuses.append(QJsonObject{{"id", QStringLiteral("s%1").arg(i)},
                                        {"name", QStringLiteral("Status %1").arg(i)},
                                        {"type", "task"},
                                        {"color", "#ff2196f3"},
                                        {"position", i}});
        }
        f.env.backend.on("GET", "/board/statuses/", Reply::json(200, statuses));
        Shown shown(f);
        QVERIFY(QTest::qWaitFor([&] { return shown.view->columns().size() == 12; }, 5000));
        // Which columns are in view depends on the real geometry, so the window has to be exposed
        // before asking which lists were built.
        QVERIFY(QTest::qWaitForWindowExposed(&shown.frame));
        const QList<KanbanColumn *> columns = shown.view->columns();
        // The first columns show their cards; those far to the right have none built yet.
        QVERIFY(columns.first()->hasList());
        QVERIFY(!columns.last()->hasList());
        QTRY_COMPARE(columns.at(1)->taskIds(), QStringList({"a", "b"}));

        // Scrolled to the end of the row, the last columns build theirs.
        QScrollBar *bar = shown.view->row()->horizontalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        // A sideways turn of the wheel (a trackpad's swipe) over the row.
        QWidget *viewport = shown.view->row()->viewport();
        // Each turn carries only a horizontal angle of -120 and no pixel delta. The limit of 60
        // turns ends the loop if the bar does not move; the comparison after it then fails instead
        // of the test hanging.
        for (int turn = 0; turn < 60 && bar->value() < bar->maximum(); ++turn) {
            const QPointF at(viewport->width() / 2, 20);
            QWheelEvent swipe(at,
                              viewport->mapToGlobal(at),
                              QPoint(),
                              QPoint(-120, 0),
                              Qt::NoButton,
                              Qt::NoModifier,
                              Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(viewport, &swipe);
        }
        QCOMPARE(bar->value(), bar->maximum());
        // Not polled: sendEvent() returns after the event is handled, so the list has to be built
        // during the scrolling itself, not by a later timer.
        QVERIFY(columns.last()->hasList());
        QVERIFY(columns.last()->list()->isVisible());
    }

    void aCardsHeightFollowsItsChips()
    {
        QJsonObject task = BoardViewsFixture::task("a", "One", "s1", 0);
        task.insert("sprint_detail", QJsonObject{{"id", "sp1"}, {"name", "Sprint 1"}});
        task.insert("label_detail",
                    QJsonObject{{"id", "l1"}, {"name", "bug"}, {"color", "#e53935"}});
        BoardViewsFixture f({task, BoardViewsFixture::task("c", "Three", "s2", 0)});
        Shown shown(f);
        // ready() would time out here, as this fixture holds two tasks and not four.
        QVERIFY(QTest::qWaitFor([&] { return shown.view->shownTasks()->rowCount() == 2; }, 5000));
        board::KanbanTaskList *list = shown.column("s1")->list();
        // A list view may put off its layout, so visualRect() could still give the old size after
        // a data change. Forcing the layout on each call lets the polling checks see the new
        // height. With no row yet the index is invalid and the height is 0.
        const auto cardHeight = [list] {
            list->doItemsLayout();
            return list->visualRect(list->model()->index(0, 0)).height();
        };
        QTRY_VERIFY(cardHeight() > 0);
        const int oneLine = cardHeight();

        // A project name too long to share the line pushes the other chips onto another.
        task.insert("project_detail",
                    QJsonObject{{"id", "p1"}, {"name", "Apollo programme, second stage"}});
        // The backend serves f.tasks, so the new task is stored first and the provider invalidated
        // after; in the other order the reload could fetch the old one.
        f.tasks[0] = task;
        f.env.container->invalidate(board::getAllTasksProvider);
        QTRY_VERIFY(cardHeight() > oneLine);
        const int twoLines = cardHeight();
        // The other column's card, with its one chip, keeps its height.
        board::KanbanTaskList *other = shown.column("s2")->list();
        QVERIFY(other->visualRect(other->model()->index(0, 0)).height() < twoLines);

        task.insert("project_detail", QJsonObject{{"id", "p1"}, {"name", "Apollo"}});
        f.tasks[0] = task;
        f.env.container->invalidate(board::getAllTasksProvider);
        // Shrinking back to exactly the first height shows that the size is worked out again from
        // the present chips and not kept from the taller card.
        QTRY_COMPARE(cardHeight(), oneLine);
    }

    // "card" is the index of the card dropped on, or -1 for the header. "shownInTarget" is the
    // order expected in the target column before the server replies.
    void dropSendsTheMappedMove_data()
    {
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("card");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("shownInTarget");
        // Dropping on card 0 takes its place: c gets position 0 and pushes a and b down.
        QTest::newRow("onFirstCard") << "c"
                                     << "s1" << 0 << QByteArray(R"({"status":"s1","position":0})")
                                     << QStringList{"c", "a", "b"};
        // No card is hit, so c goes to the end: s1 holds a and b, which gives position 2.
        QTest::newRow("onHeader") << "c"
                                  << "s1" << -1 << QByteArray(R"({"status":"s1","position":2})")
                                  << QStringList{"a", "b", "c"};
        // Card a dropped on itself goes to the end of its own column. The position is again 2, the
        // count of s1 with a still in it, although a ends up at index 1 of the list.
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
        // Compared as parsed objects, so neither the order of the keys nor the spacing in the body
        // matters.
        QCOMPARE(f.env.backend.requestsTo("POST", "/board/tasks/" + task + "/move/").first().json(),
                 QJsonDocument::fromJson(body).object());
        QVERIFY(QTest::qWaitFor([&] { return !shown.view->isMoving(); }, 5000));
    }

    void failedMoveReturnsToTheFilteredList()
    {
        BoardViewsFixture f(tasks());
        // Fails only the move of c. The body "nope" is raw text, so that it can be recognised at
        // the end of the message shown to the user.
        f.env.backend.on("POST", "/board/tasks/c/move/", Reply::raw(500, "nope"));
        Shown shown(f);
        QVERIFY(shown.ready());
        shown.view->dropTask("s1", "c", 0);
        QCOMPARE(shown.column("s1")->taskIds(), QStringList({"c", "a", "b"}));
        QVERIFY(QTest::qWaitFor([&] { return !shown.view->isMoving(); }, 5000));
        // When the move ends in failure, the early placing of c in s1 is dropped and both columns
        // show the loaded tasks again.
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
        // Counts the status loads so far, so that the later wait asks for one more and is not
        // satisfied by the load that built the view.
        const int loads = int(f.env.backend.requestsTo("GET", "/board/statuses/").size());
        // The target index counts the places before the column is taken out: with [s2, s1], moving
        // 0 to 2 means past the end and gives [s1, s2]. So s1 is sent position 0 and s2 position
        // 1.
        shown.view->reorderColumns(0, 2);
        // The requests go out in the new order, s1 before s2, so once the one for s2 is seen,
        // first() on the s1 list has an entry to return.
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
        // s1 is the first column in the new order, so its failure comes before anything is sent
        // for s2.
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
        // Emits the column's signal directly, which tests the view's side of a delete without
        // finding the button on a card.
        emit shown.column("s2")->deleteRequested("c");
        global::ConfirmDialog *dialog = nullptr;
        // Polled, because the dialog need not be open when the signal returns. The inner
        // parentheses mark the assignment as intended; each try stores what it found, so the
        // dialog is set once the check passes.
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
            // An absent request proves nothing while work is still pending, so the test waits for
            // quiet before it looks.
            QVERIFY(f.settled());
            QVERIFY(f.env.backend.requestsTo("DELETE", "/board/tasks/c/").isEmpty());
        }
    }

    // After the task form closes, the column that keeps the keyboard has a current card: the
    // one edited, or after a delete the card that took its place, which Enter opens and a
    // reader hears.
    void aColumnKeepsACurrentCardAfterTheForm_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QString>("current");
        // An update leaves b current. A delete takes b, the last of two cards, out of s1, so the
        // current card becomes a, titled "One".
        QTest::newRow("update") << false << "Two";
        QTest::newRow("delete") << true << "One";
    }

    void aColumnKeepsACurrentCardAfterTheForm()
    {
        QFETCH(bool, remove);
        QFETCH(QString, current);
        BoardViewsFixture f(tasks());
        // The fake delete also removes the task from f.tasks, so that the reload after it returns
        // one card fewer in s1. The loop stops right after removeAt(), when the later indexes have
        // shifted.
        f.env.backend.on("DELETE", "/board/tasks/:id/", [&f](const testing::RecordedRequest &r) {
            for (qsizetype i = 0; i < f.tasks.size(); ++i) {
                if (f.tasks.at(i).toObject().value("id").toString() == r.pathParam("id")) {
                    f.tasks.removeAt(i);
                    break;
                }
            }
            return Reply::raw(204, QByteArray());
        });
        Shown shown(f);
        QVERIFY(shown.ready());
        // Key presses reach the list only if its window is active and the list has the focus.
        shown.frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&shown.frame));
        QListView *list = shown.column("s1")->list();
        QTRY_COMPARE(list->model()->rowCount(), 2);
        list->setFocus(Qt::TabFocusReason);
        // Getting the focus may or may not make the first card current. From no current card (row
        // -1) two presses reach row 1, from row 0 one does; the loop stops there, with a limit of
        // three.
        for (int press = 0; press < 3 && list->currentIndex().row() < 1; ++press)
            testing::tapKey(Qt::Key_Down);
        QCOMPARE(board::TaskListModel::taskOf(list->currentIndex())->title(),
                 QStringLiteral("Two"));
        testing::tapKey(Qt::Key_Return);
        board::TaskForm *form = nullptr;
        QTRY_VERIFY((form = openForm(&shown.frame)));
        QCOMPARE(form->titleLabel()->text(), QStringLiteral("Two"));

        focusEvents().clear();
        QAccessible::installUpdateHandler(&recordFocus);
        testing::ReaderListening listening;
        // A failing QVERIFY returns from the test at once, so a scope guard removes the handler on
        // every way out and later tests do not record into the list.
        const auto inactive = qScopeGuard([] { QAccessible::installUpdateHandler(nullptr); });
        // Qt's item views report focus changes only while accessibility is active; without this,
        // an empty event list would say nothing about the column.
        QVERIFY(QAccessible::isActive());
        if (remove) {
            testing::holdClickOn(form->deleteButton());
            global::ConfirmDialog *dialog = nullptr;
            QTRY_VERIFY((dialog = testing::shownDialog<global::ConfirmDialog>()));
            testing::holdClickOn(dialog->confirmButton());
            QVERIFY(f.waitForRequests("DELETE", "/board/tasks/b/"));
        } else {
            testing::holdClickOn(form->submitButton());
            QVERIFY(f.waitForRequests("PATCH", "/board/tasks/b/"));
        }
        QTRY_VERIFY(!openForm(&shown.frame));
        QVERIFY(f.settled());
        QTRY_COMPARE(list->model()->rowCount(), remove ? 1 : 2);
        QCOMPARE(QApplication::focusWidget(), list);
        QVERIFY(list->currentIndex().isValid());
        QCOMPARE(board::TaskListModel::taskOf(list->currentIndex())->title(), current);
        // A reader heard the column's current card last.
        QVERIFY(!focusEvents().isEmpty());
        QCOMPARE(focusEvents().constLast().first, list);
        // A row of -1 would mean that the reader was told of the list but of no card in it.
        QVERIFY(focusEvents().constLast().second >= 0);
        // Enter must open the form of the current card, which shows that the index is usable after
        // the reload and not merely valid.
        testing::tapKey(Qt::Key_Return);
        QTRY_VERIFY((form = openForm(&shown.frame)));
        QCOMPARE(form->titleLabel()->text(), current);
    }

    void horizontalWheelMovesTheRow()
    {
        BoardViewsFixture f(tasks());
        Shown shown(f);
        QVERIFY(shown.ready());
        // At the first width both columns fit in the row; narrowing the frame makes them overflow,
        // which gives the bar a range to move in.
        shown.frame.resize(500, 600);
        QScrollBar *bar = shown.view->row()->horizontalScrollBar();
        QVERIFY(QTest::qWaitFor([&] { return bar->maximum() > 0; }, 3000));
        bar->setValue(0);
        QWidget *viewport = shown.view->row()->viewport();
        // A delta of -30 to the side moves the bar from 0 to 30: the sign is turned round and the
        // distance kept.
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
