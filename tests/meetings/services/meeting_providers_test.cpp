/*
 * Drives the meeting providers against a recorded fake backend and checks both the state they
 * publish and the exact requests they send. Most tests set canned replies, watch a provider or
 * take its notifier from the container, wait for the event loop to bring the reply in, then
 * compare state and raw query strings. The stored Corvale id is shared state: requests carry it,
 * so switch tests write the setting first and then reload or run the module hooks. The remaining
 * tests cover the current meeting's transitions and the order in which modules are refreshed and
 * switched.
 */
#include "meetings/services/meeting_providers.h"

#include "core/services/auth_service.h"
#include "core/services/corvale_service.h"
#include "global/services/module_hooks.h"
#include "global/services/settings_keys.h"
#include "meetings/services/meeting_notifier.h"
#include "meetings/services/meetings_module.h"
#include "platform/boxes/box.h"
#include "tests/support/settle.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for_task.h"

#include <QJsonArray>
#include <QTest>

using namespace pelorin;
using namespace pelorin::meetings;
using testing::RecordedRequest;
using testing::Reply;
using testing::TestEnvironment;

namespace {

QJsonObject room(int index)
{
    return QJsonObject{{"id", QStringLiteral("r%1").arg(index)},
                       {"name", QStringLiteral("Room %1").arg(index)},
                       {"created_at", "2025-03-04T10:00:00Z"}};
}

// A history record with just the four fields these tests need; the index makes each id different.
QJsonObject entry(int index)
{
    return QJsonObject{{"id", QStringLiteral("h%1").arg(index)},
                       {"title", "T"},
                       {"room", "r"},
                       {"start_time", "2025-03-04T10:00:00Z"}};
}

// Builds one paged reply of the given size, with ids starting at first, so page(2, &room, 5) holds
// r5 and r6 and does not repeat the first page. The count is that of this page and next is null
// even when more should follow, so an expected hasMore cannot come from either field.
QJsonObject page(int size, QJsonObject (*make)(int), int first = 0)
{
    QJsonArray results;
    for (int i = 0; i < size; ++i)
        results.append(make(first + i));
    return QJsonObject{{"count", size}, {"next", QJsonValue::Null}, {"results", results}};
}

// A signed-in environment with a current Corvale. Tests that must start without one of these use
// TestEnvironment directly or remove the setting afterwards.
struct Fixture
{
    explicit Fixture(const QString &corvale = QStringLiteral("c1"))
    {
        env.storeToken("tok");
        env.settings().put(global::SettingsKeys::currentWorkspaceId, corvale);
    }

    platform::ProviderContainer &container() { return *env.container; }

    // Gives the raw query of each GET to the path, so comparing the list checks the parameters,
    // their order and the number of requests in one step.
    QStringList queries(const QString &path) const
    {
        QStringList result;
        for (const RecordedRequest &request : env.backend.requestsTo("GET", path))
            result.append(request.rawQuery);
        return result;
    }

    TestEnvironment env;
};

} // namespace

// Qt Test runs the private slots as test functions, and a slot ending in _data supplies the rows
// for the slot of the same name.
class MeetingProvidersTest : public QObject
{
    Q_OBJECT

private slots:
    void roomsPaging_data()
    {
        QTest::addColumn<int>("firstPage");
        QTest::addColumn<bool>("hasMore");
        QTest::addColumn<QStringList>("queries");
        // Five rooms fill the limit of 5, so another page is expected at offset 5. The short row
        // has four, which marks the end, so its loadMore must send nothing.
        QTest::newRow("fullPage") << 5 << true
                                  << QStringList{"corvale=c1&limit=5&offset=0",
                                                 "corvale=c1&limit=5&offset=5"};
        QTest::newRow("shortPage") << 4 << false << QStringList{"corvale=c1&limit=5&offset=0"};
    }

