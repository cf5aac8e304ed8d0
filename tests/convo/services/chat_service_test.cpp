/*
 * Qt Test suite that drives ChatService against a local backend and checks both the HTTP request
 * it sends and the result it gives back. operations() is the central table: each row names a call,
 * the request expected from it and its outcome on success and on a 500. run() turns such a name
 * into the real call with fixed inputs and reduces the result or exception to one string, so a
 * single comparison covers both. Each test builds its own TestEnvironment, stores token and
 * workspace id, registers replies, and only then reads the service from the container and waits
 * for the task. The later tests cover what the table can't express: multipart bodies, paging
 * links, payload shapes and the provider that holds the team list.
 */
#include "convo/services/chat_providers.h"
#include "global/services/secure_storage.h"
#include "global/services/settings_keys.h"
#include "platform/boxes/box.h"
#include "platform/json/json_error.h"
#include "tests/backend/multipart_body.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for_task.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QTest>

using namespace pelorin;
using convo::ChatService;
using testing::Reply;
using testing::TestEnvironment;

namespace {

// The outcome as text: the channel ids joined by "," or "throw: <message>".
QCoro::Task<QString> teams(std::shared_ptr<ChatService> service)
{
    // Catching inside the coroutine turns a failure into an ordinary value, so tests compare text
    // instead of wrapping each wait in their own try block.
    try {
        const QList<convo::Chat> chats = co_await service->getTeams();
        QStringList ids;
        // Ids are joined in the order received, so a change in the service's ordering shows up in
        // the text.
        for (const auto &chat : chats)
            ids.append(chat.id());
        co_return ids.join(QLatin1Char(','));
    } catch (const std::exception &error) {
        co_return QStringLiteral("throw: ") + QString::fromUtf8(error.what());
    }
}

// Reply body shared by the table rows whose call returns a channel; their expected outcome "ch 1"
// is the id read from here.
const QByteArray chatJson = R"({"id":"ch 1","name":"T","channel_type":"group"})";
// The id "m9" differs from the temp_id "temp-1" that is sent, so an outcome of "m9" shows the
// message was built from the reply and not from the request.
const QByteArray messageJson =
    R"({"id":"m9","created_at":"2024-05-01T10:00:00Z","sender":{"id":1},"message_type":"text","channel":"ch 1","temp_id":"temp-1"})";

QString what(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

// Runs one operation with fixed inputs and gives its outcome as text: a short summary of the
// result, or "throw: <message>".
QCoro::Task<QString> run(std::shared_ptr<ChatService> service, QString operation)
{
    // The inputs hold a space or an ampersand so that encoding is visible. In a query "ch 1" must
    // appear as ch+1 and "u&1" as u%261, while JSON bodies carry them unchanged.
    const QString channel = QStringLiteral("ch 1");
    const QString messageId = QStringLiteral("m 1");
    const QString user = QStringLiteral("u&1");
    try {
        // Each branch compares with an Operation::name from the table, so a new row needs a branch
        // here with exactly the same spelling.
        if (operation == QLatin1String("getTeams")) {
            const auto result = co_await service->getTeams();
            co_return QString::number(result.size());
        }
        if (operation == QLatin1String("markRead")) {
            // Calls without a result report "ok", which means only that no exception was thrown;
            // what was sent is checked from the recorded request.
            co_await service->markRead(channel);
            co_return QStringLiteral("ok");
        }
        if (operation == QLatin1String("sendMessage")) {
            const QString content = QStringLiteral("hi");
            const QString tempId = QStringLiteral("temp-1");
            {
                // Passing std::nullopt for the files selects the JSON body that the table lists;
                // sendWithFilesIsMultipart covers the form with files.
                const auto result =
                    co_await service->sendMessage(channel, content, std::nullopt, tempId);
                co_return result.id();
            }
        }
        if (operation == QLatin1String("getPinnedMessages")) {
            const auto result = co_await service->getPinnedMessages(channel);
            co_return QString::number(result.size());
        }
        if (operation == QLatin1String("togglePin")) {
            co_await service->togglePin(messageId);
            co_return QStringLiteral("ok");
        }
        if (operation == QLatin1String("reactToMessage")) {
            const QString emoji = QStringLiteral("👍");
            co_await service->reactToMessage(emoji, messageId);
            co_return QStringLiteral("ok");
        }
        if (operation == QLatin1String("deleteForAll")) {
            // The flag decides the scope in the query: true must give scope=all, and false, used
            // by deleteForMe below, scope=me.
            co_await service->deleteMessage(messageId, true);
            co_return QStringLiteral("ok");
        }
        if (operation == QLatin1String("deleteForMe")) {
            co_await service->deleteMessage(messageId, false);
            co_return QStringLiteral("ok");
        }
        if (operation == QLatin1String("startDirectChat")) {
            const auto result = co_await service->startDirectChat(user);
            co_return result.id();
        }
        if (operation == QLatin1String("createTeamChannel")) {
            // The ids are expected as JSON strings, ["7","u-2"], so an id that looks like a number
            // must not turn into one.
            const QList<convo::Member> members{convo::Member::withId(QStringLiteral("7")),
                                               convo::Member::withId(QStringLiteral("u-2"))};
            const QString name = QStringLiteral("Team");
            {
                const auto result = co_await service->createTeamChannel(members, name);
                co_return result.id();
            }
        }
        if (operation == QLatin1String("deleteChannel")) {
            co_await service->deleteChannel(channel);
            co_return QStringLiteral("ok");
        }
        if (operation == QLatin1String("archiveChannel")) {
            co_await service->archiveChannel(channel);
            co_return QStringLiteral("ok");
        }
        if (operation == QLatin1String("unarchiveChannel")) {
            co_await service->unarchiveChannel(channel);
            co_return QStringLiteral("ok");
        }
        if (operation == QLatin1String("starChannel")) {
            co_await service->starChannel(channel);
            co_return QStringLiteral("ok");
        }
        if (operation == QLatin1String("unstarChannel")) {
            co_await service->unstarChannel(channel);
            co_return QStringLiteral("ok");
        }
        if (operation == QLatin1String("getChannelMembers")) {
            const auto result = co_await service->getChannelMembers(channel);
            co_return QString::number(result.size());
        }
        if (operation == QLatin1String("addTeamMember")) {
            const QString role = QStringLiteral("admin");
            {
                // The role comes first, then channel and user. All three are passed as QString, so
                // mixing them up would show only in the path and body that requestShape compares.
                const auto result = co_await service->addTeamMember(role, channel, user);
                co_return result.id();
            }
        }
        if (operation == QLatin1String("removeTeamMember")) {
            const auto result = co_await service->removeTeamMember(channel, user);
            co_return result.id();
        }
        if (operation == QLatin1String("changeTeamMemberRole")) {
            const QString role = QStringLiteral("moderator");
            {
                const auto result = co_await service->changeTeamMemberRole(role, channel, user);
                co_return result.id();
            }
        }
        if (operation == QLatin1String("getGroupInfo")) {
            const auto result = co_await service->getGroupInfo(channel);
            co_return result.id();
        }
        if (operation == QLatin1String("updateGroupInfo")) {
            const QString description = QStringLiteral("About");
            const QString name = QStringLiteral("New name");
            // The order is description, channel, avatar, name. Giving avatar bytes makes this the
            // variant with a file; its form parts are checked in groupInfoParts, not through the
            // table.
            co_await service->updateGroupInfo(description, channel, QByteArray("JPEG"), name);
            co_return QStringLiteral("ok");
        }
        if (operation == QLatin1String("getSharedGroups")) {
            const auto result = co_await service->getSharedGroups(user);
            co_return QString::number(result.size());
        }
        if (operation == QLatin1String("getAttachmentsPage"))
            co_return QString::number(
                (co_await service->getAttachmentsPage(channel)).results.size());
        if (operation == QLatin1String("getCorvaleMembersUsers")) {
            // A search without text is still sent: the table expects the query to end in "search="
            // rather than to drop the key.
            const QString search;
            {
                const auto result = co_await service->getCorvaleMembersUsers(search);
                co_return QString::number(result.size());
            }
        }
        if (operation == QLatin1String("getOtherMembersUsers")) {
            // The space checks the encoding of the search text, which must arrive as "a+b".
            const QString search = QStringLiteral("a b");
            {
                const auto result = co_await service->getOtherMembersUsers(search);
                co_return QString::number(result.size());
            }
        }
        if (operation == QLatin1String("fetchHuddleHistory")) {
            const auto result = co_await service->fetchHuddleHistory();
            co_return QString::number(result.size());
        }
        if (operation == QLatin1String("clearSingleHuddle")) {
            const QString huddle = QStringLiteral("h 1");
            co_await service->clearSingleHuddle(huddle);
            co_return QStringLiteral("ok");
        }
        if (operation == QLatin1String("clearAllHuddleHistory")) {
            co_await service->clearAllHuddleHistory();
            co_return QStringLiteral("ok");
        }
        // Reached when no branch matched. This text equals no expected outcome in the table and
        // lacks the "throw: " prefix, so a row without a branch fails in requestShape,
        // refusedStatus and road alike.
        co_return QStringLiteral("unknown operation");
    } catch (const std::exception &error) {
        co_return QStringLiteral("throw: ") + what(error);
    }
}

// One row of the table: the request a call must produce when signIn() and the inputs of run() are
// in force, and the outcome text for a good and a failed reply.
struct Operation
{
    // Serves three purposes: the key for findOperation(), the branch chosen in run() and the Qt
    // Test row name. It must therefore be unique in the table.
    QString name;
    QString method;
    // Also the path under which the test's reply is registered. It is written with plain spaces,
    // as in "/chat/channels/ch 1/", not percent-encoded.
    QString path;
    // Compared with the raw query, so it is written in encoded form and the order of the
    // parameters counts.
    QString query;
    // Compared byte for byte, so key order matters: startDirectChat must write channel_type,
    // members, corvale, which is not the sorted order a QJsonObject would give. An empty value
    // means requestShape does not look at the body.
    QByteArray body;
    // True when a 401 reply must leave the stored token in place; road() checks it. It is set for
    // sendMessage and updateGroupInfo.
    bool plain = false;
    // The status that requestShape and withoutCorvale reply with. Success codes are strict for
    // several calls, as acceptedStatuses shows, so 200, 201 and 204 can't be swapped freely.
    int okStatus = 200;
    QByteArray okBody;
    QString okOutcome;
    QString failure; // the outcome for a 500 reply with the body "boom"
};

// Builds the whole table anew on every call. The expected values follow from signIn() and run():
// workspace "c 1" gives corvale_id=c+1 in a query and "corvale":"c 1" in a body. Changing an input
// there means changing the rows here.
QList<Operation> operations()
{
    // Must contain the same channel id that run() uses; otherwise the reply is registered under a
    // path the service never asks for.
    const QString channelPath = QStringLiteral("/chat/channels/ch 1/");
    // Rows are filled by position: name, method, path, query, body, plain, okStatus, okBody,
    // okOutcome, failure. A field inserted in the middle of Operation shifts every row. Failure
    // texts differ on purpose: most end in the reply body "boom", getChannelMembers and
    // getSharedGroups leave it out, and updateGroupInfo wraps one message in another.
    return {
        {"getTeams",
         "GET",
         "/chat/channels/",
         "corvale_id=c+1",
         {},
         false,
         200,
         "[]",
         "0",
         "throw: Failed to load teams: boom"},
        {"markRead",
         "POST",
         channelPath + "mark_read/",
         "",
         {},
         false,
         200,
         "{}",
         "ok",
         "throw: Failed to mark channel read: boom"},
        {"sendMessage",
         "POST",
         "/chat/messages/",
         "",
         R"({"channel":"ch 1","content":"hi","corvale":"c 1","temp_id":"temp-1"})",
         true,
         201,
         messageJson,
         "m9",
         "throw: Failed to send message: boom"},
        {"getPinnedMessages",
         "GET",
         "/chat/messages/",
         "channel=ch+1&pinned=true&corvale=c+1",
         {},
         false,
         200,
         R"({"results":[]})",
         "0",
         "throw: Failed to load pinned messages: boom"},
        {"togglePin",
         "POST",
         "/chat/messages/m 1/pin/",
         "",
         {},
         false,
         200,
         "{}",
         "ok",
         "throw: Failed to toggle pin: boom"},
        {"reactToMessage",
         "POST",
         "/chat/messages/m 1/react/",
         "",
         R"({"emoji":"👍"})",
         false,
         200,
         "{}",
         "ok",
         "throw: Failed to react: boom"},
        {"deleteForAll",
         "DELETE",
         "/chat/messages/m 1/",
         "scope=all",
         {},
         false,
         204,
         "",
         "ok",
         "throw: Delete failed: boom"},
        {"deleteForMe",
         "DELETE",
         "/chat/messages/m 1/",
         "scope=me",
         {},
         false,
         204,
         "",
         "ok",
         "throw: Delete failed: boom"},
        {"startDirectChat",
         "POST",
         "/chat/channels/",
         "",
         R"({"channel_type":"direct","members":["u&1"],"corvale":"c 1"})",
         false,
         201,
         chatJson,
         "ch 1",
         "throw: Failed to start chat: boom"},
        {"createTeamChannel",
         "POST",
         "/chat/channels/",
         "",
         R"({"name":"Team","channel_type":"group","members":["7","u-2"],"corvale":"c 1"})",
         false,
         201,
         chatJson,
         "ch 1",
         "throw: Failed to create team: boom"},
        {"deleteChannel",
         "DELETE",
         channelPath,
         "",
         {},
         false,
         204,
         "",
         "ok",
         "throw: Failed to delete channel: boom"},
        {"archiveChannel",
         "PATCH",
         channelPath,
         "",
         R"({"is_archived":true})",
         false,
         200,
         "{}",
         "ok",
         "throw: Failed to archive chat: boom"},
        {"unarchiveChannel",
         "PATCH",
         channelPath,
         "",
         R"({"is_archived":false})",
         false,
         200,
         "{}",
         "ok",
         "throw: Failed to unarchive chat: boom"},
        {"starChannel",
         "POST",
         channelPath + "star/",
         "",
         {},
         false,
         200,
         "{}",
         "ok",
         "throw: Failed to star channel: boom"},
        {"unstarChannel",
         "POST",
         channelPath + "unstar/",
         "",
         {},
         false,
         200,
         "{}",
         "ok",
         "throw: Failed to unstar channel: boom"},
        {"getChannelMembers",
         "GET",
         channelPath + "members/",
         "",
         {},
         false,
         200,
         R"([{"id":1}])",
         "1",
         "throw: Failed to load members"},
        {"addTeamMember",
         "POST",
         channelPath + "add-member/",
         "",
         R"({"user_id":"u&1","role":"admin"})",
         false,
         201,
         chatJson,
         "ch 1",
         "throw: Add member failed: boom"},
        {"removeTeamMember",
         "POST",
         channelPath + "remove-member/",
         "",
         R"({"user_id":"u&1"})",
         false,
         200,
         chatJson,
         "ch 1",
         "throw: Remove member failed: boom"},
        {"changeTeamMemberRole",
         "POST",
         channelPath + "change-role/",
         "",
         R"({"user_id":"u&1","role":"moderator"})",
         false,
         200,
         chatJson,
         "ch 1",
         "throw: Change role failed: boom"},
        {"getGroupInfo",
         "GET",
         channelPath,
         "",
         {},
         false,
         200,
         chatJson,
         "ch 1",
         "throw: Failed to load group info: boom"},
        {"updateGroupInfo",
         "POST",
         channelPath + "update_group_info/",
         "",
         {},
         true,
         200,
         "{}",
         "ok",
         "throw: Error updating group info: Exception: Failed to update group info: boom"},
        {"getSharedGroups",
         "GET",
         "/chat/channels/shared-channels/",
         "user_id=u%261",
         {},
         false,
         200,
         "[]",
         "0",
         "throw: Failed to load shared groups"},
        {"getAttachmentsPage",
         "GET",
         "/chat/attachments/",
         "channel=ch+1&page_size=15&corvale=c+1",
         {},
         false,
         200,
         R"({"results":[],"next":null})",
         "0",
         "throw: HTTP 500: boom"},
        {"getCorvaleMembersUsers",
         "GET",
         "/users/corvale-members/",
         "corvale_id=c+1&search=",
         {},
         false,
         200,
         "[{}]",
         "1",
         "throw: Failed to load users: boom"},
        {"getOtherMembersUsers",
         "GET",
         "/users/other-members/",
         "corvale_id=c+1&search=a+b",
         {},
         false,
         200,
         "[]",
         "0",
         "throw: Failed to load users: boom"},
        {"fetchHuddleHistory",
         "GET",
         "/meet/meetings/huddle-history/",
         "",
         {},
         false,
         200,
         R"({"results":[]})",
         "0",
         "throw: Failed to load huddle history: boom"},
        {"clearSingleHuddle",
         "DELETE",
         "/meet/meetings/h 1/clear/",
         "",
         {},
         false,
         204,
         "",
         "ok",
         "throw: Failed to clear huddle: boom"},
        {"clearAllHuddleHistory",
         "DELETE",
         "/meet/meetings/huddle-history/clear-all/",
         "",
         {},
         false,
         204,
         "",
         "ok",
         "throw: Failed to clear all huddles: boom"},
    };
}

// Stores the state the table assumes. The space in "c 1" tells the two uses of the id apart: a
// query must encode it as c+1, while the x-corvale-id header carries it as it is.
void signIn(TestEnvironment &env)
{
    env.storeToken(QStringLiteral("tok"));
    env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("c 1"));
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name without that ending. Because the environment is a local variable of the
// test, tokens, settings and recorded requests do not carry over between rows.
class ChatServiceTest : public QObject
{
    Q_OBJECT

    static Operation findOperation(const QString &name)
    {
        // Returns a copy, since the list is a temporary that ends with the loop; a reference into
        // it would dangle.
        for (const Operation &operation : operations()) {
            if (operation.name == name)
                return operation;
        }
        // An unknown name gives a default row with an empty name. run() answers that with "unknown
        // operation", which differs from the empty okOutcome, so requestShape fails instead of
        // passing by accident.
        return {};
    }

private slots:
    // Two ways of having no Corvale: the key was never written, or a QString without text was
    // stored under it. Both must end in the same error.
    void getTeamsNeedsACorvale_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("absent") << false;
        QTest::newRow("emptyText") << true;
    }

    // Checks that getTeams stops before the network when no workspace id is available, even though
    // a token exists.
    void getTeamsNeedsACorvale()
    {
        QFETCH(bool, stored);
        TestEnvironment env;
        env.storeToken("tok");
        if (stored)
            env.settings().put(global::SettingsKeys::currentWorkspaceId, QString());
        // With this reply in place a request that did go out would succeed and give an empty
        // outcome, so the test would fail on the missing error and not on an unanswered call.
        env.backend.on("GET", "/chat/channels/", Reply::json(200, QJsonArray()));
        auto service = env.container->read(convo::chatServiceProvider);
        QCOMPARE(testing::waitForTask(teams(service)),
                 QStringLiteral("throw: Corvale ID not found"));
        QVERIFY(env.backend.requests().isEmpty());
    }

    void getTeamsWithoutTokenSendsNothing()
    {
        TestEnvironment env;
        // The workspace id is stored so that the token is the only thing missing and the error can
        // come from nothing else.
        env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("c1"));
        auto service = env.container->read(convo::chatServiceProvider);
        QCOMPARE(testing::waitForTask(teams(service)), QStringLiteral("throw: Token not found"));
        QVERIFY(env.backend.requests().isEmpty());
    }

