/*
 * Drives a CalendarView over fixture tasks with the current time pinned to December 13, 2026, and
 * checks its headers, cells and task titles. The first test walks one view through the month,
 * week, day and quarter modes; each step starts from the date the step before left, so their order
 * matters. The second reads one day's list through the accessibility tree in two modes. The fixed
 * clock is process-wide state and is set before the view is built, so the view opens on the pinned
 * month.
 */
#include "board/screens/calendar_view.h"

#include "platform/date_format/fixed_clock.h"
#include "tests/board/support/board_views_fixture.h"
#include "tests/support/accessible_tree.h"

#include <QComboBox>
#include <QListView>
#include <QScopeGuard>

using namespace pelorin;
using board::CalendarView;
using board::CalendarViewMode;
using testing::BoardViewsFixture;

class CalendarViewTest : public QObject
{
    Q_OBJECT

private slots:
    void showsTasksOnTheirDaysAndNavigates()
    {
        platform::FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
        platform::Clock::setCurrent(&clock);
        // Late comes first in the list but last in the day, so list order and time order give
        // different results.
        BoardViewsFixture f({BoardViewsFixture::task("a", "Late", "s1", 0, "2026-12-13T23:30:00"),
                             BoardViewsFixture::task("b", "Early", "s1", 1, "2026-12-13T08:00:00"),
                             BoardViewsFixture::task("c", "Undated", "s1", 2),
                             BoardViewsFixture::task("d", "Next", "s1", 3, "2027-01-04T08:00:00")});
        CalendarView view(*f.env.container);
        view.resize(1280, 720);
        view.show();
        QCOMPARE(view.mode(), CalendarViewMode::Month);
        QCOMPARE(view.headerText(), QStringLiteral("December 2026"));
        QVERIFY(
            QTest::qWaitFor([&] { return view.titlesOn(QDate(2026, 12, 13)).size() == 2; }, 5000));
        // In list order, whatever the time of day.
        QCOMPARE(view.titlesOn(QDate(2026, 12, 13)), QStringList({"Late", "Early"}));
        // Five whole weeks from Sunday, November 29 to Saturday, January 2 cover December 2026: 5
        // x 7 = 35.
        QCOMPARE(view.shownCells().size(), 35);
        view.nextPeriod();
        QCOMPARE(view.headerText(), QStringLiteral("January 2027"));
        // There is no wait here: the task is already loaded and stepping to January only shows it.
        QCOMPARE(view.titlesOn(QDate(2027, 1, 4)), QStringList({"Next"}));
        view.setMode(CalendarViewMode::Week);
        // The step to January landed at the start of the month. Keeping day 13 would have given
        // the week of January 10.
        QCOMPARE(view.headerText(), QStringLiteral("Dec 27 - Jan 2"));
        view.setMode(CalendarViewMode::Day);
        QCOMPARE(view.shownCells().size(), 1);
        view.goToToday();
        // Going to today changes the date and keeps day mode, hence the long header.
        QCOMPARE(view.headerText(), QStringLiteral("Sunday, December 13, 2026"));
        QCOMPARE(view.titlesOn(QDate(2026, 12, 13)), QStringList({"Late", "Early"}));
        view.setMode(CalendarViewMode::Quarter);
        QCOMPARE(view.headerText(), QStringLiteral("Q4 2026"));
        QCOMPARE(view.modeBox()->currentText(), QStringLiteral("quarter"));
        platform::Clock::setCurrent(nullptr);
    }

    // A day's list holds the model's eight columns; a screen reader meets one item a task there,
    // named by what the entry draws.
    void dayListsReadOneItemPerTask()
    {
        platform::FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
        platform::Clock::setCurrent(&clock);
        // A failed check returns from the test at once, and the guard still runs then. Declared
        // after the clock, it resets the pointer before the clock is destroyed.
        const auto restore = qScopeGuard([] { platform::Clock::setCurrent(nullptr); });
        BoardViewsFixture f({BoardViewsFixture::task("a", "Late", "s1", 0, "2026-12-13T23:30:00"),
                             BoardViewsFixture::task("b", "Early", "s1", 1, "2026-12-13T08:00:00"),
                             BoardViewsFixture::task("c", "Undated", "s1", 2)});
        CalendarView view(*f.env.container);
        view.resize(1280, 720);
        view.show();
        // Searches again on each call, so a list replaced by a mode change is not held on to. With
        // no match it gives an empty list and the caller retries.
        const auto namesOn = [&] {
            QListView *list = nullptr;
            for (QListView *candidate : view.findChildren<QListView *>()) {
                if (candidate->accessibleName() == QStringLiteral("Tasks on Dec 13, 2026"))
                    list = candidate;
            }
            return list ? testing::accessibleChildNames(list) : QStringList();
        };
        QTRY_COMPARE(namesOn(), QStringList({"Late, Apollo", "Early, Apollo"}));
        view.setMode(CalendarViewMode::Day);
        // Day entries draw the title without the project, so the spoken name gets shorter too.
        QTRY_COMPARE(namesOn(), QStringList({"Late", "Early"}));
    }
};

QTEST_MAIN(CalendarViewTest)
#include "calendar_view_test.moc"
