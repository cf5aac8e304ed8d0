/*
 * Checks paging of a channel's attachment list against a fake backend. Each test registers a route
 * that answers by the page query value, keeps a listener on the provider, waits for the first page
 * and then drives the notifier. The results are read back through the container, so what is
 * compared is the published state and not a return value.
 */
#include "convo/services/attachments_notifier.h"

#include "convo/services/chat_providers.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for_task.h"

#include <QJsonArray>
#include <QObject>
#include <QTest>

#include <memory>

using namespace pelorin;
using convo::AttachmentsNotifier;
using testing::Reply;
using testing::TestEnvironment;

namespace {

/// A page of files with these names and its next link (none when empty).
QJsonObject pageOf(const QStringList &names, const QString &next)
{
    QJsonArray results;
    for (const QString &name : names)
        results.append(QJsonObject{{"file", "https://files.test/" + name}, {"file_type", "file"}});
    // The count covers this page alone, not a total over pages. An empty next link is sent as JSON
    // null, which is how the last page is marked.
    return QJsonObject{{"count", int(results.size())},
                       {"previous", QJsonValue()},
                       {"next", next.isEmpty() ? QJsonValue() : QJsonValue(next)},
                       {"results", results}};
}

/// Listens to the channel's file list while the returned owner lives: the holder is dropped
/// without a listener, as it is when the files tab closes.
std::unique_ptr<QObject> keepListened(TestEnvironment &env, const QString &channel)
{
    auto owner = std::make_unique<QObject>();
    // The callback does nothing: the tests read the state themselves and need just the listening.
    env.container->listen(
        convo::attachmentsProvider(channel), owner.get(), [](const auto &, const auto &) {});
    return owner;
}

QStringList names(const convo::AttachmentsPage &page)
{
    QStringList result;
    for (const auto &attachment : page.attachments())
        result.append(attachment.fileName());
    return result;
}

} // namespace

class AttachmentsNotifierTest : public QObject
{
    Q_OBJECT

private slots:
    void pagesAreAppended()
    {
        TestEnvironment env;
        env.storeToken("tok");
        env.backend.on("GET", "/chat/attachments/", [](const testing::RecordedRequest &request) {
            if (request.queryValue("page").isEmpty())
                return Reply::json(200, pageOf({"a.png", "b.pdf"}, "/chat/attachments/?page=2"));
            return Reply::json(200, pageOf({"c.txt"}, QString()));
        });
        const QString channel = QStringLiteral("c1");
        // Declared after env, so the listener is destroyed before the container it listens to.
        const std::unique_ptr<QObject> listener = keepListened(env, channel);
        // The first page must have arrived before loadMore(), since its next link says where the
        // further page is.
        QTRY_VERIFY(env.container->read(convo::attachmentsProvider(channel)).hasValue());
        AttachmentsNotifier &notifier =
            env.container->notifier(convo::attachmentsProvider(channel));
        testing::waitForTask(notifier.loadMore());
        const auto page = env.container->read(convo::attachmentsProvider(channel)).value();
        // The order matters too: the second page goes after the first.
        QCOMPARE(names(page), (QStringList{"a.png", "b.pdf", "c.txt"}));
        QVERIFY(!page.hasMore());
        QVERIFY(!page.isLoadingMore());
    }

    // A further page asked for before a reload answers after it: it belongs to the list the
    // reload replaced and is dropped.
    void staleMorePageIsDroppedAfterReload()
    {
        TestEnvironment env;
        env.storeToken("tok");
        int firstPages = 0;
        env.backend.on("GET", "/chat/attachments/", [&](const testing::RecordedRequest &request) {
            // The delay holds the further page back until the reload, which is answered without
            // one, has finished.
            if (!request.queryValue("page").isEmpty())
                return Reply::json(200, pageOf({"old.png"}, QString())).withDelay(150);
            // Counts requests without a page value: the first load gets first.png, the reload
            // new.png. The name shows which of the two lists is held.
            ++firstPages;
            return Reply::json(
                200,
                pageOf({firstPages == 1 ? "first.png" : "new.png"}, "/chat/attachments/?page=2"));
        });
        const QString channel = QStringLiteral("c1");
        const std::unique_ptr<QObject> listener = keepListened(env, channel);
        QTRY_VERIFY(env.container->read(convo::attachmentsProvider(channel)).hasValue());
        AttachmentsNotifier &notifier =
            env.container->notifier(convo::attachmentsProvider(channel));
        // Both tasks are started before either is waited for, so the further page is still under
        // way when the reload begins.
        auto older = notifier.loadMore();
        auto newer = notifier.loadInitial();
        testing::waitForTask(std::move(newer));
        // The late answer has to be waited for as well; otherwise the checks could run before it
        // had a chance to change the list.
        testing::waitForTask(std::move(older));
        const auto state = env.container->read(convo::attachmentsProvider(channel));
        QVERIFY(state.hasValue());
        QCOMPARE(names(state.value()), QStringList{"new.png"});
        QVERIFY(!state.value().isLoadingMore());
        // The reload's page has a next link and the dropped one has none, so this would be false
        // if the late answer had overwritten the paging state.
        QVERIFY(state.value().hasMore());
    }
};

QTEST_MAIN(AttachmentsNotifierTest)
#include "attachments_notifier_test.moc"
