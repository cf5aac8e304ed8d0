/*
 * Checks the providers that load board data: which request each one sends, what it yields when no
 * board, workspace or token is set, and how a refused request is reported. Each test prepares a
 * TestEnvironment with a token, settings and scripted replies, then loads a provider through its
 * container. The helpers turn a loaded list into one string, either the ids joined by commas or
 * "throw: " and the message, so that success and failure are compared the same way. The last tests
 * cover the selected board id, which other providers depend on and which can be published with or
 * without being stored.
 */
#include "board/services/board_providers.h"

#include "core/services/corvale_service.h"
#include "global/services/settings_keys.h"
#include "platform/boxes/box.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for_task.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QTest>

using namespace pelorin;
using testing::Reply;
using testing::TestEnvironment;

namespace {

using Objects = QList<QJsonObject>;

// For a JSON object this overload is chosen over the template below, since a plain function wins
// when both match equally well. That lets outcome() handle raw objects and typed records with the
// same loop.
QString idOf(const QJsonObject &object)
{
    return object.value(QStringLiteral("id")).toString();
}

template <typename Record>
QString idOf(const Record &record)
{
    return record.id();
}

// The loaded ids joined by "," or "throw: <message>".
template <typename List>
QCoro::Task<QString> outcome(QCoro::Task<List> load)
{
    // The load is awaited inside the try block, so an exception thrown anywhere in it is caught
    // here and becomes text. An empty list gives an empty string, which cannot be confused with a
    // failure because that starts with "throw: ".
    try {
        // The task has to be moved, as a coroutine task cannot be copied.
        const List records = co_await std::move(load);
        QStringList ids;
        for (const auto &record : records)
            ids.append(idOf(record));
        co_return ids.join(QLatin1Char(','));
    } catch (const std::exception &error) {
        co_return QStringLiteral("throw: ") + QString::fromUtf8(error.what());
    }
}

// Asks the container for the provider's future and blocks the test until it is settled. It does
// not throw for a failed load, since outcome() has already turned the exception into text.
template <typename List>
QString load(TestEnvironment &env, const platform::FutureProvider<List> &holder)
{
    return testing::waitForTask(outcome(env.container->future(holder)));
}

// The outcome of the selected board's list of this name.
QString loadSelectedBoardList(TestEnvironment &env, const QString &name)
{
    // The providers have different types and cannot be put in a test table, so the tables hold
    // names and this function maps each name to its provider.
    if (name == QLatin1String("activities"))
        return load(env, board::boardActivityProvider);
    if (name == QLatin1String("projects"))
        return load(env, board::getAllProjectsProvider);
    if (name == QLatin1String("labels"))
        return load(env, board::getAllLabelsProvider);
    if (name == QLatin1String("statuses"))
        return load(env, board::getAllStatusesProvider);
    if (name == QLatin1String("sprints"))
        return load(env, board::getAllSprintsProvider);
    if (name == QLatin1String("tasks"))
        return load(env, board::getAllTasksProvider);
    // "boardUsers" has no test of its own: a name that matches none of the above ends here, so a
    // misspelt name would load the board's users.
    return load(env, board::getAllBoardUsersProvider);
}

// Two records with nothing but ids are enough for each list, because only the ids are compared. A
// successful load gives "x1,x2".
const QByteArray twoObjects = R"([{"id":"x1"},{"id":"x2"}])";

} // namespace

