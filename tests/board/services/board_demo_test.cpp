/*
 * Runs the real board service against the demo backend and checks that the demo's boards behave
 * like a server that keeps its state. Each test builds a fresh Demo, which signs in, chooses the
 * workspace and then reads the service from the container. Calls go through the service and
 * waitForTask, while the BoardDemo object gives a direct look at the stored tasks and activities.
 * Changes made in one test therefore do not reach the next.
 */
#include "tests/backend/board_demo.h"

#include "board/services/board_providers.h"
#include "global/services/settings_keys.h"
#include "platform/boxes/box.h"
#include "platform/json/json_text.h"
#include "tests/backend/demo_data.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for_task.h"

#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

using namespace pelorin;
using board::BoardService;
using testing::BoardDemo;
using testing::DemoData;
using testing::TestEnvironment;

namespace {

// The service signed in to the demo account and its Corvale.
struct Demo
{
    // The environment is declared first because the demo data takes a pointer to its backend and
    // has to be destroyed before it.
    TestEnvironment env;
    DemoData demo{&env.backend};
    // Not owned here: it is a child object of the demo data and lives as long as that does. It
    // stays null if no such child is found, which the first test checks.
    BoardDemo *boards = nullptr;
    std::shared_ptr<BoardService> service;

    Demo()
    {
        // The token and the workspace id are in place before the service is read, so its first
        // request already has both.
        env.storeToken(demo.issueToken());
        env.settings().put(global::SettingsKeys::currentWorkspaceId, DemoData::demoCorvaleId);
        boards = demo.findChild<BoardDemo *>();
        service = env.container->read(board::boardServiceProvider);
    }
};

// Runs a task to its end and returns the message of the exception it threw, or an empty string if
// it succeeded. The task's result is dropped, so this suits calls that are expected to be refused.
template <typename T>
QString failureOf(QCoro::Task<T> task)
{
    try {
        testing::waitForTask(std::move(task));
        return QString();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
}

} // namespace

class BoardDemoTest : public QObject
{
    Q_OBJECT

private slots:
    void servesTwoBoardsWithTasksAndDetails()
    {
        Demo d;
        QVERIFY(d.boards);
        const auto boards =
            testing::waitForTask(d.service->getCorvaleBoards(DemoData::demoCorvaleId));
        QCOMPARE(boards.size(), 2);
        const auto tasks = testing::waitForTask(d.service->getTasksForBoard(BoardDemo::bigBoardId));
        QVERIFY(tasks.size() >= 300);
        // Tasks arrive with their status and assignees expanded into detail objects, not only as
        // ids.
        QVERIFY(tasks.first().statusDetail().has_value());
        QVERIFY(tasks.first().assigneesDetail().has_value());
        const auto statuses =
            testing::waitForTask(d.service->getStatusForBoard(BoardDemo::bigBoardId));
        // One request returns the statuses of tasks, projects and sprints together, told apart by
        // their type field.
        QStringList types;
        for (const QJsonObject &status : statuses)
            types.append(status.value("type").toString());
        QVERIFY(types.contains("task") && types.contains("project") && types.contains("sprint"));
    }

    // Creates, moves and deletes one task, and checks the three places where a change must show:
    // the returned task, the live feed and the activity log.
    void changesStickWithDetailsActivityAndFeed()
    {
        Demo d;
        const QString boardId = BoardDemo::smallBoardId;
        const auto statuses = testing::waitForTask(d.service->getStatusForBoard(boardId));
        const QString statusId = statuses.first().value("id").toString();
        const auto feed =
            testing::waitForTask(d.env.container->future(board::boardSocketProvider(boardId)));
        // The feed has to be connected before the task is created, or the message about it would
        // be sent with nobody listening.
        QVERIFY(QTest::qWaitFor([&] { return d.env.backend.connectedFeeds().size() == 1; }, 5000));
        QSignalSpy pushed(feed.get(), &board::BoardSocketService::taskMessageHandled);
        // The seeded log is not empty, so the count is taken before the first change and only the
        // growth is checked.
        const qsizetype before = d.boards->activitiesOf(boardId).size();

        const board::Task created =
            testing::waitForTask(d.service->createTask({"2"},
                                                       boardId,
                                                       "Notes",
                                                       QDateTime::currentDateTime(),
                                                       std::nullopt,
                                                       "High",
                                                       std::nullopt,
                                                       std::nullopt,
                                                       statusId,
                                                       "Write the brief"));
        QCOMPARE(created.title(), QStringLiteral("Write the brief"));
        QCOMPARE(created.statusDetail()->value("id").toString(), statusId);
        // One assignee id was sent, and the reply gives back one detail object for it.
        QCOMPARE(created.assigneesDetail()->size(), 1);
        // The feed message travels on its own connection and may arrive after the reply to the
        // create call, so it is waited for.
        QTRY_VERIFY_WITH_TIMEOUT(pushed.size() >= 1, 5000);

        const board::Task moved =
            testing::waitForTask(d.service->updateTaskStatusAndPosition(0, statusId, created.id()));
        // The position is optional in the task, and 0 must come back as a real value, not as a
        // missing one.
        QCOMPARE(moved.position(), std::optional<qint64>(0));
        testing::waitForTask(d.service->deleteTask(created.id()));
        // The create, the move and the delete each add one entry.
        QCOMPARE(d.boards->activitiesOf(boardId).size(), before + 3);
    }