    void roomsPaging()
    {
        QFETCH(int, firstPage);
        QFETCH(bool, hasMore);
        QFETCH(QStringList, queries);
        Fixture f;
        // The row's size applies to offset 0 only; a later page has two rooms. The size is
        // captured by value because the backend calls this handler later.
        f.env.backend.on("GET", "/meet/rooms/", [firstPage](const RecordedRequest &request) {
            const int offset = request.queryValue("offset").toInt();
            return Reply::json(200, page(offset == 0 ? firstPage : 2, &room, offset));
        });
        // The subscription starts the first load; the wait below lets that page arrive before
        // anything is compared.
        f.container().watch(roomsProvider, this, [](const RoomsState &) {});
        QTRY_VERIFY(!f.container().read(roomsProvider).isLoading);
        QCOMPARE(f.container().read(roomsProvider).rooms.size(), firstPage);
        QCOMPARE(f.container().read(roomsProvider).hasMore, hasMore);
        testing::waitForTask(f.container().notifier(roomsProvider).loadMore());
        QCOMPARE(f.queries("/meet/rooms/"), queries);
    }

    void roomsFailedPageIsAskedAgain()
    {
        Fixture f;
        // Counts requests so that only the second one, the first loadMore, fails. The third has
        // the same offset and succeeds.
        int calls = 0;
        f.env.backend.on("GET", "/meet/rooms/", [&calls](const RecordedRequest &request) {
            ++calls;
            if (calls == 2)
                return Reply::raw(500, "down");
            return Reply::json(200, page(5, &room, request.queryValue("offset").toInt()));
        });
        f.container().watch(roomsProvider, this, [](const RoomsState &) {});
        QTRY_VERIFY(!f.container().read(roomsProvider).isLoading);
        RoomsNotifier &rooms = f.container().notifier(roomsProvider);
        testing::waitForTask(rooms.loadMore());
        // A failed page keeps the five rooms already loaded and leaves hasMore set, otherwise the
        // user could not ask for the page again.
        QCOMPARE(rooms.state().rooms.size(), 5);
        QVERIFY(rooms.state().hasMore);
        QCOMPARE(rooms.state().error.value_or(QString()),
                 QStringLiteral("Exception: fetchRoomsPage failed: down"));
        // The task is held rather than awaited, because the old error must be gone as soon as the
        // retry starts and not only when its reply arrives.
        QCoro::Task<void> next = rooms.loadMore();
        QVERIFY(!rooms.state().error);
        testing::waitForTask(std::move(next));
        QCOMPARE(rooms.state().rooms.size(), 10);
        // The first load is skipped with mid(1). Both remaining queries have offset 5, which shows
        // that the failure did not move the position.
        QCOMPARE(f.queries("/meet/rooms/").mid(1),
                 QStringList({"corvale=c1&limit=5&offset=5", "corvale=c1&limit=5&offset=5"}));
    }

    void historyPaging()
    {
        Fixture f;
        int calls = 0;
        f.env.backend.on(
            "GET", "/meet/meetings/my-meetings/", [&calls](const RecordedRequest &request) {
                ++calls;
                const int offset = request.queryValue("offset").toInt();
                if (calls == 2)
                    return Reply::raw(500, "boom");
                // The first page has 20 records, the full limit, and the third call has 19. That
                // gives 20 + 19 = 39 meetings and ends the paging.
                return Reply::json(200, page(calls == 1 ? 20 : 19, &entry, offset));
            });
        f.container().watch(meetingHistoryProvider, this, [](const MeetingHistoryState &) {});
        // The watch above keeps the provider alive, so this reference stays usable through the
        // whole test.
        MeetingHistoryNotifier &history = f.container().notifier(meetingHistoryProvider);
        QTRY_VERIFY(!history.state().isLoading);
        QCOMPARE(history.offset(), 20);
        QVERIFY(history.state().hasMore);

        testing::waitForTask(history.fetchPage());
        QCOMPARE(history.state().error.value_or(QString()),
                 QStringLiteral("Exception: fetchMyMeetingHistory failed: 500 boom"));
        // The offset moves only when a page succeeds: it is still 20 after the failure, so the
        // next fetchPage asks for the same records.
        QCOMPARE(history.offset(), 20);
        QVERIFY(history.state().hasMore);

        testing::waitForTask(history.fetchPage());
        QCOMPARE(history.state().meetings.size(), 39);
        QVERIFY(!history.state().hasMore);
        QVERIFY(!history.state().error);
        // With hasMore false, fetchPage returns without a request, so the counter stays at three.
        testing::waitForTask(history.fetchPage());
        QCOMPARE(calls, 3);
    }