class BoardProvidersTest : public QObject
{
    Q_OBJECT

private slots:
    void selectedBoardListsWithoutBoard_data()
    {
        QTest::addColumn<QString>("holder");
        for (const char *name :
             {"activities", "projects", "labels", "statuses", "sprints", "tasks", "boardUsers"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    // Without a selected board each list is empty and nothing is sent. The token is stored so that
    // a missing token cannot be the reason for the silence.
    void selectedBoardListsWithoutBoard()
    {
        QFETCH(QString, holder);
        TestEnvironment env;
        env.storeToken("tok");
        QCOMPARE(loadSelectedBoardList(env, holder), QString());
        QVERIFY(env.backend.requests().isEmpty());
    }

    // Each row gives the board id, the request it should cause and the prefix of the error
    // message. Most lists name the board in the query, while the board's users have it in the
    // path.
    void selectedBoardListsRequest_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QString>("boardId");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("rawQuery");
        QTest::addColumn<QString>("failure");

        QTest::newRow("activities") << "activities"
                                    << "b1"
                                    << "/board/activities/"
                                    << "board=b1"
                                    << "Failed to fetch activities: ";
        QTest::newRow("projects") << "projects"
                                  << "b1"
                                  << "/board/projects/"
                                  << "board=b1"
                                  << "Failed to fetch projects: ";
        QTest::newRow("labels") << "labels"
                                << "b1"
                                << "/board/labels/"
                                << "board=b1"
                                << "Failed to fetch labels: ";
        QTest::newRow("statuses") << "statuses"
                                  << "b1"
                                  << "/board/statuses/"
                                  << "board=b1"
                                  << "Failed to fetch statuses: ";
        QTest::newRow("sprints") << "sprints"
                                 << "b1"
                                 << "/board/sprints/"
                                 << "board=b1"
                                 << "Failed to fetch sprints: ";
        QTest::newRow("tasks") << "tasks"
                               << "b1"
                               << "/board/tasks/"
                               << "board=b1"
                               << "Failed to fetch tasks: ";
        // The space and the ampersand in the id must be encoded as %20 and %26. An unencoded
        // ampersand would end the value after "b 1" and start a second parameter.
        QTest::newRow("tasksOfEncodedId") << "tasks"
                                          << "b 1&x"
                                          << "/board/tasks/"
                                          << "board=b%201%26x"
                                          << "Failed to fetch tasks: ";
        QTest::newRow("boardUsers") << "boardUsers"
                                    << "b1"
                                    << "/board/boards/b1/members/"
                                    << ""
                                    << "Failed to fetch members: ";
        // The path is compared in decoded form, so the space appears as it is, unlike in the raw
        // query above.
        QTest::newRow("boardUsersOfEncodedId") << "boardUsers"
                                               << "b 1"
                                               << "/board/boards/b 1/members/"
                                               << ""
                                               << "Failed to fetch members: ";
    }

    // Loads a list for one board, checks the request in full, then selects another board whose
    // request fails and checks the error.
    void selectedBoardListsRequest()
    {
        QFETCH(QString, holder);
        QFETCH(QString, boardId);
        QFETCH(QString, path);
        QFETCH(QString, rawQuery);
        QFETCH(QString, failure);

        TestEnvironment env;
        env.storeToken("tok");
        // The stored workspace id is expected back in the x-corvale-id header, next to the token.
        env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("c1"));
        env.backend.on("GET", path, Reply::raw(200, twoObjects, "application/json"));
        env.container->notifier(board::selectedBoardIdProvider).setBoard(boardId);
        QCOMPARE(loadSelectedBoardList(env, holder), QStringLiteral("x1,x2"));

        // Exactly one request is allowed, so neither the selection nor the load may ask twice.
        QCOMPARE(env.backend.requests().size(), 1);
        const auto request = env.backend.lastRequest();
        QCOMPARE(request.method, QStringLiteral("GET"));
        QCOMPARE(request.path, path);
        QCOMPARE(request.rawQuery, rawQuery);
        QCOMPARE(request.header("Authorization"), QByteArray("Token tok"));
        QCOMPARE(request.header("x-corvale-id"), QByteArray("c1"));

        // A new choice reloads, and a refused request shows the prefix and the body.
        QString nextPath = path;
        // This changes the path only for the board's users, where "/board/boards/b1/members/"
        // becomes "/board/boards/b2/members/". For the other lists the id is in the query, so the
        // path stays the same and the new reply takes the place of the first one.
        nextPath.replace(boardId, QStringLiteral("b2"));
        env.backend.on("GET", nextPath, Reply::raw(500, "broken", "text/plain"));
        env.container->notifier(board::selectedBoardIdProvider).setBoard(QStringLiteral("b2"));
        // The earlier result must not be shown again: the new board id makes the provider load
        // once more, and the failure replaces the two records.
        QCOMPARE(loadSelectedBoardList(env, holder),
                 QStringLiteral("throw: ") + failure + "broken");
    }

    void boardListWithoutCorvaleIsEmpty_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("absent") << false;
        QTest::newRow("emptyText") << true;
    }

