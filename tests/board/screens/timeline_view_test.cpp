/*
 * Drives a timeline view over 31 tasks with the clock fixed at 1 July 2026, and checks its row
 * order, date range, linked scroll bars, animated jumps, accessible names and feed subscription. A
 * fixture installs the clock, builds the view on a fake board and shows it at 1280 by 720, and the
 * expected pixel values are worked out from that width. Rows arrive asynchronously, so tests that
 * read them call ready() first.
 */
#include "board/screens/timeline_view.h"

#include "board/widgets/task_rows_proxy.h"
#include "platform/date_format/fixed_clock.h"
#include "tests/board/support/board_views_fixture.h"
#include "tests/support/accessible_tree.h"
#include "tests/support/user_input.h"

#include <QAccessible>
#include <QListView>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>

using namespace pelorin;
using board::TimelineMode;
using board::TimelineView;
using testing::BoardViewsFixture;

namespace {

// Thirty tasks fall due every third day from 1 June 2026, so task 29 is due 87 days later, on 27
// August. The numbers are padded to two digits so that sorting by text gives the numeric order.
// The last task has no due date.
QJsonArray tasks()
{
    QJsonArray list;
    for (int i = 0; i < 30; ++i) {
        list.append(BoardViewsFixture::task(
            QString::number(i),
            QStringLiteral("Task %1").arg(i, 2, 10, QLatin1Char('0')),
            i % 2 ? "s1" : "s2",
            i,
            QDate(2026, 6, 1).addDays(i * 3).toString(Qt::ISODate) + "T09:00:00"));
    }
    list.append(BoardViewsFixture::task("z", "undated", "s1", 0));
    return list;
}

// The clock and the board fixture are declared before the view, so both exist before it is built.
struct Fixture
{
    platform::FixedClock clock{QDateTime(QDate(2026, 7, 1), QTime(15, 0))};
    BoardViewsFixture f{tasks()};
    std::unique_ptr<TimelineView> view;

    Fixture()
    {
        // The clock has to be current before the view is built, so that nothing in the view sees
        // the real date.
        platform::Clock::setCurrent(&clock);
        view = std::make_unique<TimelineView>(*f.env.container);
        view->resize(1280, 720);
        view->show();
    }
    ~Fixture()
    {
        // The view goes first, while the fixed clock is still current. The global pointer is then
        // cleared because it refers to a member that is about to be destroyed.
        view.reset();
        platform::Clock::setCurrent(nullptr);
    }
    // Waits up to five seconds for the thirty dated tasks and the undated one, and returns false
    // if they do not all arrive.
    bool ready()
    {
        return QTest::qWaitFor([&] { return view->rows()->rowCount() == 31; }, 5000);
    }
};

} // namespace

class TimelineViewTest : public QObject
{
    Q_OBJECT

private slots:
    void sortsAndLaysOutTheRange()
    {
        Fixture x;
        QVERIFY(x.ready());
        QCOMPARE(x.view->rows()->taskAt(0).title(), QStringLiteral("Task 00"));
        // The undated task comes last here although its position is 0, so the initial order does
        // not follow positions.
        QCOMPARE(x.view->rows()->taskAt(30).title(), QStringLiteral("undated"));
        x.view->setSortField(TimelineView::SortField::DueDate);
        QCOMPARE(x.view->rows()->taskAt(30).id(), QStringLiteral("z"));
        // Reversing the direction moves the undated task too: it is last when ascending and first
        // when descending.
        x.view->toggleDirection();
        QCOMPARE(x.view->rows()->taskAt(0).id(), QStringLiteral("z"));
        // Due 1 June to 27 August: from 30 May to 30 August.
        QCOMPARE(x.view->range().start, QDateTime(QDate(2026, 5, 30), QTime(0, 0)));
        QCOMPARE(x.view->range().end, QDateTime(QDate(2026, 8, 30), QTime(0, 0)));
        // The end day is not counted: 2 days in May, 30 in June, 31 in July and 29 in August make
        // 92 cells, each 80 pixels wide in this mode.
        QCOMPARE(x.view->cellCount(), 92);
        QCOMPARE(x.view->chartWidth(), 92 * 80);
        x.view->setMode(TimelineMode::Month);
        // In month mode the chart is fitted to the view's width less 50 pixels, which is 1230, and
        // no longer grows with the number of days.
        QCOMPARE(x.view->chartWidth(), 1280 - 50);
    }

