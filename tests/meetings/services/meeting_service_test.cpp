/*
 * Checks the HTTP contract of MeetingService from one table of calls: what each sends, what it
 * makes of a good reply and the text it fails with. Each table entry holds a call that reduces its
 * result to a string, so returned values and exceptions can be compared in the same way. The
 * fixture stores a token and a Corvale id and answers requests with a reply the test can change
 * between runs. Further tests reuse the same entries with the Corvale absent or empty, without a
 * token, and with odd payloads, so a change to the table reaches them too.
 */
#include "global/services/settings_keys.h"
#include "global/utils/app_exception.h"
#include "meetings/services/meeting_providers.h"
#include "platform/boxes/box.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for_task.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QTest>
#include <QTimeZone>

#include <functional>

using namespace pelorin;
using meetings::MeetingService;
using testing::Reply;
using testing::TestEnvironment;

namespace {

using Call = std::function<QCoro::Task<QString>(std::shared_ptr<MeetingService>)>;

// The outcome of a call as text: what it returned, or "throw: <message>".
QCoro::Task<QString> outcome(Call call, std::shared_ptr<MeetingService> service)
{
    // The call and the service are by-value parameters, so the coroutine frame owns both while it
    // is suspended. The table's lambdas release their own pointer as soon as they return a task,
    // which leaves this copy to keep the service alive.
    try {
        co_return co_await call(service);
    } catch (const std::exception &error) {
        co_return QStringLiteral("throw: ") + QString::fromUtf8(error.what());
    }
}

// Reduces a list result to its length. A failure inside the task is rethrown by co_await and ends
// up in outcome(), as with the other helpers here.
template <typename T>
QCoro::Task<QString> count(QCoro::Task<QList<T>> task)
{
    const QList<T> list = co_await std::move(task);
    co_return QString::number(list.size());
}

// Joins the ids in the order returned, for the case where the order itself matters and a count
// would not show it.
QCoro::Task<QString> meetingIds(QCoro::Task<QList<meetings::Meeting>> task)
{
    QStringList ids;
    for (const meetings::Meeting &meeting : co_await std::move(task))
        ids.append(meeting.id);
    co_return ids.join(QLatin1Char(','));
}

// Gives calls without a result a text to compare, reached only if the task did not throw.
QCoro::Task<QString> done(QCoro::Task<void> task)
{
    co_await std::move(task);
    co_return QStringLiteral("done");
}

// Lists the object's keys, which QJsonObject keeps sorted: a reply with url before title gives
// "title,url". Cases that return another type put the value to be checked in as a key, so id m1
// reads back as "m1".
QCoro::Task<QString> keys(QCoro::Task<QJsonObject> task)
{
    const QJsonObject object = co_await std::move(task);
    co_return object.keys().join(QLatin1Char(','));
}

// A complete meeting record. The room schedule case also derives a second one from it by replacing
// the id and the hour.
const QByteArray meetingJson = "{\"id\":\"m1\",\"title\":\"T\",\"meeting_type\":\"scheduled\","
                               "\"start_time\":\"2025-03-04T10:00:00Z\",\"room\":\"r1\"}";
const QByteArray roomJson =
    "{\"id\":\"r1\",\"name\":\"Atlas\",\"created_at\":\"2025-03-04T10:00:00Z\"}";
const QByteArray historyJson =
    "{\"id\":\"h1\",\"title\":\"T\",\"start_time\":\"2025-03-04T10:00:00Z\","
    "\"room\":\"r1\"}";
// The participant count of 1 is the value the analytics cases read back as their result.
const QByteArray analyticsJson =
    "{\"meeting_start\":\"2025-03-04T10:00:00Z\","
    "\"meeting_end\":\"2025-03-04T11:00:00Z\",\"participant_count\":1,\"engagement_percent\":1.5,"
    "\"poll_count\":0,\"poll_results\":[],\"questions\":[],\"screen_shares_count\":0,\"shared_"
    "files\":[],"
    "\"top_speakers\":[],\"engagement_timeline\":[]}";

// Wraps one record as a paged reply, with the count that the paged calls insist on.
QByteArray page(const QByteArray &record)
{
    return "{\"count\":1,\"next\":null,\"previous\":null,\"results\":[" + record + "]}";
}

// One service call with the request it must produce and the outcomes of a good and a bad reply.
// The name is also the key by which corvaleRules_data finds an entry.
struct Case
{
    const char *name;
    Call call;
    QString method;
    QString path;
    // The query exactly as sent, so the stored id "c 1" appears as c+1 and the room "r/1" as
    // r%2F1.
    QString query;
    // Compared byte for byte, key order included; empty for calls that send no body.
    QByteArray body;
    // The success status used for the first run; requests() also derives the failing status from
    // it.
    int status;
    QByteArray reply;
    QString result;
    /// The failure text for a reply of another status with the body "boom".
    QString failure;
};

// Ten o'clock at one hour east of UTC, so the bodies must hold 09:00Z. A service that sent the
// local time unconverted would show 10:00.
const QDateTime tenLocal(QDate(2025, 3, 4), QTime(10, 0), QTimeZone(3600));

// Builds the table afresh on each call. Tests refer to entries by position, so the order must be
// the same every time, and analyticsPayloads expects its entry at index 20.
QList<Case> cases()
{
    return {
        {"fetchMeetingsByDate",
         [](auto s) { return count(s->fetchMeetingsByDate(QDate(2025, 3, 4))); },
         "GET",
         "/meet/meetings/",
         "corvale=c+1&start_date=2025-03-04&exclude=instant",
         {},
         200,
         "[" + meetingJson + "]",
         "1",
         "Failed to load meetings (500)"},
        // A room's schedule comes back earliest first, whatever order the reply had.
        {"fetchMeetingsByRoom",
         [](auto s) { return meetingIds(s->fetchMeetingsByRoom("r/1")); },
         "GET",
         "/meet/meetings/",
         "corvale=c+1&room=r%2F1&exclude=instant",
         {},
         200,
         "[" + QByteArray(meetingJson).replace("m1", "late").replace("10:00:00Z", "12:00:00Z") + ","
             + meetingJson + "]",
         "m1,late",
         "Failed to load room schedules (500)"},
        {"scheduleMeeting",
         [](auto s) {
             // The service goes in as an argument and is not captured. Captures live in the lambda
             // object, which is gone once this statement ends, while a parameter is kept in the
             // coroutine frame until the task finishes.
             return keys([](auto svc) -> QCoro::Task<QJsonObject> {
                 // Not recurring and without a rule: the body must then say "scheduled" and carry
                 // an empty recurrence_rule, not leave the key out.
                 const meetings::Meeting m =
                     co_await svc->scheduleMeeting("T", "D", "r1", tenLocal, false, std::nullopt);
                 co_return QJsonObject{{m.id, 1}};
             }(s));
         },
         "POST",
         "/meet/meetings/",
         "",
         "{\"title\":\"T\",\"description\":\"D\",\"room\":\"r1\",\"start_time\":\"2025-03-04T09:00:"
         "00.000Z\","
         "\"meeting_type\":\"scheduled\",\"recurrence_rule\":\"\",\"corvale\":\"c 1\"}",
         201,
         meetingJson,
         "m1",
         "Schedule meeting failed: boom"},
        {"updateMeeting",
         [](auto s) {
             return keys([](auto svc) -> QCoro::Task<QJsonObject> {
                 // The recurring counterpart: the type becomes "recurring" and the rule is passed
                 // through. Unlike scheduling, the body has neither room nor corvale.
                 const meetings::Meeting m = co_await svc->updateMeeting(
                     "m 1", "T", "D", tenLocal, true, QStringLiteral("FREQ=WEEKLY"));
                 co_return QJsonObject{{m.id, 1}};
             }(s));
         },
         "PATCH",
         "/meet/meetings/m 1/",
         "",
         "{\"title\":\"T\",\"description\":\"D\",\"start_time\":\"2025-03-04T09:00:00.000Z\","
         "\"meeting_type\":\"recurring\",\"recurrence_rule\":\"FREQ=WEEKLY\"}",
         200,
         meetingJson,
         "m1",
         "Failed to update meeting: boom"},
        {"deleteMeeting",
         [](auto s) { return done(s->deleteMeeting("m1")); },
         "DELETE",
         "/meet/meetings/m1/",
         "",
         {},
         204,
         "",
         "done",
         "Failed to delete meeting (200)"},
        {"startInstantMeeting",
         [](auto s) { return keys(s->startInstantMeeting("r1", "Instant in Atlas", true, false)); },
         "POST",
         "/meet/meetings/start-instant-meeting/",
         "",
         "{\"room_id\":\"r1\",\"title\":\"Instant in Atlas\",\"video_enabled\":true,"
         "\"audio_enabled\":false,\"use_dynamic_id\":false}",
         201,
         "{\"url\":\"http://x/\",\"title\":\"T\"}",
         "title,url",
         "Start meeting failed: boom"},
        {"startScheduledMeeting",
         [](auto s) { return keys(s->startScheduledMeeting("m1", false, true)); },
         "POST",
         "/meet/meetings/start-scheduled-meeting/",
         "",
         "{\"meeting_pk\":\"m1\",\"video_enabled\":false,\"audio_enabled\":true}",
         201,
         "{\"url\":\"u\"}",
         "url",
         "Start meeting failed: boom"},
        {"joinMeetingWithoutPassword",
         [](auto s) { return keys(s->joinMeeting("1234 5678", std::nullopt, true, true)); },
         "POST",
         "/meet/meetings/join/",
         "",
         "{\"meeting_id\":\"1234 5678\",\"video_enabled\":true,\"audio_enabled\":true,\"t\":\"u\"}",
         200,
         "{\"url\":\"u\"}",
         "url",
         "Join meeting failed: boom"},
        {"joinMeetingEmptyPassword",
         [](auto s) { return keys(s->joinMeeting("j", QString(""), true, true)); },
         "POST",
         "/meet/meetings/join/",
         "",
         "{\"meeting_id\":\"j\",\"password\":\"\",\"video_enabled\":true,\"audio_enabled\":true,"
         "\"t\":\"u\"}",
         200,
         "{\"url\":\"u\"}",
         "url",
         "Join meeting failed: boom"},
        {"publicJoinMeeting",
         [](auto s) { return keys(s->publicJoinMeeting("j", "Guest", QString("pw"))); },
         "POST",
         "/meet/public_join_meeting/",
         "",
         "{\"meeting_id\":\"j\",\"display_name\":\"Guest\",\"video_enabled\":false,"
         "\"audio_enabled\":false,\"password\":\"pw\"}",
         200,
         "{\"url\":\"u\"}",
         "url",
         "Public join failed: boom"},
        {"fetchMyMeetingHistory",
         [](auto s) { return count(s->fetchMyMeetingHistory(40)); },
         "GET",
         "/meet/meetings/my-meetings/",
         "corvale=c+1&limit=20&offset=40",
         {},
         200,
         page(historyJson),
         "1",
         "fetchMyMeetingHistory failed: 500 boom"},
        {"fetchRoomsPage",
         [](auto s) { return count(s->fetchRoomsPage(5)); },
         "GET",
         "/meet/rooms/",
         "corvale=c+1&limit=5&offset=5",
         {},
         200,
         page(roomJson),
         "1",
         "fetchRoomsPage failed: boom"},
        {"createRoom",
         [](auto s) {
             return keys([](auto svc) -> QCoro::Task<QJsonObject> {
                 // Only a name is given, and the body still has a description key, set to null.
                 const meetings::MeetingRoom room = co_await svc->createRoom("Atlas");
                 co_return QJsonObject{{room.name, 1}};
             }(s));
         },
         "POST",
         "/meet/rooms/",
         "",
         "{\"name\":\"Atlas\",\"description\":null,\"corvale\":\"c 1\"}",
         201,
         roomJson,
         "Atlas",
         "createRoom failed: boom"},
        {"updateRoomSettings",
         [](auto s) {
             return keys([](auto svc) -> QCoro::Task<QJsonObject> {
                 // Returns the room parsed from the reply, so the id checked comes from roomJson
                 // and not from the argument.
                 const meetings::MeetingRoom room =
                     co_await svc->updateRoomSettings("r1", "Atlas", true, true, QString("pw"));
                 co_return QJsonObject{{room.id, 1}};
             }(s));
         },
         "PATCH",
         "/meet/rooms/r1/",
         "",
         "{\"name\":\"Atlas\",\"corvale\":\"c 1\",\"auto_record\":true,\"require_password\":true,"
         "\"default_password\":\"pw\"}",
         200,
         roomJson,
         "r1",
         "updateRoomSettings failed: boom"},
        {"deleteRoom",
         [](auto s) { return done(s->deleteRoom("r1")); },
         "DELETE",
         "/meet/rooms/r1/",
         "",
         {},
         204,
         "",
         "done",
         "Failed to delete room: boom"},
        {"fetchRoomMembers",
         [](auto s) { return count(s->fetchRoomMembers("r1")); },
         "GET",
         "/meet/rooms/r1/members/",
         "",
         {},
         200,
         "[{\"id\":\"1\"},{\"id\":2}]",
         "2",
         "Failed to load room members (500)"},
        {"addRoomMember",
         [](auto s) { return done(s->addRoomMember("r1", "u2", "member")); },
         "POST",
         "/meet/rooms/r1/add_member/",
         "",
         "{\"member_id\":\"u2\",\"role\":\"member\"}",
         201,
         "{}",
         "done",
         "Failed to add member: boom"},
        {"removeRoomMember",
         [](auto s) { return done(s->removeRoomMember("r1", "u2")); },
         "POST",
         "/meet/rooms/r1/remove_member/",
         "",
         "{\"member_id\":\"u2\"}",
         200,
         "{}",
         "done",
         "Failed to remove member: boom"},
        {"changeRoomMemberRole",
         [](auto s) { return done(s->changeRoomMemberRole("r1", "u2", "admin")); },
         "POST",
         "/meet/rooms/r1/change_role/",
         "",
         "{\"member_id\":\"u2\",\"new_role\":\"admin\"}",
         204,
         "",
         "done",
         "Failed to change role: boom"},
        {"getOtherMembersUsers",
         [](auto s) {
             return keys([](auto svc) -> QCoro::Task<QJsonObject> {
                 const QJsonArray users = co_await svc->getOtherMembersUsers("ana b");
                 co_return QJsonObject{{QString::number(users.size()), 1}};
             }(s));
         },
         "GET",
         "/users/other-members/",
         "corvale_id=c+1&search=ana+b",
         {},
         200,
         "[1,2]",
         "2",
         "Failed to load users: boom"},
        {"fetchMeetingAnalytics",
         [](auto s) {
             return keys([](auto svc) -> QCoro::Task<QJsonObject> {
                 // The reply is a list of two. The result comes from the first element; the second
                 // has none of the analytics fields and must not disturb it.
                 const meetings::MeetingAnalyticsModel a = co_await svc->fetchMeetingAnalytics("7");
                 co_return QJsonObject{{QString::number(a.participantCount), 1}};
             }(s));
         },
         "GET",
         "/meet/analytics/",
         "meeting_id=7",
         {},
         200,
         "[" + analyticsJson + ",{\"other\":1}]",
         "1",
         "Failed to load analytics (500)"},
        {"fetchParticipantsForMeeting",
         [](auto s) { return count(s->fetchParticipantsForMeeting("m1")); },
         "GET",
         "/meet/participants/",
         "meeting_id=m1",
         {},
         200,
         "[{\"id\":\"p\",\"name\":\"A\",\"role\":\"host\",\"joined_at\":\"2025-03-04T10:00:00Z\"}]",
         "1",
         "Failed to load participants (500)"},
        {"fetchRecordingsForMeeting",
         [](auto s) { return count(s->fetchRecordingsForMeeting("m1")); },
         "GET",
         "/meet/recordings/",
         "meeting_id=m1",
         {},
         200,
         "[]",
         "0",
         "Failed to load recordings (500)"},
        {"deleteRecording",
         [](auto s) { return done(s->deleteRecording("rec1")); },
         "DELETE",
         "/meet/recordings/rec1/",
         "",
         {},
         204,
         "",
         "done",
         "Failed to delete recording (200)"},
    };
}

// A signed-in environment whose backend gives one changeable answer to whatever the service asks.
struct Fixture
{
    Fixture()
    {
        env.storeToken("tok");
        // The space in the id makes the encoding visible: a plus sign in queries, unchanged in
        // JSON bodies and in the header.
        env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("c 1"));
        // Every path of two to four segments gets the fixture's reply.
        for (const char *pattern : {"/*/*/", "/*/*/*/", "/*/*/*/*/"})
            env.backend.on(
                "*", pattern, [this](const testing::RecordedRequest &) { return reply; });
    }