    void refusalsAndClearedGroupings()
    {
        Demo d;
        const QString boardId = BoardDemo::smallBoardId;
        // The seeded log spans minutes, hours and days.
        const QJsonArray log = d.boards->activitiesOf(boardId);
        QVERIFY(log.size() >= 4);
        // The log is ordered newest first, so its last entry is the oldest. It must be at least 2
        // * 86400 = 172800 seconds old for the log to span days.
        const QDateTime oldest =
            QDateTime::fromString(log.last().toObject().value("timestamp").toString(), Qt::ISODate);
        QVERIFY(oldest.secsTo(QDateTime::currentDateTimeUtc()) >= 2 * 86400);
        // A status some task uses stays.
        const auto tasks = testing::waitForTask(d.service->getTasksForBoard(boardId));
        QVERIFY(!tasks.isEmpty());
        // The status is taken from an existing task, so it is certain to be in use.
        QVERIFY(failureOf(d.service->deleteStatus(tasks.first().status())).contains("used by"));
        // The board's only admin can be neither removed nor demoted.
        const auto members = testing::waitForTask(d.service->getBoardMembers(boardId));
        QString admin;
        // The admins are counted because the refusals below apply only to a sole admin. With a
        // count of exactly one, the id kept by the loop is that admin's.
        int admins = 0;
        for (const QJsonObject &member : members) {
            if (member.value("role").toString() == u"admin") {
                ++admins;
                // An id may be a JSON number or a string. Going through QVariant gives text for
                // both, while toString() on the JSON value would give an empty string for a
                // number.
                admin = member.value("id").toVariant().toString();
            }
        }
        if (admins == 1) {
            QVERIFY(failureOf(d.service->removeBoardMember(boardId, admin)).contains("admin"));
            QVERIFY(
                failureOf(d.service->changeMemberRole(boardId, admin, "member")).contains("admin"));
        }
        // Deleting a project or a sprint clears it from its tasks.
        QString projectId;
        QString sprintId;
        // Takes the first project and the first sprint that some task really uses. The check after
        // the loop makes sure both were found, since clearing an unused one would prove nothing.
        for (const board::Task &task : tasks) {
            if (projectId.isEmpty() && !task.project().isEmpty())
                projectId = task.project();
            if (sprintId.isEmpty() && task.sprint() && !task.sprint()->isEmpty())
                sprintId = *task.sprint();
        }
        QVERIFY(!projectId.isEmpty() && !sprintId.isEmpty());
        testing::waitForTask(d.service->deleteProject(projectId));
        testing::waitForTask(d.service->deleteSprint(sprintId));
        // The tasks are fetched again because the list read earlier still holds the old project
        // and sprint ids.
        for (const board::Task &task : testing::waitForTask(d.service->getTasksForBoard(boardId))) {
            QVERIFY(task.project() != projectId);
            // A task without a sprint counts as an empty id here, which cannot equal the sprint's
            // id because that was checked not to be empty.
            QVERIFY(task.sprint().value_or(QString()) != sprintId);
        }
    }