    void historyReloadEmptiesAtOnce()
    {
        Fixture f;
        f.env.backend.on("GET", "/meet/meetings/my-meetings/", [](const RecordedRequest &) {
            // The delay keeps the reply in flight while the state right after reload() is
            // examined.
            return Reply::json(200, page(3, &entry)).withDelay(50);
        });
        f.container().watch(meetingHistoryProvider, this, [](const MeetingHistoryState &) {});
        MeetingHistoryNotifier &history = f.container().notifier(meetingHistoryProvider);
        QTRY_VERIFY(!history.state().isLoading);
        QCOMPARE(history.state().meetings.size(), 3);
        // No event loop runs between this call and the two checks below, so they see what reload()
        // does before its first reply: the list is emptied and loading is set.
        QCoro::Task<void> reload = history.reload();
        QVERIFY(history.state().meetings.isEmpty());
        QVERIFY(history.state().isLoading);
        testing::waitForTask(std::move(reload));
        QCOMPARE(history.state().meetings.size(), 3);
        // The offset is 3 and not 6, so reload starts counting from zero again instead of adding
        // to the earlier page.
        QCOMPARE(history.offset(), 3);
    }

    // A switch while the old Corvale's page is in flight: that page is dropped and the new
    // Corvale's first page asked for once it ends.
    void historyReloadDropsTheOldCorvalesPage()
    {
        Fixture f(QStringLiteral("old"));
        f.env.backend.on("GET", "/meet/meetings/my-meetings/", [](const RecordedRequest &request) {
            // The two Corvales answer with different sizes, two records and one, so the final size
            // tells whose page was kept. The 150 ms delay makes the old page still pending when
            // the setting changes.
            const bool old = request.queryValue("corvale") == "old";
            return Reply::json(200, page(old ? 2 : 1, &entry)).withDelay(old ? 150 : 0);
        });
        f.container().watch(meetingHistoryProvider, this, [](const MeetingHistoryState &) {});
        MeetingHistoryNotifier &history = f.container().notifier(meetingHistoryProvider);
        // Confirms that the old Corvale's request is under way before the switch; otherwise the
        // test would not exercise the overlap.
        QVERIFY(history.state().isLoading);
        f.env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("new"));
        testing::waitForTask(history.reload());
        QCOMPARE(history.state().meetings.size(), 1);
        QCOMPARE(f.queries("/meet/meetings/my-meetings/"),
                 QStringList({"corvale=old&limit=20&offset=0", "corvale=new&limit=20&offset=0"}));
    }

    void historyPageAfterReleaseChangesNothing()
    {
        Fixture f;
        f.env.backend.on("GET", "/meet/meetings/my-meetings/", [](const RecordedRequest &) {
            return Reply::json(200, page(1, &entry)).withDelay(100);
        });
        // The notifier is used without a watcher, so nothing holds the provider and it is expected
        // to disappear while its reply is still pending.
        QCoro::Task<void> reload = f.container().notifier(meetingHistoryProvider).reload();
        Q_UNUSED(reload);
        QTRY_VERIFY(!f.container().exists(meetingHistoryProvider));
        QTRY_COMPARE(f.env.backend.requests().size(), 1);
        // Waits past the delayed reply. The check after it proves that the late page does not
        // bring the provider back.
        QVERIFY(testing::waitUntilSettled(*f.env.container));
        QVERIFY(!f.container().exists(meetingHistoryProvider));
    }

    void eachChangeCallSendsItsOwnRequest()
    {
        Fixture f;
        f.env.backend.on("POST",
                         "/meet/meetings/start-instant-meeting/",
                         Reply::json(201, QJsonObject{{"url", "http://x/"}, {"title", "T"}}));
        // The same parameters are used for both rounds on purpose: a result cached by parameters
        // would answer the second call without a request, and the count below would be 1.
        const StartInstantMeetingParams same{"r1", "Instant in A", true, true};
        for (int i = 0; i < 2; ++i) {
            const QJsonObject reply = testing::waitForTask(
                f.container().future(startInstantMeetingProvider(params(same))));
            QCOMPARE(reply.value("url").toString(), QStringLiteral("http://x/"));
        }
        QCOMPARE(f.env.backend.requests().size(), 2);
    }

    void membership_data()
    {
        QTest::addColumn<QJsonValue>("userId");
        QTest::addColumn<QString>("expected");
        // An undefined value marks the row in which no user id is stored at all.
        QTest::newRow("noUserId") << QJsonValue(QJsonValue::Undefined) << "";
        // The member list has 5 as a number while the stored id is the text "5", and this pair is
        // expected not to match. Only the member whose id is the text "7" is found.
        QTest::newRow("numericMemberId") << QJsonValue("5") << "";
        QTest::newRow("textMatch") << QJsonValue("7") << "admin";
    }

    void membership()
    {
        QFETCH(QJsonValue, userId);
        QFETCH(QString, expected);
        Fixture f;
        if (!userId.isUndefined())
            f.env.settings().put(global::SettingsKeys::userId, userId);
        f.env.backend.on("GET",
                         "/meet/rooms/r1/members/",
                         Reply::json(200,
                                     QJsonArray{QJsonObject{{"id", 5}, {"role", "owner"}},
                                                QJsonObject{{"id", "7"}, {"role", "admin"}}}));
        const std::optional<QJsonObject> member =
            testing::waitForTask(f.container().future(roomMembershipProvider("r1")));
        // A missing member becomes an empty string here, so the rows can express "no membership"
        // as an empty role.
        QCOMPARE(member ? member->value("role").toString() : QString(), expected);
    }

    void meetingTransitions()
    {
        TestEnvironment env;
        MeetingNotifier &meeting = env.container->notifier(meetingProvider);
        int changes = 0;
        env.container->listen(
            meetingProvider, this, [&changes](const MeetingState &, const MeetingState &) {
                ++changes;
            });
        // Before any start there is no meeting, so restore must not invent a url and minimize must
        // not set the flag.
        meeting.restore();
        QVERIFY(!meeting.state().url);
        meeting.minimize();
        QVERIFY(!meeting.state().minimized);
        meeting.start("http://a/", "Standup");
        meeting.minimize();
        QVERIFY(meeting.state().minimized);
        meeting.restore();
        QCOMPARE(meeting.state().url.value_or(QString()), QStringLiteral("http://a/"));
        QCOMPARE(meeting.state().title.value_or(QString()), QStringLiteral("Standup"));
        QVERIFY(!meeting.state().minimized);
        // Starting a second meeting replaces the first without an end() in between.
        meeting.start("http://b/", "Other");
        QCOMPARE(meeting.state().url.value_or(QString()), QStringLiteral("http://b/"));
        meeting.end();
        // The repeated end() must be harmless and is still counted as a notification.
        meeting.end();
        QVERIFY(!meeting.state().url);
        QVERIFY(!meeting.state().title);
        // Every operation notifies, even when nothing changed.
        QCOMPARE(changes, 8);
    }

    void meetingEndsWithTheSignedInState()
    {
        TestEnvironment env;
        // Signed in is set first so that the later false is a real change of state, which is what
        // ends the meeting.
        env.container->set(core::authStateProvider, true);
        MeetingNotifier &meeting = env.container->notifier(meetingProvider);
        meeting.start("http://a/", "Standup");
        env.container->set(core::authStateProvider, false);
        QVERIFY(!meeting.state().url);
    }

    // A fresh sign-in stores no Corvale until the switcher picks the first one, after the Meet
    // tab may have asked: its lists load again once that choice is made.
    void listsLoadOnceACorvaleIsMadeCurrent()
    {
        Fixture f;
        f.env.settings().remove(global::SettingsKeys::currentWorkspaceId);
        f.env.backend.on("GET", "/meet/meetings/", Reply::json(200, QJsonArray{}));
        platform::AsyncValue<QList<Meeting>> upcoming;
        f.container().watch(
            upcomingMeetingsProvider(QDate(2025, 3, 4)),
            this,
            [&upcoming](const platform::AsyncValue<QList<Meeting>> &value) { upcoming = value; });
        // Without a Corvale the provider fails before sending, hence the error together with an
        // empty request list.
        QTRY_VERIFY(upcoming.hasError());
        QCOMPARE(upcoming.errorMessage(), QStringLiteral("Corvale ID not found"));
        QVERIFY(f.env.backend.requests().isEmpty());

        // The choice is stored before the hook runs, because the reload it triggers reads the
        // current Corvale.
        core::makeCorvaleCurrent(f.container(), QStringLiteral("c1"));
        meetings::meetingsModuleHooks().corvaleChosen(f.container());
        // Waits for a value that is no longer loading, so the query check runs on the finished
        // reload.
        QTRY_VERIFY(upcoming.hasValue() && !upcoming.isLoading());
        QCOMPARE(f.queries("/meet/meetings/"),
                 QStringList({"corvale=c1&start_date=2025-03-04&exclude=instant"}));
    }

    void switchReloadsTheListsAndTheHistoryOnce()
    {
        Fixture f;
        f.env.backend.on("GET", "/meet/meetings/my-meetings/", Reply::json(200, page(0, &entry)));
        f.env.backend.on("GET", "/meet/rooms/", Reply::json(200, page(1, &room)));
        f.env.backend.on("GET", "/meet/meetings/", Reply::json(200, QJsonArray{}));
        f.container().watch(roomsProvider, this, [](const RoomsState &) {});
        f.container().watch(upcomingMeetingsProvider(QDate(2025, 3, 4)),
                            this,
                            [](const platform::AsyncValue<QList<Meeting>> &) {});
        // Rooms and upcoming meetings account for two requests. The history is not watched, so it
        // has sent none so far.
        QTRY_COMPARE(f.env.backend.requests().size(), 2);
        f.env.backend.clearRequests();

        f.env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("c2"));
        meetings::meetingsModuleHooks().corvaleSwitched(f.container());
        // The third request is the history's, loaded by the switch although nothing watches it.
        QTRY_COMPARE(f.env.backend.requests().size(), 3);
        // Gives a duplicate reload time to show up, since the wait above ends as soon as the count
        // reaches three.
        QVERIFY(testing::waitUntilSettled(*f.env.container));
        QStringList lines;
        for (const RecordedRequest &request : f.env.backend.requests())
            lines.append(request.path + QLatin1Char('?') + request.rawQuery);
        // The reloads may arrive in any order, so the lines are sorted before they are compared.
        lines.sort();
        QCOMPARE(lines,
                 QStringList({"/meet/meetings/?corvale=c2&start_date=2025-03-04&exclude=instant",
                              "/meet/meetings/my-meetings/?corvale=c2&limit=20&offset=0",
                              "/meet/rooms/?corvale=c2&limit=5&offset=0"}));
    }

    void refreshRunsBeforeTheChatAndASwitchAfter()
    {
        TestEnvironment env;
        QStringList order;
        // The program's modules in their installed order, each step replaced by a note.
        global::ModuleRegistry recorded;
        // Each entry is copied, so replacing its hooks leaves the program's registry alone.
        for (global::ModuleHooks hooks :
             env.container->read(global::moduleRegistryProvider)->modules()) {
            const QString name = hooks.name;
            // A module without this hook stays without it, so the expected list also shows who
            // does not take part: "meetings" has no refresh and "meetings-refresh" has no switch.
            if (hooks.refreshed)
                hooks.refreshed = [&order, name](platform::ProviderContainer &) {
                    order.append(QStringLiteral("refresh ") + name);
                };
            if (hooks.corvaleSwitched)
                hooks.corvaleSwitched = [&order, name](platform::ProviderContainer &) {
                    order.append(QStringLiteral("switch ") + name);
                };
            recorded.add(hooks);
        }
        recorded.refreshed(*env.container);
        recorded.corvaleSwitched(*env.container);
        QCOMPARE(order,
                 QStringList({"refresh board",
                              "refresh meetings-refresh",
                              "refresh chat",
                              "switch board",
                              "switch chat",
                              "switch meetings"}));
    }
};

// Runs the tests on a QCoreApplication, which supplies the event loop without a display. The moc
// include must follow because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(MeetingProvidersTest)
#include "meeting_providers_test.moc"