    // Runs the call to its end on the event loop and returns its text; exceptions derived from
    // std::exception arrive here as "throw: ..." and do not leave the function.
    QString run(const Call &call)
    {
        return testing::waitForTask(
            outcome(call, env.container->read(meetings::meetingServiceProvider)));
    }

    TestEnvironment env;
    Reply reply;
};

} // namespace

class MeetingServiceTest : public QObject
{
    Q_OBJECT

private slots:
    void requests_data()
    {
        QTest::addColumn<int>("index");
        const QList<Case> all = cases();
        // Rows carry only the index, since the lambdas in a Case are not something a test column
        // needs to hold; the test looks the entry up again.
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(all.at(i).name) << i;
    }

    void requests()
    {
        QFETCH(int, index);
        const Case c = cases().at(index);
        Fixture fixture;
        // First run: the listed status and reply must lead to the listed result.
        fixture.reply = Reply::raw(c.status, c.reply, "application/json");
        QCOMPARE(fixture.run(c.call), c.result);
        // Exactly one request per call, so a retry or an extra lookup would fail here.
        QCOMPARE(fixture.env.backend.requests().size(), 1);
        const testing::RecordedRequest request = fixture.env.backend.lastRequest();
        QCOMPARE(request.method, c.method);
        QCOMPARE(request.path, c.path);
        QCOMPARE(request.rawQuery, c.query);
        QCOMPARE(request.body, c.body);
        // The public join is for guests. The fixture does have a token and a Corvale, so the
        // missing headers show that the call leaves them out by itself. Its content type also
        // names a charset, unlike the others.
        if (c.path == QLatin1String("/meet/public_join_meeting/")) {
            QVERIFY(!request.hasHeader("Authorization"));
            QVERIFY(!request.hasHeader("x-corvale-id"));
            QCOMPARE(request.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
        } else {
            QCOMPARE(request.header("Authorization"), QByteArray("Token tok"));
            QCOMPARE(request.header("x-corvale-id"), QByteArray("c 1"));
            QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        }

        // Any other status, 2xx included, fails with the listed text; the member calls fail
        // outside 2xx only.
        const bool memberCall = c.path.endsWith(QLatin1String("_member/"))
                                || c.path.endsWith(QLatin1String("change_role/"));
        // Picks a status the call must refuse. Scheduling expects 201 and so gets 200, which must
        // fail although it is a success code; a call expecting 200 gets 500. The member calls
        // accept 2xx in general and therefore get 400.
        const int other = memberCall ? 400 : (c.status == 200 ? 500 : 200);
        // The body "boom" shows which failure texts quote the reply and which give the status
        // instead.
        fixture.reply = Reply::raw(other, "boom");
        QCOMPARE(fixture.run(c.call), QStringLiteral("throw: ") + c.failure);
    }

    void corvaleRules_data()
    {
        QTest::addColumn<int>("index");
        // True stores an empty id and false removes the setting; the two are expected to behave
        // differently for several calls.
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("result");
        const QList<Case> all = cases();
        // Finds the case by name and adds a row for it. The name must match the table's spelling,
        // because nothing is added without a match.
        auto row =
            [&](const char *name, bool stored, QString query, QByteArray body, QString result) {
                for (int i = 0; i < all.size(); ++i) {
                    // The QByteArray makes this a comparison of the text; two plain char pointers
                    // would be compared by address.
                    if (QByteArray(all.at(i).name) == name) {
                        QTest::addRow("%s_%s", name, stored ? "empty" : "absent")
                            << i << stored << query << body << result;
                    }
                }
            };
        // These three need a Corvale and refuse to send without the setting.
        row("fetchMeetingsByDate", false, "", {}, "throw: Corvale ID not found");
        row("fetchMeetingsByRoom", false, "", {}, "throw: Corvale ID not found");
        row("scheduleMeeting", false, "", {}, "throw: Corvale ID not found");
        // An id that is present but empty passes the same check and goes out as "corvale=".
        row("fetchMeetingsByDate", true, "corvale=&start_date=2025-03-04&exclude=instant", {}, "1");
        // Paged lists are sent even without an id: the absent value leaves the bare key "corvale",
        // with no equals sign, while the empty one gives "corvale=".
        row("fetchRoomsPage", false, "corvale&limit=5&offset=5", {}, "1");
        row("fetchRoomsPage", true, "corvale=&limit=5&offset=5", {}, "1");
        row("fetchMyMeetingHistory", false, "corvale&limit=20&offset=40", {}, "1");
        // In a JSON body the absent id becomes null instead.
        row("createRoom",
            false,
            "",
            "{\"name\":\"Atlas\",\"description\":null,\"corvale\":null}",
            "Atlas");
        // The user search is stricter than the rest and refuses an empty id as well as an absent
        // one.
        row("getOtherMembersUsers", false, "", {}, "throw: Corvale ID not found");
        row("getOtherMembersUsers", true, "", {}, "throw: Corvale ID not found");
    }

    void corvaleRules()
    {
        QFETCH(int, index);
        QFETCH(bool, stored);
        QFETCH(QString, query);
        QFETCH(QByteArray, body);
        QFETCH(QString, result);
        const Case c = cases().at(index);
        Fixture fixture;
        // The fixture's constructor has already stored an id, so both branches have to override it
        // before the call runs.
        if (stored)
            fixture.env.settings().put(global::SettingsKeys::currentWorkspaceId, QString());
        else
            fixture.env.settings().remove(global::SettingsKeys::currentWorkspaceId);
        fixture.reply = Reply::raw(c.status, c.reply, "application/json");
        QCOMPARE(fixture.run(c.call), result);
        // A refused call must fail before anything is sent. There is then no last request to
        // examine, so the test stops here.
        if (result.startsWith(QLatin1String("throw"))) {
            QVERIFY(fixture.env.backend.requests().isEmpty());
            return;
        }
        QCOMPARE(fixture.env.backend.lastRequest().rawQuery, query);
        // An empty body in a row means that it is not checked.
        if (!body.isEmpty())
            QCOMPARE(fixture.env.backend.lastRequest().body, body);
    }

    void withoutTokenNothingIsSent()
    {
        // A plain environment instead of the fixture, so this test stores neither token nor
        // Corvale. Calls that need both must name the token, which means it is looked up first.
        TestEnvironment env;
        auto service = env.container->read(meetings::meetingServiceProvider);
        for (const Case &c : cases()) {
            // The public join works without a token, so it would send a request here and break the
            // final check.
            if (c.path == QLatin1String("/meet/public_join_meeting/"))
                continue;
            QCOMPARE(testing::waitForTask(outcome(c.call, service)),
                     QStringLiteral("throw: Token not found"));
        }
        // Checked once after the loop, so it covers all the calls made in it.
        QVERIFY(env.backend.requests().isEmpty());
    }

    void analyticsPayloads_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("result");
        // A bare object is accepted as well as the list used in the case table.
        QTest::newRow("object") << analyticsJson << "1";
        // The 7 in the message is the meeting id that the table's call passes.
        QTest::newRow("emptyList") << QByteArray("[]") << "throw: No analytics found for meeting 7";
        QTest::newRow("text") << QByteArray("\"x\"") << "throw: Unexpected analytics payload";
        // Only the failure is fixed here, not its wording; the bare word "throw" tells the test to
        // compare the beginning alone.
        QTest::newRow("listOfNumbers") << QByteArray("[1]") << "throw";
    }