    void scrollPairsFollowEachOther()
    {
        Fixture x;
        QVERIFY(x.ready());
        // A running animation moves the chart's horizontal bar and would overwrite the values set
        // below.
        x.view->animation()->stop();
        QScrollBar *chartX = x.view->chart()->horizontalScrollBar();
        QScrollBar *headerX = x.view->header()->horizontalScrollBar();
        // A scroll bar clamps its value to its maximum, so the layout must have given it enough
        // range before 400 can be set.
        QVERIFY(QTest::qWaitFor([&] { return chartX->maximum() > 500; }, 3000));
        chartX->setValue(400);
        QCOMPARE(headerX->value(), 400);
        // A second, different value in the other direction shows that the link works both ways and
        // is not a leftover of the first.
        headerX->setValue(250);
        QCOMPARE(chartX->value(), 250);
        QScrollBar *listY = x.view->taskList()->verticalScrollBar();
        QScrollBar *chartY = x.view->chart()->verticalScrollBar();
        QVERIFY(QTest::qWaitFor([&] { return chartY->maximum() > 300 && listY->maximum() > 300; },
                                3000));
        listY->setValue(300);
        QCOMPARE(chartY->value(), 300);
        chartY->setValue(120);
        QCOMPARE(listY->value(), 120);
    }

    void todayAndRowTapsAnimateToTheirTargets()
    {
        Fixture x;
        QVERIFY(x.ready());
        const int today = x.view->scrollToToday();
        // 1 July is 32 days after 30 May.
        QCOMPARE(today, 32 * 80 - (1280 - 250) / 2 + 40);
        QCOMPARE(x.view->animation()->duration(), 500);
        // The returned value is where the animation will end, not where the bar stands now, so the
        // bar itself is waited for below.
        QCOMPARE(x.view->animation()->endValue().toInt(), today);
        QVERIFY(QTest::qWaitFor(
            [&] { return x.view->chart()->horizontalScrollBar()->value() == today; }, 3000));
        // The undated task scrolls to the chart's start.
        QCOMPARE(x.view->scrollToTask(30), 0);
    }

    // The list and the chart hold eight columns each; a screen reader meets one item a task,
    // named by what its row draws, and the row a click made current.
    void listsReadOneItemPerTaskAsDrawn()
    {
        Fixture x;
        QVERIFY(x.ready());
        QVERIFY(x.f.settled());
        const QStringList listed = testing::accessibleChildNames(x.view->taskList());
        QCOMPARE(listed.size(), 31);
        QCOMPARE(listed.at(0), QStringLiteral("Task 00, Jun 1, 2026"));
        QCOMPARE(listed.at(30), QStringLiteral("undated, No due date"));
        const QStringList bars = testing::accessibleChildNames(x.view->chart());
        QCOMPARE(bars.size(), 31);
        QCOMPARE(bars.at(1), QStringLiteral("Task 01, Apollo"));
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(x.view->taskList());
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->child(2)->role(), QAccessible::ListItem);
        // Looking up a child's index has to undo child(), or a screen reader would announce the
        // wrong place in the list.
        QCOMPARE(list->indexOfChild(list->child(2)), 2);

        testing::clickRow(x.view->taskList(), 2);
        // The focused child is only meaningful once the list has keyboard focus, which may come
        // after the click returns. Row 2 is due 6 days after 1 June, hence 7 June in its name.
        QTRY_VERIFY(x.view->taskList()->hasFocus());
        QAccessibleInterface *focused = list->focusChild();
        QVERIFY(focused);
        QCOMPARE(focused->text(QAccessible::Name), QStringLiteral("Task 02, Jun 7, 2026"));
        QVERIFY(focused->state().focused);
    }

    void oneFeedSubscription()
    {
        Fixture x;
        // The view reports its subscription straight after construction, while the connection
        // reaches the backend later and has to be waited for.
        QVERIFY(x.view->hasFeedSubscription());
        QVERIFY(
            QTest::qWaitFor([&] { return x.f.env.backend.connectedFeeds().size() == 1; }, 5000));
    }
};

QTEST_MAIN(TimelineViewTest)
#include "timeline_view_test.moc"