    // Moves the top task of one column to the second place of another, then checks that both
    // columns are numbered from 0 without gaps or duplicates.
    void moveRenumbersBothColumns()
    {
        Demo d;
        const QString boardId = BoardDemo::bigBoardId;
        // Positions of a column, in position order, as the demo stores them.
        auto column = [&](const QString &statusId) {
            QList<QPair<int, QString>> rows;
            for (const QJsonObject &task : d.boards->tasksOf(boardId)) {
                if (task.value("status").toVariant().toString() == statusId)
                    rows.append(
                        {task.value("position").toInt(), task.value("id").toVariant().toString()});
            }
            std::sort(rows.begin(), rows.end());
            return rows;
        };
        const QList<QJsonObject> tasks = d.boards->tasksOf(boardId);
        const QString from = tasks.first().value("status").toVariant().toString();
        QString to;
        // Any status other than the first task's will do. As it is taken from a task, the target
        // column holds at least one task and place 1 is valid there.
        for (const QJsonObject &task : tasks) {
            if (task.value("status").toVariant().toString() != from)
                to = task.value("status").toVariant().toString();
        }
        QVERIFY(!to.isEmpty());
        // Taking the top task forces each remaining one to move up: positions 1, 2, 3 have to
        // become 0, 1, 2.
        const QString moved = column(from).at(0).second;
        const qsizetype fromCount = column(from).size();
        const qsizetype toCount = column(to).size();
        // A target column at 0, 1, 2 has to become 0, 2, 3, with the moved task at 1.
        testing::waitForTask(d.service->updateTaskStatusAndPosition(1, to, moved));
        const auto left = column(from);
        const auto entered = column(to);
        QCOMPARE(left.size(), fromCount - 1);
        QCOMPARE(entered.size(), toCount + 1);
        // The rows are sorted by position, so comparing each position with its index finds a gap
        // and a duplicate alike.
        for (qsizetype i = 0; i < left.size(); ++i)
            QCOMPARE(left.at(i).first, int(i));
        for (qsizetype i = 0; i < entered.size(); ++i)
            QCOMPARE(entered.at(i).first, int(i));
        QCOMPARE(entered.at(1).second, moved);
    }

    // Checks that the statuses of tasks, projects and sprints are numbered separately, though they
    // belong to one board and come in one list.
    void statusPositionsArePerType()
    {
        Demo d;
        const QString boardId = BoardDemo::bigBoardId;
        auto positions = [&](const QString &type) {
            // Two statuses at the same position would share one map entry, so the size counts
            // distinct positions and a clash shows up as a missing entry.
            QMap<int, QString> byPosition;
            const auto statuses = testing::waitForTask(d.service->getStatusForBoard(boardId));
            for (const QJsonObject &status : statuses) {
                if (status.value("type").toString() == type)
                    byPosition.insert(status.value("position").toInt(),
                                      status.value("name").toString());
            }
            return byPosition;
        };
        // With positions counted from 0, the number of sprint statuses is also the next free
        // position: two of them stand at 0 and 1, and a new one goes to 2.
        const qsizetype sprints = positions("sprint").size();
        QVERIFY(sprints >= 2);
        const qsizetype tasks = positions("task").size();
        // A new status goes last among its own type only.
        testing::waitForTask(d.service->createStatus(boardId, "#ff000000", "Frozen", "sprint"));
        QCOMPARE(positions("sprint").value(int(sprints)), QStringLiteral("Frozen"));
        // The number of task statuses is unchanged, so the new status was not added to their
        // numbering.
        QCOMPARE(positions("task").size(), tasks);
        // A stored position is read back.
        const auto statuses = testing::waitForTask(d.service->getStatusForBoard(boardId));
        // The test finds the new status by its name, because the update below needs its id.
        QString frozen;
        for (const QJsonObject &status : statuses) {
            if (status.value("name").toString() == u"Frozen")
                frozen = platform::textOfValue(status.value("id"));
        }
        testing::waitForTask(d.service->updateStatusPosition(0, frozen));
        // The positions are requested from the service again, so this reads what was stored and
        // not a local copy.
        QCOMPARE(positions("sprint").value(0), QStringLiteral("Frozen"));
    }

    void scriptedRefusal()
    {
        Demo d;
        // The scripted refusal is used up by one matching request. The first call fails with the
        // service's prefix followed by the raw body, and the same call repeated succeeds.
        d.boards->refuseNext("POST", "/board/labels/", 400, R"({"name":["Too long."]})");
        QCOMPARE(failureOf(d.service->createLabel(BoardDemo::smallBoardId, "#ff000000", "x")),
                 QStringLiteral(R"(Failed to create label: {"name":["Too long."]})"));
        QCOMPARE(failureOf(d.service->createLabel(BoardDemo::smallBoardId, "#ff000000", "x")),
                 QString());
    }