    // A workspace id that was never stored and one stored as empty text are treated alike: the
    // list is empty and no request is sent.
    void boardListWithoutCorvaleIsEmpty()
    {
        QFETCH(bool, stored);
        TestEnvironment env;
        env.storeToken("tok");
        if (stored)
            env.settings().put(global::SettingsKeys::currentWorkspaceId, QString());
        QCOMPARE(load(env, board::boardListProvider), QString());
        QVERIFY(env.backend.requests().isEmpty());
    }

    // A board page asked before the first Corvale was made current: the list follows the choice.
    void boardListFollowsTheCorvaleMadeCurrent()
    {
        TestEnvironment env;
        env.storeToken("tok");
        env.backend.on(
            "GET", "/board/boards/corvale/c1/", Reply::raw(200, twoObjects, "application/json"));
        QObject page;
        QStringList shown;
        // The callback also runs for states without a value, such as loading, so only states that
        // hold a list are recorded, each by its size.
        env.container->watch(board::boardListProvider, &page, [&](const auto &list) {
            if (list.hasValue())
                shown.append(QString::number(list.value().size()));
        });
        // The empty list has to be seen before the workspace is chosen. Otherwise the two states
        // could merge and the test would not show that the list was reloaded.
        QTRY_COMPARE(shown, QStringList{"0"});
        // The setting is written before the provider is set, because the change of the provider
        // starts the reload, and by then the stored id must be the new one.
        env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("c1"));
        env.container->set(core::currentWorkspaceProvider, QStringLiteral("c1"));
        QTRY_COMPARE(shown, (QStringList{"0", "2"}));
        // The single request belongs to the second load, as the first had no workspace to ask for.
        QCOMPARE(env.backend.requests().size(), 1);
    }

    void boardListOfTheStoredCorvale_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("loaded") << 200 << "x1,x2";
        // The body of a refused request is added to the message as it came, even when it is valid
        // JSON that would parse as a list.
        QTest::newRow("refused") << 404 << QString("throw: Failed to fetch boards: ") + twoObjects;
    }

    void boardListOfTheStoredCorvale()
    {
        QFETCH(int, status);
        QFETCH(QString, outcome);
        TestEnvironment env;
        env.storeToken("tok");
        // The space in the id checks that it arrives as one path segment and comes out unchanged
        // after decoding.
        env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("c 1"));
        env.backend.on("GET",
                       "/board/boards/corvale/c 1/",
                       Reply::raw(status, twoObjects, "application/json"));
        QCOMPARE(load(env, board::boardListProvider), outcome);
        QCOMPARE(env.backend.requests().size(), 1);
        QCOMPARE(env.backend.lastRequest().path, QStringLiteral("/board/boards/corvale/c 1/"));
        QCOMPARE(env.backend.lastRequest().rawQuery, QString());
    }

    // Covers the providers that take a board id as an argument and so do not depend on the
    // selected board. Each has one row for success and one for a refusal.
    void boardFamilies_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("path");
        QTest::newRow("members") << "members" << 200 << "x1,x2"
                                 << "/board/boards/b1/members/";
        QTest::newRow("membersRefused") << "members" << 403 << "throw: Failed to fetch members: no"
                                        << "/board/boards/b1/members/";
        QTest::newRow("board") << "board" << 200 << "b1"
                               << "/board/boards/b1/";
        QTest::newRow("boardRefused") << "board" << 500 << "throw: Failed to fetch board: no"
                                      << "/board/boards/b1/";
    }

    void boardFamilies()
    {
        QFETCH(QString, family);
        QFETCH(int, status);
        QFETCH(QString, outcome);
        QFETCH(QString, path);
        TestEnvironment env;
        env.storeToken("tok");
        // A refusal sends the plain text "no". On success a single board is one object, while the
        // members are a list, so each needs a body of its own shape.
        const QByteArray body = status != 200        ? QByteArray("no")
                                : family == u"board" ? QByteArray(R"({"id":"b1","name":"B"})")
                                                     : twoObjects;
        env.backend.on("GET", path, Reply::raw(status, body, "application/json"));
        const QString boardId = QStringLiteral("b1");
        QString result;
        if (family == u"members") {
            result = load(env, board::boardMembersProvider(boardId));
        } else {
            // A single board is one JSON object and not a list, so load() cannot be used. The same
            // "throw: " form is built here by hand to keep the outcomes comparable.
            try {
                result =
                    testing::waitForTask(env.container->future(board::singleBoardProvider(boardId)))
                        .value(QStringLiteral("id"))
                        .toString();
            } catch (const std::exception &error) {
                result = QStringLiteral("throw: ") + QString::fromUtf8(error.what());
            }
        }
        QCOMPARE(result, outcome);
        QCOMPARE(env.backend.lastRequest().path, path);
    }

    // A board is selected here, so the load gets past the check that returns an empty list and
    // fails on the missing token instead. It fails before anything is sent.
    void withoutTokenTheBoardHoldersFail()
    {
        TestEnvironment env;
        env.container->notifier(board::selectedBoardIdProvider).setBoard(QStringLiteral("b1"));
        QCOMPARE(load(env, board::getAllTasksProvider), QStringLiteral("throw: Token not found"));
        QVERIFY(env.backend.requests().isEmpty());
    }

    void selectionStartsFromTheSettings_data()
    {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<QString>("selected");
        QTest::newRow("absent") << QJsonValue() << "none";
        QTest::newRow("text") << QJsonValue(QStringLiteral("b7")) << "b7";
        QTest::newRow("emptyTextIsABoard") << QJsonValue(QString()) << "";
    }

    void selectionStartsFromTheSettings()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(QString, selected);
        TestEnvironment env;
        if (!stored.isUndefined())
            env.settings().put(global::SettingsKeys::selectedBoardId, stored);
        // The word "none" stands for no selection, which keeps it apart from a selected board
        // whose id is empty text.
        QCOMPARE(
            env.container->read(board::selectedBoardIdProvider).value_or(QStringLiteral("none")),
            selected);
    }

    // The two setters differ in what outlives the container: setState() changes only the published
    // value, while setBoard() also writes it to the settings.
    void setBoardStoresWhileSetStateOnlyPublishes()
    {
        TestEnvironment env;
        auto &selection = env.container->notifier(board::selectedBoardIdProvider);
        selection.setState(QStringLiteral("b1"));
        QCOMPARE(env.container->read(board::selectedBoardIdProvider),
                 std::optional<QString>(QStringLiteral("b1")));
        // The published value is already "b1" at this point, so the missing setting shows that
        // nothing was written.
        QVERIFY(!env.settings().contains(global::SettingsKeys::selectedBoardId));

        selection.setBoard(QStringLiteral("b2"));
        QCOMPARE(env.container->read(board::selectedBoardIdProvider),
                 std::optional<QString>(QStringLiteral("b2")));
        QCOMPARE(env.settings().value(global::SettingsKeys::selectedBoardId),
                 QJsonValue(QStringLiteral("b2")));

        // Clearing the selection this way leaves "b2" in the settings, so the published value and
        // the stored one may differ.
        selection.setState(std::nullopt);
        QVERIFY(!env.container->read(board::selectedBoardIdProvider));
        QCOMPARE(env.settings().value(global::SettingsKeys::selectedBoardId),
                 QJsonValue(QStringLiteral("b2")));
    }
};

// The providers need an event loop for their requests but no GUI, so a core application is enough.
QTEST_GUILESS_MAIN(BoardProvidersTest)
#include "board_providers_test.moc"
