#include "convo/services/chat_providers.h"
#include "global/services/settings_keys.h"
#include "platform/boxes/box.h"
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
    try {
        const QList<convo::Chat> chats = co_await service->getTeams();
        QStringList ids;
        for (const auto &chat : chats)
            ids.append(chat.id());
        co_return ids.join(QLatin1Char(','));
    } catch (const std::exception &error) {
        co_return QStringLiteral("throw: ") + QString::fromUtf8(error.what());
    }
}

} // namespace

class ChatServiceTest : public QObject
{
    Q_OBJECT

private slots:
    void getTeamsNeedsACorvale_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("absent") << false;
        QTest::newRow("emptyText") << true;
    }

    void getTeamsNeedsACorvale()
    {
        QFETCH(bool, stored);
        TestEnvironment env;
        env.storeToken("tok");
        if (stored)
            env.settings().put(global::SettingsKeys::currentWorkspaceId, QString());
        env.backend.on("GET", "/chat/channels/", Reply::json(200, QJsonArray()));
        auto service = env.container->read(convo::chatServiceProvider);
        QCOMPARE(testing::waitForTask(teams(service)),
                 QStringLiteral("throw: Corvale ID not found"));
        QVERIFY(env.backend.requests().isEmpty());
    }

    void getTeamsWithoutTokenSendsNothing()
    {
        TestEnvironment env;
        env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("c1"));
        auto service = env.container->read(convo::chatServiceProvider);
        QCOMPARE(testing::waitForTask(teams(service)), QStringLiteral("throw: Token not found"));
        QVERIFY(env.backend.requests().isEmpty());
    }

    void getTeamsSendsTheCorvaleAndReadsChannels()
    {
        TestEnvironment env;
        env.storeToken("tok");
        env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("c 1&x"));
        env.backend.on("GET",
                       "/chat/channels/",
                       Reply::raw(200,
                                  R"([{"id":"b"},{"id":"a","channel_type":"group"}])",
                                  "application/json"));
        auto service = env.container->read(convo::chatServiceProvider);
        QCOMPARE(testing::waitForTask(teams(service)), QStringLiteral("b,a"));

        QCOMPARE(env.backend.requests().size(), 1);
        const auto request = env.backend.lastRequest();
        QCOMPARE(request.method, QStringLiteral("GET"));
        QCOMPARE(request.path, QStringLiteral("/chat/channels/"));
        QCOMPARE(request.rawQuery, QStringLiteral("corvale_id=c+1%26x"));
        QCOMPARE(request.header("Authorization"), QByteArray("Token tok"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(request.header("x-corvale-id"), QByteArray("c 1&x"));
    }

    void getTeamsFailure_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("serverError")
            << 500 << QByteArray("boom") << "throw: Failed to load teams: boom";
        QTest::newRow("created") << 201 << QByteArray("[]") << "throw: Failed to load teams: []";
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
        if (outcome.isEmpty())
            QVERIFY(result.startsWith(QLatin1String("throw: ")));
        else
            QCOMPARE(result, outcome);
    }

    void messagePageAddress_data()
    {
        QTest::addColumn<bool>("absolute");
        QTest::newRow("relativeGetsTheBase") << false;
        QTest::newRow("absoluteUnchanged") << true;
    }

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
        QCOMPARE(page.next, std::optional<QString>(QStringLiteral("n")));
        QCOMPARE(env.backend.lastRequest().path, QStringLiteral("/chat/messages/"));
        QCOMPARE(env.backend.lastRequest().rawQuery, QStringLiteral("channel=c1&page=2"));
    }

    void teamsHolderReloadsTheStoredCorvaleWhenInvalidated()
    {
        TestEnvironment env;
        env.storeToken("tok");
        env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("c1"));
        env.backend.on(
            "GET", "/chat/channels/", Reply::raw(200, R"([{"id":"a"}])", "application/json"));
        QObject screen;
        QList<bool> loading;
        env.container->watch(convo::getTeamsProvider,
                             &screen,
                             [&loading](const platform::AsyncValue<QList<convo::Chat>> &value) {
                                 loading.append(value.isLoading());
                             });
        QCOMPARE(testing::waitForTask(env.container->future(convo::getTeamsProvider)).size(), 1);

        // A Corvale switch stores the new id first, then invalidates.
        env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("c2"));
        env.container->invalidate(convo::getTeamsProvider);
        QVERIFY(env.container->read(convo::getTeamsProvider).isReloading());
        testing::waitForTask(env.container->future(convo::getTeamsProvider));
        QCOMPARE(env.backend.requests().size(), 2);
        QCOMPARE(env.backend.lastRequest().rawQuery, QStringLiteral("corvale_id=c2"));
        QCOMPARE(loading, QList<bool>({true, false, true, false}));
    }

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