    // Adds a user to the board, changes the role, reads it back and removes the user again. A
    // refusal at any step throws out of waitForTask and fails the test.
    void membersAndUserSearches()
    {
        Demo d;
        const QString boardId = BoardDemo::smallBoardId;
        testing::waitForTask(d.service->addBoardMember(boardId, "7", "member"));
        testing::waitForTask(d.service->changeMemberRole(boardId, "7", "moderator"));
        const auto members = testing::waitForTask(d.service->getBoardMembers(boardId));
        // The user added last is at the end of the list, and carries the changed role instead of
        // the one given when added.
        QCOMPARE(members.last().value("role").toString(), QStringLiteral("moderator"));
        testing::waitForTask(d.service->removeBoardMember(boardId, "7"));
        // People outside the Corvale come from the one people search of the stand-in.
        const auto users = testing::waitForTask(d.service->getOtherMembersUsers("hannah"));
        QCOMPARE(users.size(), 1);
    }

    // Every seeded member is shown by a name, never as a bare "?".
    void everySeededMemberHasAName()
    {
        Demo d;
        for (const QString &boardId : {BoardDemo::smallBoardId, BoardDemo::bigBoardId}) {
            const auto members = testing::waitForTask(d.service->getBoardMembers(boardId));
            QVERIFY(!members.isEmpty());
            for (const QJsonObject &member : members) {
                // Trimming makes a name of spaces fail as well. The email is printed on failure to
                // tell which member lacks a name.
                QVERIFY2(!member.value("name").toString().trimmed().isEmpty(),
                         qPrintable(member.value("email").toString()));
            }
        }
    }

    // Checks that the seeded comments include authors both with and without a picture, and that a
    // picture can really be downloaded.
    void commentAuthorsWithAndWithoutPictures()
    {
        Demo d;
        const auto comments =
            testing::waitForTask(d.service->getComments(std::nullopt, std::nullopt));
        QStringList pictures;
        int without = 0;
        for (const QJsonObject &comment : comments) {
            // If the user detail is missing, toObject() gives an empty object and the value is
            // undefined, so such a comment counts as one without a picture.
            const QJsonValue picture =
                comment.value("user_detail").toObject().value("profile_picture");
            if (picture.isString() && !picture.toString().isEmpty())
                pictures.append(picture.toString());
            else
                ++without;
        }
        QVERIFY(!pictures.isEmpty());
        QVERIFY(without > 0);
        // Pictures are paths on the server, fetched without a token.
        QVERIFY(pictures.first().startsWith(QLatin1Char('/')));
        // A plain network manager is used instead of the service, so the request carries no token
        // header.
        QNetworkAccessManager network;
        QNetworkReply *reply =
            network.get(QNetworkRequest(QUrl(d.env.backend.baseUrl() + pictures.first())));
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        // Decoding the bytes shows that the body is an image and not, for example, an error page
        // sent with status 200.
        QVERIFY(!QImage::fromData(reply->readAll()).isNull());
        reply->deleteLater();
    }

    // Part of a name, a surname and part of an email address each find one member. Text that
    // matches nobody gives an empty list and not an error.
    void boardMembersBySearchText_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("count");
        QTest::newRow("name") << "maya lind" << 1;
        QTest::newRow("surname") << "Lindqvist" << 1;
        QTest::newRow("email") << "maya@pelorin" << 1;
        QTest::newRow("nobody") << "zzz" << 0;
    }
    void boardMembersBySearchText()
    {
        QFETCH(QString, search);
        QFETCH(int, count);
        Demo d;
        // The search takes the container instead of a board id and depends on the board selected
        // there, so the selection has to be made before the call.
        d.env.container->notifier(board::selectedBoardIdProvider).setState(BoardDemo::bigBoardId);
        const auto users =
            testing::waitForTask(d.service->getBoardMembersUsers(search, d.env.container.get()));
        QCOMPARE(users.size(), count);
    }
};

// No widgets are shown, so a core application is enough. Decoding a QImage does not need a GUI
// application.
QTEST_GUILESS_MAIN(BoardDemoTest)
#include "board_demo_test.moc"
