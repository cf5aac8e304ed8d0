// Every view's task tap opens the task form with the tapped task.
#include "board/screens/calendar_view.h"
#include "board/screens/kanban_view.h"
#include "board/screens/table_view.h"
#include "board/screens/task_form.h"
#include "board/screens/timeline_view.h"
#include "board/widgets/kanban_column.h"
#include "board/widgets/kanban_task_list.h"
#include "board/widgets/task_list_model.h"
#include "global/widgets/app_frame.h"
#include "tests/board/support/board_views_fixture.h"

#include <QLabel>
#include <QListView>
#include <QTableView>

using namespace pelorin;
using testing::BoardViewsFixture;

namespace {

// Both tasks share one status and one due date, so each view shows them together: two rows in the
// "s1" column and two entries on a single calendar day. The positions 0 and 1 put Beta second in
// the kanban column.
QJsonArray tasks()
{
    // The date is taken at run time because the calendar test needs both tasks on a day the view
    // shows when it opens.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    return {BoardViewsFixture::task("a", "Alpha", "s1", 0, today),
            BoardViewsFixture::task("b", "Beta", "s1", 1, today)};
}

// Shows a view inside an app frame and looks for task forms below that frame. Each test declares
// it after the fixture, so it is destroyed first, while the container the view was built with
// still exists.
struct Host
{
    global::AppFrame frame;

    explicit Host(QWidget *view)
    {
        frame.setContent(view);
        frame.resize(1280, 720);
        frame.show();
    }

    /// The title of the task form open now, or empty.
    QString openFormTitle() const
    {
        // A form that is closing can still be a child of the frame, so it is passed over and only
        // an open one counts.
        for (auto *form : frame.findChildren<board::TaskForm *>()) {
            if (!form->isClosing())
                return form->titleLabel()->text();
        }
        return {};
    }
};

} // namespace

class TaskTapsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kanbanCard()
    {
        BoardViewsFixture f(tasks());
        auto *view = new board::KanbanView(*f.env.container);
        Host host(view);
        QVERIFY(f.waitForTasks(2));
        board::KanbanColumn *todo = nullptr;
        // Loaded tasks may not have reached the columns yet, so the search is repeated until the
        // "s1" column holds both rows. The assignment inside the condition keeps the column that
        // the successful try found.
        QTRY_VERIFY((todo = [&]() -> board::KanbanColumn * {
            for (auto *column : view->columns()) {
                if (column->statusId() == u"s1" && column->list()->model()->rowCount() == 2)
                    return column;
            }
            return nullptr;
        }()));
        QListView *list = todo->list();
        // Row 1 is used so that a view that opened its first task regardless of the tap would
        // fail. The title is compared right after the key press, without a wait, so the form has
        // to open during the key event.
        list->setCurrentIndex(list->model()->index(1, 0));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(host.openFormTitle(), QStringLiteral("Beta"));
    }

    void tableTitleAndEditButton_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("title") << int(board::TaskListModel::Title);
        QTest::newRow("editButton") << int(board::TaskListModel::Actions);
    }
    void tableTitleAndEditButton()
    {
        QFETCH(int, column);
        BoardViewsFixture f(tasks());
        auto *view = new board::TableView(*f.env.container);
        Host host(view);
        QVERIFY(f.waitForTasks(2));
        QTableView *table = view->table();
        QTRY_COMPARE(table->model()->rowCount(), 2);
        // The expected title is read from the tapped row itself, so the test holds whichever task
        // the table sorts first.
        const QModelIndex index = table->model()->index(0, column);
        const QString title = board::TaskListModel::taskOf(index)->title();
        table->setCurrentIndex(index);
        QTest::keyClick(table, Qt::Key_Return);
        QCOMPARE(host.openFormTitle(), title);
    }

    void timelineBar()
    {
        BoardViewsFixture f(tasks());
        auto *view = new board::TimelineView(*f.env.container);
        Host host(view);
        QVERIFY(f.waitForTasks(2));
        QTRY_VERIFY(view->chart()->model()->rowCount() == 2);
        const QModelIndex index = view->chart()->model()->index(1, 0);
        // Emitting the signal directly skips mouse input and checks only the path from the chart's
        // activation to the form.
        Q_EMIT view->chart()->activated(index);
        QCOMPARE(host.openFormTitle(), board::TaskListModel::taskOf(index)->title());
    }

    void calendarEntry()
    {
        BoardViewsFixture f(tasks());
        auto *view = new board::CalendarView(*f.env.container);
        Host host(view);
        QVERIFY(f.waitForTasks(2));
        QListView *day = nullptr;
        // The calendar holds several list views. Both tasks are due today, so the list with two
        // rows is the one for today.
        QTRY_VERIFY((day = [&]() -> QListView * {
            for (auto *list : view->findChildren<QListView *>()) {
                if (list->model() && list->model()->rowCount() == 2)
                    return list;
            }
            return nullptr;
        }()));
        const QModelIndex index = day->model()->index(0, 0);
        const QString title = index.data(Qt::DisplayRole).toString();
        Q_EMIT day->activated(index);
        QVERIFY(!host.openFormTitle().isEmpty());
        // A model without display text leaves no title to compare, and then the open form found
        // above is the whole check.
        QVERIFY(title.isEmpty() || host.openFormTitle() == title);
    }
};

QTEST_MAIN(TaskTapsTest)
#include "task_taps_test.moc"
