/*
 * Checks the activity tab at two levels. The time wording is tested directly on the model's static
 * function with a fixed "now", and the whole tab is tested inside a frame against canned backend
 * replies. The widget tests install a fixed clock before they build the tab, because the expected
 * texts such as "5 min ago" hold only for that moment. They then wait for the asynchronous load,
 * read the rows through the model, and clear the clock again at the end.
 */
#include "board/screens/board_activity_tab.h"

#include "board/widgets/activity_list_model.h"
#include "global/widgets/app_frame.h"
#include "platform/date_format/clock.h"
#include "tests/board/support/board_views_fixture.h"

#include <QListView>

using namespace pelorin;
using board::ActivityListModel;
using board::BoardActivityTab;
using testing::BoardViewsFixture;
using testing::Reply;

namespace {

const QDateTime fixedNow(QDate(2026, 5, 10), QTime(12, 0), Qt::UTC);

// The time is a plain member, so a test can move it forward while the tab is already showing.
struct FixedClock : platform::Clock
{
    QDateTime now() const override { return at; }
    QDateTime at = fixedNow;
};

} // namespace

class BoardActivityTabTest : public QObject
{
    Q_OBJECT

private slots:
    void timeAgo_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("expected");
        // The rows sit on both sides of each change of unit. Units are cut off, not rounded: 59
        // min 59 s is still "59 min ago", and 47 hours is one whole day, so "1d ago".
        QTest::newRow("59s") << qint64(59) << "Just now";
        QTest::newRow("60s") << qint64(60) << "1 min ago";
        QTest::newRow("59m59s") << qint64(59 * 60 + 59) << "59 min ago";
        QTest::newRow("60m") << qint64(3600) << "1h ago";
        QTest::newRow("23h59m") << qint64(23 * 3600 + 59 * 60) << "23h ago";
        QTest::newRow("24h") << qint64(24 * 3600) << "1d ago";
        QTest::newRow("47h") << qint64(47 * 3600) << "1d ago";
        // A time 300 seconds ahead of now gives a negative age, which reads like a fresh one and
        // not as a negative count.
        QTest::newRow("future") << qint64(-300) << "Just now";
    }
    void timeAgo()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, expected);
        // The age becomes a timestamp by going back from the fixed time: 60 seconds gives 11:59:00
        // UTC, which must read "1 min ago".
        const QString text = fixedNow.addSecs(-secondsAgo).toString(Qt::ISODate);
        QCOMPARE(ActivityListModel::timeAgoString(text, fixedNow), expected);
    }

    void unreadableTimeIsEmpty()
    {
        QCOMPARE(ActivityListModel::timeAgoString(QStringLiteral("yesterday"), fixedNow),
                 QString());
        QCOMPARE(ActivityListModel::timeAgoString(QString(), fixedNow), QString());
    }

    void rowsAndTexts_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("statusText");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("empty") << QByteArray("[]") << 200 << "No recent activity found."
                               << QStringList{};
        // The server's body, "down", ends the text after two prefixes, so this row also checks
        // that the cause reaches the user.
        QTest::newRow("failed") << QByteArray("down") << 500
                                << "Failed to load activities: Failed to fetch activities: down"
                                << QStringList{};
        // The four entries cover the fallbacks. Markup in the details stays as typed, an empty
        // full name gives way to the email, and an entry without user, details or readable time
        // becomes ", Unknown User" with no time part. The last entry repeats the second, and both
        // must be listed.
        QTest::newRow("rows") << QByteArray(
            R"([{"details":"Task <b>moved</b>","timestamp":"2026-05-10T11:55:00Z",)"
            R"("user":{"full_name":"Ann Lee","email":"ann@x.io"}},)"
            R"({"details":"Label added","timestamp":"2026-05-08T12:00:00Z",)"
            R"("user":{"full_name":"","email":"bo@x.io"}},)"
            R"({"timestamp":"soon"},)"
            R"({"details":"Label added","timestamp":"2026-05-08T12:00:00Z",)"
            R"("user":{"full_name":"","email":"bo@x.io"}}])")
                              << 200 << ""
                              << QStringList{"Task <b>moved</b>, Ann Lee, 5 min ago",
                                             "Label added, bo@x.io, 2d ago",
                                             ", Unknown User",
                                             "Label added, bo@x.io, 2d ago"};
    }
    void rowsAndTexts()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, statusText);
        QFETCH(QStringList, rows);
        FixedClock clock;
        // Set before the tab exists, so the first texts are already worked out from the fixed
        // time. The clock is declared ahead of the fixture and frame and is therefore destroyed
        // after them.
        platform::Clock::setCurrent(&clock);
        BoardViewsFixture f;
        f.env.backend.on("GET", "/board/activities/", Reply::raw(status, body, "application/json"));
        global::AppFrame frame;
        auto *tab = new BoardActivityTab(*f.env.container);
        frame.setContent(tab);
        frame.resize(800, 600);
        frame.show();
        // The status text alone does not prove the load is done: the "rows" case expects an empty
        // one. The row count must match too, and the list must be visible if it has rows.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return tab->statusText() == statusText
                       && tab->activities()->rowCount() == rows.size()
                       && (rows.isEmpty() || tab->list()->isVisible());
            },
            5000));
        QStringList shown;
        for (int row = 0; row < tab->activities()->rowCount(); ++row)
            shown.append(tab->activities()->index(row).data(Qt::AccessibleTextRole).toString());
        QCOMPARE(shown, rows);
        platform::Clock::setCurrent(nullptr);
    }

    void timesMoveOnWhileShown()
    {
        FixedClock clock;
        platform::Clock::setCurrent(&clock);
        BoardViewsFixture f;
        f.env.backend.on(
            "GET",
            "/board/activities/",
            Reply::raw(200,
                       R"([{"details":"Task moved","timestamp":"2026-05-10T11:59:40Z",)"
                       R"("user":{"full_name":"Ann Lee"}}])",
                       "application/json"));
        global::AppFrame frame;
        auto *tab = new BoardActivityTab(*f.env.container);
        frame.setContent(tab);
        frame.resize(800, 600);
        frame.show();
        const auto shownTime = [tab] {
            return tab->activities()->index(0).data(ActivityListModel::TimeRole).toString();
        };
        // The entry is from 11:59:40, 20 seconds before the fixed time, so it is still under a
        // minute old.
        QTRY_COMPARE(shownTime(), QStringLiteral("Just now"));
        QCOMPARE(tab->refreshTimer()->interval(),
                 int(std::chrono::milliseconds(BoardActivityTab::refreshEvery).count()));
        QVERIFY(tab->refreshTimer()->isActive());
        // The list is not loaded again: the times follow the clock.
        tab->refreshTimer()->setInterval(20);
        // The entry is now 3 min 20 s old, which is cut to 3 minutes. Only the clock moves; the 20
        // ms interval just brings the next refresh quickly.
        clock.at = fixedNow.addSecs(3 * 60);
        QTRY_COMPARE(shownTime(), QStringLiteral("3 min ago"));
        // Hiding the window must stop the timer, so a tab nobody sees does no periodic work.
        frame.hide();
        QVERIFY(!tab->refreshTimer()->isActive());
        platform::Clock::setCurrent(nullptr);
    }
};

QTEST_MAIN(BoardActivityTabTest)
#include "board_activity_tab_test.moc"