    // Follows one getTeams call from end to end: the stored values must show up in query and
    // headers, and the reply must come back as channels.
    void getTeamsSendsTheCorvaleAndReadsChannels()
    {
        TestEnvironment env;
        env.storeToken("tok");
        // The id holds both a space and an ampersand. In the query it must become c+1%26x; an
        // unencoded "&" would start a second parameter.
        env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("c 1&x"));
        env.backend.on("GET",
                       "/chat/channels/",
                       Reply::raw(200,
                                  R"([{"id":"b"},{"id":"a","channel_type":"group"}])",
                                  "application/json"));
        auto service = env.container->read(convo::chatServiceProvider);
        // "b,a" shows that the reply's order is kept rather than sorted. The first entry has no
        // channel_type, so a channel must load without one.
        QCOMPARE(testing::waitForTask(teams(service)), QStringLiteral("b,a"));

        QCOMPARE(env.backend.requests().size(), 1);
        const auto request = env.backend.lastRequest();
        QCOMPARE(request.method, QStringLiteral("GET"));
        QCOMPARE(request.path, QStringLiteral("/chat/channels/"));
        QCOMPARE(request.rawQuery, QStringLiteral("corvale_id=c+1%26x"));
        QCOMPARE(request.header("Authorization"), QByteArray("Token tok"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        // The header takes the id as stored, without the encoding used in the query.
        QCOMPARE(request.header("x-corvale-id"), QByteArray("c 1&x"));
    }

    // An empty outcome marks a row where only the "throw: " prefix is checked, because the exact
    // parse message is not fixed here.
    void getTeamsFailure_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("serverError")
            << 500 << QByteArray("boom") << "throw: Failed to load teams: boom";
        // The body is a valid list, so it is the 201 alone that makes the call fail: getTeams
        // takes 200 and not just any success code.
        QTest::newRow("created") << 201 << QByteArray("[]") << "throw: Failed to load teams: []";
        // A good status with an object where a list is expected must fail rather than count as
        // having no teams.
        QTest::newRow("notAList") << 200 << QByteArray("{}") << "";
    }