    void analyticsPayloads()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, result);
        Fixture fixture;
        fixture.reply = Reply::raw(200, body, "application/json");
        // Takes the entry by position. The name check on the next line fails if a case is added or
        // removed above it, so the payloads are not run against another call by mistake.
        const Case c = cases().at(20);
        QCOMPARE(QByteArray(c.name), QByteArray("fetchMeetingAnalytics"));
        const QString outcomeText = fixture.run(c.call);
        if (result == QLatin1String("throw"))
            QVERIFY(outcomeText.startsWith(result));
        else
            QCOMPARE(outcomeText, result);
    }

    void pagedReplyNeedsACount_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("countMissing") << QByteArray("{\"results\":[]}");
        QTest::newRow("countNull") << QByteArray("{\"results\":[],\"count\":null}");
        // The count is valid in this row, so the failure has to come from results being an object
        // and not a list.
        QTest::newRow("resultsNotAList") << QByteArray("{\"results\":{},\"count\":0}");
    }

    void pagedReplyNeedsACount()
    {
        QFETCH(QByteArray, body);
        Fixture fixture;
        fixture.reply = Reply::raw(200, body, "application/json");
        // Any exception will do, as the wording is left open. An empty list accepted without a
        // count would give "0" and fail the test.
        QVERIFY(fixture.run([](auto s) { return count(s->fetchRoomsPage(0)); })
                    .startsWith(QLatin1String("throw: ")));
    }
};

// A core application is enough, since the service needs an event loop but no window.
QTEST_GUILESS_MAIN(MeetingServiceTest)
#include "meeting_service_test.moc"
