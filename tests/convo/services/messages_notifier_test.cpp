#include "convo/services/chat_providers.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for_task.h"

#include <QJsonArray>
#include <QTest>

using namespace pelorin;
using convo::MessagesNotifier;
using testing::Reply;
using testing::TestEnvironment;

namespace {

QByteArray message(const char *id)
{
    return QByteArray(R"({"id":")") + id
           + R"(","created_at":"2024-05-01T10:00:00Z","sender":{"id":1},"message_type":"text","channel":"c/1"})";
}

QByteArray page(const QByteArray &next)
{
    return R"({"count":2,"previous":null,"next":)" + next + R"(,"results":[)" + message("m2") + ","
           + message("m1") + "]}";
}

QStringList ids(const convo::MessagesPage &page)
{
    QStringList result;
    for (const auto &item : page.messages())
        result.append(item.id());
    return result;
}

} // namespace

class MessagesNotifierTest : public QObject
{
    Q_OBJECT

private slots:
    void firstPage_data()
    {
        QTest::addColumn<QByteArray>("next");
        QTest::addColumn<bool>("hasMore");
        QTest::newRow("withNext") << QByteArray(R"("http:\/\/x/chat/messages/?page=2")") << true;
        QTest::newRow("nextNull") << QByteArray("null") << false;
    }

    void firstPage()
    {
        QFETCH(QByteArray, next);
        QFETCH(bool, hasMore);
        TestEnvironment env;
        env.storeToken("tok");
        env.backend.on("GET", "/chat/messages/", Reply::raw(200, page(next), "application/json"));

        // Making the entry starts the first load.
        const QString channel = QStringLiteral("c/1");
        QVERIFY(env.container->read(convo::messagesProvider(channel)).isLoading());
        QTRY_VERIFY(!env.container->read(convo::messagesProvider(channel)).isLoading());

        const auto state = env.container->read(convo::messagesProvider(channel));
        QVERIFY(state.hasValue());
        QCOMPARE(ids(state.value()), QStringList({"m2", "m1"}));
        QCOMPARE(state.value().hasMore(), hasMore);
        QCOMPARE(state.value().nextUrl().has_value(), hasMore);
        QVERIFY(!state.value().isLoadingMore());

        QCOMPARE(env.backend.requests().size(), 1);
        const auto request = env.backend.lastRequest();
        QCOMPARE(request.path, QStringLiteral("/chat/messages/"));
        QCOMPARE(request.rawQuery, QStringLiteral("channel=c%2F1&page_size=50"));
        QCOMPARE(request.header("Authorization"), QByteArray("Token tok"));
    }

    void loadInitialEndsInErrorState_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("notFoundWithoutResults") << 404 << QByteArray(R"({"detail":"x"})");
        QTest::newRow("notJson") << 200 << QByteArray("<html>");
        QTest::newRow("badMessage")
            << 200 << QByteArray(R"({"count":1,"next":null,"results":[{"id":"m"}]})");
    }

    void loadInitialEndsInErrorState()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        TestEnvironment env;
        env.storeToken("tok");
        env.backend.on("GET", "/chat/messages/", Reply::raw(200, page("null"), "application/json"));
        const QString channel = QStringLiteral("c1");
        env.container->read(convo::messagesProvider(channel));
        QTRY_VERIFY(!env.container->read(convo::messagesProvider(channel)).isLoading());

        env.backend.on("GET", "/chat/messages/", Reply::raw(status, body, "application/json"));
        MessagesNotifier &notifier = env.container->notifier(convo::messagesProvider(channel));
        // It never throws, and the state is set by the time it ends.
        testing::waitForTask(notifier.loadInitial());
        const auto state = env.container->read(convo::messagesProvider(channel));
        QVERIFY(!state.isLoading());
        QVERIFY(state.hasError());
        QVERIFY(!state.hasValue());
        QVERIFY(!state.errorMessage().isEmpty());
        QCOMPARE(env.backend.requests().size(), 2);
    }

    void noTokenIsAnErrorState()
    {
        TestEnvironment env;
        const QString channel = QStringLiteral("c1");
        MessagesNotifier &notifier = env.container->notifier(convo::messagesProvider(channel));
        testing::waitForTask(notifier.loadInitial());
        const auto state = env.container->read(convo::messagesProvider(channel));
        QCOMPARE(state.errorMessage(), QStringLiteral("Token not found"));
        QVERIFY(env.backend.requests().isEmpty());
    }
};

QTEST_GUILESS_MAIN(MessagesNotifierTest)
#include "messages_notifier_test.moc"