    void getTeamsFailure()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        TestEnvironment env;
        env.storeToken("tok");
        env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("c1"));
        env.backend.on("GET", "/chat/channels/", Reply::raw(status, body, "application/json"));
        auto service = env.container->read(convo::chatServiceProvider);
        const QString result = testing::waitForTask(teams(service));
        // Choosing between prefix and full text here lets one test serve both kinds of row.
        if (outcome.isEmpty())
            QVERIFY(result.startsWith(QLatin1String("throw: ")));
        else
            QCOMPARE(result, outcome);
    }

    // One row per table entry, carrying just the name; the test looks up the rest.
    // refusedStatus_data, road_data and withoutTokenNothingIsSent_data call this too, so a change
    // of columns reaches their tests as well.
    void requestShape_data()
    {
        QTest::addColumn<QString>("operation");
        for (const Operation &operation : operations())
            QTest::newRow(qPrintable(operation.name)) << operation.name;
    }

    // Runs each operation against its good reply and compares the outcome and the recorded request
    // with the table.
    void requestShape()
    {
        QFETCH(QString, operation);
        const Operation op = findOperation(operation);
        TestEnvironment env;
        signIn(env);
        // The reply is bound to method and path, so it has to be registered before the call
        // starts.
        env.backend.on(op.method, op.path, Reply::raw(op.okStatus, op.okBody, "application/json"));
        auto service = env.container->read(convo::chatServiceProvider);
        QCOMPARE(testing::waitForTask(run(service, op.name)), op.okOutcome);

        // Exactly one request per operation: a call that also reloaded something afterwards would
        // fail here.
        QCOMPARE(env.backend.requests().size(), 1);
        const auto request = env.backend.lastRequest();
        QCOMPARE(request.method, op.method);
        QCOMPARE(request.path, op.path);
        QCOMPARE(request.rawQuery, op.query);
        // Skipped for rows without a listed body. That includes updateGroupInfo, whose multipart
        // body contains a boundary and is taken apart in groupInfoParts instead.
        if (!op.body.isEmpty())
            QCOMPARE(request.body, op.body);
        QCOMPARE(request.header("Authorization"), QByteArray("Token tok"));
        QCOMPARE(request.header("x-corvale-id"), QByteArray("c 1"));
    }

    void refusedStatus_data() { requestShape_data(); }

    // Gives every operation a 500 with plain text. The failure column holds the full message, so
    // both the wording and whether the reply body is quoted are fixed.
    void refusedStatus()
    {
        QFETCH(QString, operation);
        const Operation op = findOperation(operation);
        TestEnvironment env;
        signIn(env);
        env.backend.on(op.method, op.path, Reply::raw(500, "boom", "text/plain"));
        auto service = env.container->read(convo::chatServiceProvider);
        QCOMPARE(testing::waitForTask(run(service, op.name)), op.failure);
    }

    void road_data() { requestShape_data(); }

    void road()
    {
        // A refused token signs out on the shared client only; the plain road just fails.
        QFETCH(QString, operation);
        const Operation op = findOperation(operation);
        TestEnvironment env;
        signIn(env);
        env.backend.on(op.method, op.path, Reply::detail(401, QStringLiteral("Invalid token.")));
        auto service = env.container->read(convo::chatServiceProvider);
        // Only the prefix matters at this point; the wording of failures is covered by
        // refusedStatus.
        QVERIFY(testing::waitForTask(run(service, op.name)).startsWith(QLatin1String("throw: ")));
        // After the 401, getTeams (plain is false) must have removed the token, while sendMessage
        // (plain is true) must have left it stored.
        QCOMPARE(global::storedToken(*env.container).has_value(), op.plain);
    }

    void withoutTokenNothingIsSent_data() { requestShape_data(); }

    // Checks for every operation that a missing token is noticed before a request leaves.
    void withoutTokenNothingIsSent()
    {
        QFETCH(QString, operation);
        const Operation op = findOperation(operation);
        TestEnvironment env;
        env.key();
        // Needed because createTeamChannel checks the Corvale first: without a stored id it would
        // fail with "Corvale ID not found" instead of the token error expected for all rows.
        env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("c 1"));
        auto service = env.container->read(convo::chatServiceProvider);
        QCOMPARE(testing::waitForTask(run(service, op.name)),
                 QStringLiteral("throw: Token not found"));
        QVERIFY(env.backend.requests().isEmpty());
    }

    // Rows for the calls that refuse to run without a Corvale, each with and without a token. The
    // pair shows which check comes first: for the names in the loop a missing token wins.
    void corvaleCheck_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("withToken");
        QTest::addColumn<QString>("outcome");
        for (const char *name : {"getTeams",
                                 "sendMessage",
                                 "updateGroupInfo",
                                 "getCorvaleMembersUsers",
                                 "getOtherMembersUsers"}) {
            // Each name gives two rows, for example "getTeams" expecting the Corvale error and
            // "getTeamsNoToken" expecting the token error.
            QTest::newRow(name) << name << true << "throw: Corvale ID not found";
            QTest::newRow(qPrintable(QString::fromLatin1(name) + "NoToken"))
                << name << false << "throw: Token not found";
        }
        // Kept out of the loop because its second row expects a different error from the others.
        QTest::newRow("createTeamChannel")
            << "createTeamChannel" << true << "throw: Corvale ID not found";
        // The team form's call checks the Corvale before the token.
        QTest::newRow("createTeamChannelNoToken")
            << "createTeamChannel" << false << "throw: Corvale ID not found";
    }

    // Takes the operation name straight to run() without a table lookup, since no reply or request
    // shape is involved.
    void corvaleCheck()
    {
        QFETCH(QString, operation);
        QFETCH(bool, withToken);
        QFETCH(QString, outcome);
        TestEnvironment env;
        if (withToken)
            env.storeToken(QStringLiteral("tok"));
        else
            env.key();
        // Writes the key with no text rather than leaving it out, so the stored-but-empty case is
        // covered for all of these calls.
        env.settings().put(global::SettingsKeys::currentWorkspaceId, QString());
        auto service = env.container->read(convo::chatServiceProvider);
        QCOMPARE(testing::waitForTask(run(service, operation)), outcome);
        QVERIFY(env.backend.requests().isEmpty());
    }

    // These calls go ahead without a Corvale, and each shows its absence differently: a bare
    // "corvale" key without "=", no parameter at all, or a JSON null. Code that unifies them would
    // change what is sent.
    void withoutCorvale_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("pinnedBareKey") << "getPinnedMessages"
                                       << "channel=ch+1&pinned=true&corvale" << QByteArray();
        QTest::newRow("attachmentsLeaveItOut") << "getAttachmentsPage"
                                               << "channel=ch+1&page_size=15" << QByteArray();
        QTest::newRow("directChatNull")
            << "startDirectChat"
            << "" << QByteArray(R"({"channel_type":"direct","members":["u&1"],"corvale":null})");
    }

    // Uses the table for reply and outcome, but takes the expected query and body from its own
    // rows, since the table's values assume a stored id.
    void withoutCorvale()
    {
        QFETCH(QString, operation);
        QFETCH(QString, query);
        QFETCH(QByteArray, body);
        const Operation op = findOperation(operation);
        TestEnvironment env;
        // Only the token is stored. signIn() can't be used here, as it would also store the
        // workspace id.
        env.storeToken(QStringLiteral("tok"));
        env.backend.on(op.method, op.path, Reply::raw(op.okStatus, op.okBody, "application/json"));
        auto service = env.container->read(convo::chatServiceProvider);
        QCOMPARE(testing::waitForTask(run(service, op.name)), op.okOutcome);
        QCOMPARE(env.backend.lastRequest().rawQuery, query);
        if (!body.isEmpty())
            QCOMPARE(env.backend.lastRequest().body, body);
        // A null and an empty QByteArray compare equal, so this holds for a header that is absent
        // as well as for one without a value.
        QCOMPARE(env.backend.lastRequest().header("x-corvale-id"), QByteArray());
    }

    // Shows that success codes are fixed per call. addTeamMember takes both 200 and 201,
    // removeTeamMember refuses 201, and sendMessage refuses 200.
    void acceptedStatuses_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("addMember200") << "addTeamMember" << 200 << true;
        QTest::newRow("addMember201") << "addTeamMember" << 201 << true;
        QTest::newRow("removeMember201") << "removeTeamMember" << 201 << false;
        QTest::newRow("changeRole201") << "changeTeamMemberRole" << 201 << false;
        QTest::newRow("delete200") << "deleteForAll" << 200 << false;
        QTest::newRow("send200") << "sendMessage" << 200 << false;
        QTest::newRow("directChat200") << "startDirectChat" << 200 << false;
        QTest::newRow("clearHuddle200") << "clearSingleHuddle" << 200 << false;
    }

    void acceptedStatuses()
    {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(bool, accepted);
        const Operation op = findOperation(operation);
        TestEnvironment env;
        signIn(env);
        // The body is the one from the good reply, so the status is all that can turn the outcome
        // into a failure.
        env.backend.on(op.method, op.path, Reply::raw(status, op.okBody, "application/json"));
        auto service = env.container->read(convo::chatServiceProvider);
        const QString outcome = testing::waitForTask(run(service, op.name));
        // Compares two booleans. For "send200" the outcome is an error text and not "m9", so the
        // left side is false and matches accepted being false.
        QCOMPARE(outcome == op.okOutcome, accepted);
    }

    // Calls the service directly because run() passes no files. With files the message must go out
    // as a form instead of JSON.
    void sendWithFilesIsMultipart()
    {
        TestEnvironment env;
        signIn(env);
        env.backend.on("POST", "/chat/messages/", Reply::raw(201, messageJson, "application/json"));
        auto service = env.container->read(convo::chatServiceProvider);
        // The length 5 is given because the data contains a zero byte: P, N, G, zero, x. Without
        // it the array would end after "PNG", and the test could not show that binary content
        // survives.
        const QList<convo::ChatFile> files{{QStringLiteral("a b.png"), QByteArray("PNG\0x", 5)},
                                           {QStringLiteral("r.pdf"), QByteArray("%PDF")}};
        // The content is left without text, yet a "content" part is expected below: files may be
        // sent without a message, and the field stays in the form.
        const auto message = testing::waitForTask(service->sendMessage(
            QStringLiteral("ch 1"), QString(), files, QStringLiteral("temp-5")));
        QCOMPARE(message.id(), QStringLiteral("m9"));

        const auto request = env.backend.lastRequest();
        QVERIFY(request.header("Content-Type").startsWith("multipart/form-data; boundary="));
        QCOMPARE(request.header("Authorization"), QByteArray("Token tok"));
        const auto form =
            testing::MultipartBody::parse(request.header("Content-Type"), request.body);
        // Must come before the first use of form, which is dereferenced below. QVERIFY leaves the
        // test when parsing failed.
        QVERIFY(form);
        QStringList order;
        // Each part becomes "name:fileName", so a text field ends in a bare colon, as in
        // "channel:", and a file reads "attachments:a b.png". One list comparison then checks
        // names, file names and order.
        for (const auto &part : form->parts())
            order.append(part.name + QLatin1Char(':') + part.fileName);
        QCOMPARE(order,
                 (QStringList{"channel:",
                              "content:",
                              "corvale:",
                              "temp_id:",
                              "attachments:a b.png",
                              "attachments:r.pdf"}));
        QCOMPARE(form->field("channel"), QStringLiteral("ch 1"));
        QCOMPARE(form->field("content"), QString());
        QCOMPARE(form->field("corvale"), QStringLiteral("c 1"));
        QCOMPARE(form->field("temp_id"), QStringLiteral("temp-5"));
        QCOMPARE(form->files("attachments").at(0).data, QByteArray("PNG\0x", 5));
        // The file is named .png, but the type stays the generic one: it is not derived from the
        // name.
        QCOMPARE(form->files("attachments").at(0).contentType,
                 QByteArray("application/octet-stream"));
        QCOMPARE(form->files("attachments").at(1).data, QByteArray("%PDF"));
    }

    // One file without content fails the whole send, even though the file before it is fine. The
    // check must come before the request, or a message with some of its files missing could be
    // sent.
    void sendWithAFileWithoutContentSendsNothing()
    {
        TestEnvironment env;
        signIn(env);
        auto service = env.container->read(convo::chatServiceProvider);
        // The good file comes first so that a check of only the first entry would not be enough;
        // the error must name the second file.
        const QList<convo::ChatFile> files{{QStringLiteral("ok.txt"), QByteArray("x")},
                                           {QStringLiteral("gone.txt"), std::nullopt}};
        QString outcome;
        try {
            testing::waitForTask(service->sendMessage(
                QStringLiteral("c"), QStringLiteral("x"), files, QStringLiteral("temp-1")));
        } catch (const std::exception &error) {
            outcome = what(error);
        }
        QCOMPARE(outcome, QStringLiteral("File has no content: gone.txt"));
        QVERIFY(env.backend.requests().isEmpty());
    }

    // A refused send with files has its own wording, "Failed to send with attachments", unlike the
    // "Failed to send message" of the JSON variant in the table.
    void sendWithFilesRefused()
    {
        TestEnvironment env;
        signIn(env);
        env.backend.on("POST", "/chat/messages/", Reply::raw(400, "bad", "text/plain"));
        auto service = env.container->read(convo::chatServiceProvider);
        QString outcome;
        try {
            testing::waitForTask(
                service->sendMessage(QStringLiteral("c"),
                                     QString(),
                                     QList<convo::ChatFile>{{"f", QByteArray("x")}},
                                     QStringLiteral("t")));
        } catch (const std::exception &error) {
            outcome = what(error);
        }
        QCOMPARE(outcome, QStringLiteral("Failed to send with attachments: bad"));
    }

    void groupInfoParts_data()
    {
        QTest::addColumn<bool>("withAvatar");
        QTest::newRow("withAvatar") << true;
        QTest::newRow("withoutAvatar") << false;
    }

    // Checks the form that updateGroupInfo sends, with and without a picture. The text parts must
    // be there both times, and only the avatar part depends on the input.
    void groupInfoParts()
    {
        QFETCH(bool, withAvatar);
        TestEnvironment env;
        signIn(env);
        env.backend.on(
            "POST", "/chat/channels/c/update_group_info/", Reply::json(200, QJsonObject()));
        auto service = env.container->read(convo::chatServiceProvider);
        // The description is passed without text but must still appear as a part. The avatar goes
        // in as an optional, where std::nullopt means that no picture is sent.
        testing::waitForTask(
            service->updateGroupInfo(QString(),
                                     QStringLiteral("c"),
                                     withAvatar ? std::optional<QByteArray>("JPEG") : std::nullopt,
                                     QStringLiteral("N")));
        const auto request = env.backend.lastRequest();
        const auto form =
            testing::MultipartBody::parse(request.header("Content-Type"), request.body);
        QVERIFY(form);
        QStringList order;
        for (const auto &part : form->parts())
            order.append(part.name + QLatin1Char(':') + part.fileName);
        // The order of the parts is fixed, with the avatar last. Its file name is always expected
        // as group_avatar.jpg, since the caller hands over bytes without a name.
        QStringList expected{"name:", "description:", "corvale:"};
        if (withAvatar)
            expected.append("avatar:group_avatar.jpg");
        QCOMPARE(order, expected);
        QCOMPARE(form->field("name"), QStringLiteral("N"));
        QCOMPARE(form->field("corvale"), QStringLiteral("c 1"));
    }

    // Separates a lost connection from a refusal. Without a reply only the outer "Error updating
    // group info: " may appear; the inner "Failed to update group info" belongs to a reply with a
    // bad status, as the table's 500 row shows.
    void groupInfoWithoutReply()
    {
        TestEnvironment env;
        signIn(env);
        env.backend.on("POST", "/chat/channels/c/update_group_info/", Reply::dropped());
        auto service = env.container->read(convo::chatServiceProvider);
        QString outcome;
        try {
            testing::waitForTask(service->updateGroupInfo(
                QString(), QStringLiteral("c"), std::nullopt, QStringLiteral("N")));
        } catch (const std::exception &error) {
            outcome = what(error);
        }
        // The rest of the message comes from the failed connection, so only its start is compared;
        // QVERIFY2 prints the full text when the check fails.
        QVERIFY2(outcome.startsWith(QLatin1String("Error updating group info: ")),
                 qPrintable(outcome));
        QVERIFY(!outcome.contains(QLatin1String("Failed to update group info")));
    }

    // The history may arrive as an object with a "results" list or as a bare list. Other valid
    // JSON must raise an error and not pass for an empty history.
    void huddleHistoryShapes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        const QByteArray entry =
            R"({"id":"h","caller_name":"A","time":"2024-05-01T10:00:00Z","type":"t"})";
        QTest::newRow("emptyResults") << QByteArray(R"({"results":[]})") << "0";
        QTest::newRow("results") << R"({"results":[)" + entry + "]}"
                                 << "1";
        // Two copies of the entry give "2", which shows that the elements of the bare list are
        // counted rather than the list being taken as one item.
        QTest::newRow("bareList") << "[" + entry + "," + entry + "]"
                                  << "2";
        QTest::newRow("number") << QByteArray("42")
                                << "throw: Unexpected payload for huddle history";
        // An object whose list sits under another key is refused, so a changed payload is noticed
        // instead of showing as no huddles.
        QTest::newRow("objectWithoutResults")
            << QByteArray(R"({"items":[]})") << "throw: Unexpected payload for huddle history";
    }

    // The outcome is the number of entries as text or the error, both produced by run().
    void huddleHistoryShapes()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        TestEnvironment env;
        signIn(env);
        env.backend.on(
            "GET", "/meet/meetings/huddle-history/", Reply::raw(200, body, "application/json"));
        auto service = env.container->read(convo::chatServiceProvider);
        QCOMPARE(testing::waitForTask(run(service, QStringLiteral("fetchHuddleHistory"))), outcome);
    }

    void pageLinks_data()
    {
        // BASE stands for the stand-in's own address.
        QTest::addColumn<QString>("link");
        // Tells whether the link may be followed: true for relative links and for those with the
        // backend's own scheme, host and port. For the others no request may be made.
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("rawQuery");
        QTest::newRow("relative") << "/chat/messages/?channel=c&page=2" << true
                                  << "channel=c&page=2";
        // Without a leading slash the link must still reach /chat/messages/, so one has to be
        // added when it is joined to the base address.
        QTest::newRow("relativeWithoutSlash") << "chat/messages/?page=3" << true << "page=3";
        QTest::newRow("sameOrigin") << "BASE/chat/messages/?page=2" << true << "page=2";
        QTest::newRow("otherHost") << "http://evil.example/chat/messages/?page=2" << false << "";
        // Same host but another port, so comparing the host alone is not enough to accept a link.
        QTest::newRow("otherPort") << "http://127.0.0.1:1/chat/messages/?page=2" << false << "";
        QTest::newRow("otherScheme") << "https://127.0.0.1/chat/messages/" << false << "";
        // The scheme merely begins with "http", so a plain prefix test would wrongly accept it.
        QTest::newRow("httpLookalike") << "httpx://127.0.0.1/chat/messages/" << false << "";
        QTest::newRow("fileScheme") << "file:///etc/passwd" << false << "";
    }

    // Sends each link through both paging calls, messages and attachments, which must follow the
    // same rule.
    void pageLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, sent);
        QFETCH(QString, rawQuery);
        TestEnvironment env;
        signIn(env);
        // The backend's address is known only once the environment exists, so the placeholder is
        // filled in here and not in the rows.
        link.replace(QLatin1String("BASE"), env.backend.baseUrl());
        env.backend.on("GET",
                       "/chat/messages/",
                       Reply::raw(200,
                                  R"({"count":0,"next":null,"previous":null,"results":[]})",
                                  "application/json"));
        env.backend.on("GET",
                       "/chat/attachments/",
                       Reply::raw(200, R"({"next":null,"results":[]})", "application/json"));
        auto service = env.container->read(convo::chatServiceProvider);
        // A link that may not be followed gives an empty page without a next link, not an
        // exception, so a caller that pages simply reaches the end.
        const auto page = testing::waitForTask(service->getMessagesByUrl(link));
        QVERIFY(page.results.isEmpty());
        QVERIFY(!page.next);
        QCOMPARE(env.backend.requests().size(), sent ? 1 : 0);
        if (sent)
            QCOMPARE(env.backend.lastRequest().rawQuery, rawQuery);

        QString fileLink = link;
        fileLink.replace(QLatin1String("/chat/messages/"), QLatin1String("/chat/attachments/"));
        // Needed so that the second count starts from zero; otherwise a row with sent set to true
        // would count two requests.
        env.backend.clearRequests();
        const auto files = testing::waitForTask(service->getAttachmentsPageByUrl(fileLink));
        QVERIFY(files.results.isEmpty());
        QCOMPARE(env.backend.requests().size(), sent ? 1 : 0);
    }

    // Concerns links found inside a reply. One that points to another host is dropped from the
    // page, so paging stops there; the other two remain.
    void foreignNextLinkEndsThePaging_data()
    {
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("kept");
        QTest::newRow("sameOrigin") << "BASE/chat/messages/?page=2" << true;
        QTest::newRow("relative") << "/chat/messages/?page=2" << true;
        QTest::newRow("foreign") << "http://evil.example/chat/messages/?page=2" << false;
    }

    void foreignNextLinkEndsThePaging()
    {
        QFETCH(QString, next);
        QFETCH(bool, kept);
        TestEnvironment env;
        signIn(env);
        next.replace(QLatin1String("BASE"), env.backend.baseUrl());
        // A default QJsonValue is null, so "previous" is sent as JSON null.
        const QJsonObject body{
            {"count", 0}, {"next", next}, {"previous", QJsonValue()}, {"results", QJsonArray()}};
        env.backend.on("GET", "/chat/messages/", Reply::json(200, body));
        auto service = env.container->read(convo::chatServiceProvider);
        const auto page =
            testing::waitForTask(service->getMessagesByUrl(QStringLiteral("/chat/messages/")));
        QCOMPARE(page.next.has_value(), kept);
    }

    // None of these replies is a usable message page. The 404 row counts too: its error object
    // must fail as a page of the wrong shape and not look like an empty page.
    void messagePageOfWrongShapeFails_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("notFoundDetail") << 404 << QByteArray(R"({"detail":"Not found."})");
        // A message page needs its count. Attachment pages do not: their table row loads without
        // one.
        QTest::newRow("noCount") << 200 << QByteArray(R"({"results":[],"next":null})");
        QTest::newRow("resultsNotList") << 200 << QByteArray(R"({"count":1,"results":{}})");
        QTest::newRow("notJson") << 200 << QByteArray("<html>");
    }

    void messagePageOfWrongShapeFails()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        TestEnvironment env;
        signIn(env);
        env.backend.on("GET", "/chat/messages/", Reply::raw(status, body, "application/json"));
        auto service = env.container->read(convo::chatServiceProvider);
        // The exception type is what is checked, so the error must stay a JsonError or a type
        // derived from it.
        QVERIFY_THROWS_EXCEPTION(
            platform::JsonError,
            testing::waitForTask(service->getMessagesByUrl(QStringLiteral("/chat/messages/"))));
    }

    void messagePageAddress_data()
    {
        QTest::addColumn<bool>("absolute");
        QTest::newRow("relativeGetsTheBase") << false;
        QTest::newRow("absoluteUnchanged") << true;
    }

    // A relative address and the same address with the base in front must lead to an identical
    // request. No workspace id is stored, so these calls must work without one.
    void messagePageAddress()
    {
        QFETCH(bool, absolute);
        TestEnvironment env;
        env.storeToken("tok");
        env.backend.on("GET",
                       "/chat/messages/",
                       Reply::raw(200,
                                  R"({"count":0,"next":"n","previous":null,"results":[]})",
                                  "application/json"));
        auto service = env.container->read(convo::chatServiceProvider);
        QString address = QStringLiteral("/chat/messages/?channel=c1&page=2");
        if (absolute)
            address.prepend(env.backend.baseUrl());
        const auto page = testing::waitForTask(service->getMessagesByUrl(address));
        QVERIFY(page.results.isEmpty());
        // The link "n" comes back exactly as received: a relative next link is kept as it is and
        // resolved only when it is requested.
        QCOMPARE(page.next, std::optional<QString>(QStringLiteral("n")));
        QCOMPARE(env.backend.lastRequest().path, QStringLiteral("/chat/messages/"));
        QCOMPARE(env.backend.lastRequest().rawQuery, QStringLiteral("channel=c1&page=2"));
    }

    // Watches the provider through a first load and a reload, and checks that the reload reads the
    // workspace id again instead of reusing the first one.
    void teamsHolderReloadsTheStoredCorvaleWhenInvalidated()
    {
        TestEnvironment env;
        env.storeToken("tok");
        env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("c1"));
        env.backend.on(
            "GET", "/chat/channels/", Reply::raw(200, R"([{"id":"a"}])", "application/json"));
        QObject screen;
        QList<bool> loading;
        // Each reported state adds its loading flag, so the list records the whole sequence and
        // not just the final state.
        env.container->watch(convo::getTeamsProvider,
                             &screen,
                             [&loading](const platform::AsyncValue<QList<convo::Chat>> &value) {
                                 loading.append(value.isLoading());
                             });
        // Waiting for the first load to end keeps the two loads apart; otherwise the change of id
        // could fall into the first one.
        QCOMPARE(testing::waitForTask(env.container->future(convo::getTeamsProvider)).size(), 1);

        // A Corvale switch stores the new id first, then invalidates.
        env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("c2"));
        env.container->invalidate(convo::getTeamsProvider);
        // Read before anything is waited for, while the second request is still under way, so the
        // reloading state can be seen.
        QVERIFY(env.container->read(convo::getTeamsProvider).isReloading());
        testing::waitForTask(env.container->future(convo::getTeamsProvider));
        QCOMPARE(env.backend.requests().size(), 2);
        QCOMPARE(env.backend.lastRequest().rawQuery, QStringLiteral("corvale_id=c2"));
        // Two pairs, one per load: loading and then the list for "c1", loading again and then the
        // list for "c2". An extra or missing report changes the list.
        QCOMPARE(loading, QList<bool>({true, false, true, false}));
    }

    // The provider must pass the service's error on. The message has no "throw: " prefix here
    // because neither teams() nor run() is involved.
    void teamsHolderFailsWithoutCorvale()
    {
        TestEnvironment env;
        env.storeToken("tok");
        QString message;
        try {
            testing::waitForTask(env.container->future(convo::getTeamsProvider));
        } catch (const std::exception &error) {
            message = QString::fromUtf8(error.what());
        }
        QCOMPARE(message, QStringLiteral("Corvale ID not found"));
        QVERIFY(env.backend.requests().isEmpty());
    }
};

QTEST_GUILESS_MAIN(ChatServiceTest)
#include "chat_service_test.moc"
