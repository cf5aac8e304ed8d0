/*
 * Runs the board service against a fake backend and checks both what it sends and how it treats
 * the answer. A test row names a call; run() looks that name up in the calls() table, executes it
 * with fixed arguments and turns the outcome into text, with empty text for success. The test then
 * compares that text and the requests the backend recorded. Each test builds its own
 * TestEnvironment, and the token, workspace id and replies must be in place before the call runs.
 */
#include "board/services/board_service.h"

#include "board/services/board_providers.h"
#include "global/services/settings_keys.h"
#include "platform/boxes/box.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for_task.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <functional>

using namespace pelorin;
using board::BoardService;
using testing::Reply;
using testing::TestEnvironment;

namespace {

using Call = std::function<QCoro::Task<void>(BoardService &, platform::ProviderContainer *)>;

// Gives calls with different result types one common type, so that they fit in a single table. The
// task is taken by value, so the coroutine frame owns it until the await ends. The result is
// dropped, but an exception from the task still passes through to the waiter.
template <typename T>
QCoro::Task<void> discard(QCoro::Task<T> task)
{
    co_await std::move(task);
}

// 18:30 local time on 5 March 2025: the bodies send the local date.
const QDateTime evening(QDate(2025, 3, 5), QTime(18, 30));
// Quarter past midnight, close to the start of the day, so a conversion to UTC would show up
// wherever local time is ahead of it. At UTC+1 this moment is 23:15 on 28 February in UTC, yet the
// bodies must say 2025-03-01. The evening value does the same for zones far behind UTC: at UTC-6
// it is already 6 March there.
const QDateTime morning(QDate(2025, 3, 1), QTime(0, 15));

// Every method of the service by name, with fixed arguments.
const QHash<QString, Call> &calls()
{
    // Built once, on the first use. The keys are what the data rows refer to, so renaming one
    // means changing its rows too. The lambdas take the container as an unnamed generic pointer
    // unless the call needs it, and some methods appear twice under different keys to cover
    // optional or empty arguments.
    static const QHash<QString, Call> table{
        {"createBoard",
         [](BoardService &s, auto *) {
             return discard(s.createBoard("Launch", "Q3 work", {"7", "9"}));
         }},
        {"updateBoardName",
         [](BoardService &s, auto *) {
             // The space in the id is deliberate: the recorded path is expected to hold it as a
             // plain space, /board/boards/b 1/.
             return discard(s.updateBoardName("b 1", "New"));
         }},
        {"addBoardMember",
         [](BoardService &s, auto *) {
             return discard(s.addBoardMember("b1", "7", "member"));
         }},
        {"removeBoardMember",
         [](BoardService &s, auto *) {
             return discard(s.removeBoardMember("b1", "7"));
         }},
        {"changeMemberRole",
         [](BoardService &s, auto *) {
             return discard(s.changeMemberRole("b1", "7", "moderator"));
         }},
        {"getOtherMembersUsers",
         [](BoardService &s, auto *) {
             return discard(s.getOtherMembersUsers("ann lee"));
         }},
        {"getOtherMembersUsersEmpty",
         [](BoardService &s, auto *) {
             return discard(s.getOtherMembersUsers(""));
         }},
        {"getBoardMembersUsers",
         [](BoardService &s, platform::ProviderContainer *scope) {
             // The ampersand and the space test query encoding: the text must arrive as a%26b+c,
             // because a raw ampersand would start a new parameter. The board is not an argument
             // here; it follows from the selected board held in the container that is passed
             // along.
             return discard(s.getBoardMembersUsers("a&b c", scope));
         }},
        {"createStatus",
         [](BoardService &s, auto *) {
             // The arguments run board, colour, name, type, while the body is expected as name,
             // type, board, colour. These are all plain strings, so a swap would compile and only
             // the body comparison would reveal it.
             return discard(s.createStatus("b1", "#ff112233", "Doing", "task"));
         }},
        {"updateStatus",
         [](BoardService &s, auto *) {
             // Colour comes first and the id second, the same order as in updateLabel.
             return discard(s.updateStatus("#ff112233", "s1", "Done"));
         }},
        {"updateStatusPosition",
         [](BoardService &s, auto *) {
             return discard(s.updateStatusPosition(2, "s1"));
         }},
        {"deleteStatus",
         [](BoardService &s, auto *) {
             return discard(s.deleteStatus("s1"));
         }},
        {"createLabel",
         [](BoardService &s, auto *) {
             return discard(s.createLabel("b1", "#ff445566", "Bug"));
         }},
        {"updateLabel",
         [](BoardService &s, auto *) {
             return discard(s.updateLabel("#ff445566", "l1", "Bugs"));
         }},
        {"deleteLabel",
         [](BoardService &s, auto *) {
             return discard(s.deleteLabel("l1"));
         }},
        {"createProject",
         [](BoardService &s, auto *) {
             // Creating a project takes its dates as ready-made text, whereas updateProject takes
             // date-times and has to reduce them to a date.
             return discard(s.createProject(
                 "Site", "Pages", "2025-03-01", "2025-04-01", "ps1", "#ff000000", "b1"));
         }},
        {"updateProject",
         [](BoardService &s, auto *) {
             // The end date precedes the name and the start date follows the id. Using different
             // days for the two makes a mix-up visible: start_date must be 2025-03-01 and end_date
             // 2025-03-05.
             return discard(
                 s.updateProject("#ff000000", "Pages", evening, "Site", "p1", morning, "ps1"));
         }},
        {"deleteProject",
         [](BoardService &s, auto *) {
             return discard(s.deleteProject("p1"));
         }},
        {"createSprint",
         [](BoardService &s, auto *) {
             // Start comes before end here, but updateSprint takes the end date second and the
             // start date fifth. Both have the same type, so the compiler cannot catch an
             // exchange.
             return discard(s.createSprint("S1", "b1", morning, evening, "Ship", "ss1"));
         }},
        {"updateSprint",
         [](BoardService &s, auto *) {
             return discard(s.updateSprint("sp1", evening, "Ship", "S1", morning, "ss1"));
         }},
        {"deleteSprint",
         [](BoardService &s, auto *) {
             return discard(s.deleteSprint("sp1"));
         }},
        {"createTask",
         [](BoardService &s, auto *) {
             return discard(s.createTask(
                 {"7"}, "b1", "Text", evening, "l1", "High", "p1", "sp1", "s1", "Write"));
         }},
        {"createTaskWithoutDueDate",
         [](BoardService &s, auto *) {
             // The unset values are, in order, due date, label, priority, project and sprint. The
             // expected body still names each of them with null, while the empty assignee list
             // becomes [] and the empty description stays an empty string.
             return discard(s.createTask({},
                                         "b1",
                                         "",
                                         std::nullopt,
                                         std::nullopt,
                                         std::nullopt,
                                         std::nullopt,
                                         std::nullopt,
                                         "s1",
                                         "Write"));
         }},
        {"updateTask",
         [](BoardService &s, auto *) {
             // The task id sits between the status and the title. There is no board argument, and
             // the expected body has neither a board nor a corvale key.
             return discard(s.updateTask(
                 {"7", "9"}, "Text", evening, "l1", "Low", "p1", "sp1", "s1", "t1", "Write"));
         }},
        {"updateTaskStatusAndPosition",
         [](BoardService &s, auto *) {
             // New position first, then the target status, then the task id.
             return discard(s.updateTaskStatusAndPosition(3, "s2", "t1"));
         }},
        {"updateTaskPosition",
         [](BoardService &s, auto *) {
             return discard(s.updateTaskPosition(4, "t1"));
         }},
        {"updateTaskStatus",
         [](BoardService &s, auto *) {
             return discard(s.updateTaskStatus("s2", "t1"));
         }},
        {"updateTaskLabel",
         [](BoardService &s, auto *) {
             return discard(s.updateTaskLabel("l2", "t1"));
         }},
        {"updateTaskSprint",
         [](BoardService &s, auto *) {
             return discard(s.updateTaskSprint("sp2", "t1"));
         }},
        {"updateTaskProject",
         [](BoardService &s, auto *) {
             return discard(s.updateTaskProject("p2", "t1"));
         }},
        {"updateTaskDueDate",
         [](BoardService &s, auto *) {
             return discard(s.updateTaskDueDate(evening, "t1"));
         }},
        {"updateTaskAssignees",
         [](BoardService &s, auto *) {
             return discard(s.updateTaskAssignees({"7", "9"}, "t1"));
         }},
        {"deleteTask",
         [](BoardService &s, auto *) {
             // An id containing a slash; the recorded path is expected to be /board/tasks/t/1/,
             // which has one segment more than for an ordinary id.
             return discard(s.deleteTask("t/1"));
         }},
        {"getComments",
         [](BoardService &s, auto *) {
             return discard(s.getComments(std::nullopt, "t1"));
         }},
        {"getCommentsOfNeither",
         [](BoardService &s, auto *) {
             // With both filters unset the request is still sent, with no query at all.
             return discard(s.getComments(std::nullopt, std::nullopt));
         }},
        {"addComment",
         [](BoardService &s, auto *) {
             // The unset last argument leaves no key in the body. This differs from createTask,
             // where unset values are sent as null.
             return discard(s.addComment("Hi", "p1", std::nullopt));
         }},
        {"editComment",
         [](BoardService &s, auto *) {
             return discard(s.editComment("c1", "Edited"));
         }},
        {"deleteComment",
         [](BoardService &s, auto *) {
             return discard(s.deleteComment("c1"));
         }},
    };
    return table;
}

// Reply for the task writes in request(), and for the successful calls in statuses() whose name
// does not start with "get".
const QByteArray taskBody = "{\"id\":\"t1\",\"title\":\"Write\"}";

// The text of the call's failure, or the empty text when it succeeded.
QString run(TestEnvironment &env, const QString &name)
{
    // The service comes from the environment's container, so it works with the token, settings and
    // backend that the test has set up there.
    auto service = env.container->read(board::boardServiceProvider);
    try {
        // An unknown name yields an empty std::function, and calling that throws
        // std::bad_function_call. The handler below catches it too, so a misspelt row fails with
        // that text instead of passing unnoticed.
        testing::waitForTask(calls().value(name)(*service, env.container.get()));
        return QString();
    } catch (const std::exception &error) {
        // The service reports a failure by throwing, and the exception text is the exact message
        // the tests compare against. Something thrown that does not derive from std::exception
        // would not be caught here.
        return QString::fromUtf8(error.what());
    }
}

} // namespace

// Qt Test pairs a slot with the one of the same name plus _data: it runs the _data slot to fill
// the table, then the test slot once per row. The two must keep matching names, and the columns
// fetched must match those declared.
class BoardServiceTest : public QObject
{
    Q_OBJECT

private slots:
    // The expected bodies are compared byte for byte, so key order, null against a missing key,
    // and number against string all count. A change in how the service builds a body needs the
    // same change here.
    void request_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("rawPath");
        QTest::addColumn<QString>("rawQuery");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("reply");

        // The smallest replies used for a single record and for a list. Rows with an empty reply
        // show that those calls succeed without any body to parse.
        const QByteArray object = "{\"id\":\"x\"}";
        const QByteArray list = "[]";
        // Uses one string as both the row label and the call column, so the two cannot drift
        // apart. The caller streams the other five values in the order of the columns above. Qt
        // Test turns a plain literal into a QString, which is why the body has to be wrapped in
        // QByteArray.
        auto row = [](const char *name) -> QTestData & {
            return QTest::newRow(name) << QString(name);
        };
        // The corvale value c1 is not among the call's arguments; it is the workspace id that
        // request() stores in the settings.
        row("createBoard") << "POST"
                           << "/board/boards/"
                           << ""
                           << QByteArray("{\"name\":\"Launch\",\"description\":\"Q3 work\","
                                         "\"members\":[\"7\",\"9\"],\"corvale\":\"c1\"}")
                           << object;
        row("updateBoardName") << "PATCH"
                               << "/board/boards/b 1/"
                               << "" << QByteArray("{\"name\":\"New\"}") << QByteArray();
        // Of the three member calls, this is the one whose body carries corvale. Removing a member
        // and changing a role send just the member and role fields.
        row("addBoardMember") << "POST"
                              << "/board/boards/b1/add-member/"
                              << ""
                              << QByteArray(
                                     "{\"member_id\":\"7\",\"role\":\"member\",\"corvale\":\"c1\"}")
                              << QByteArray();
        row("removeBoardMember") << "POST"
                                 << "/board/boards/b1/remove-member/"
                                 << "" << QByteArray("{\"member_id\":\"7\"}") << QByteArray();
        row("changeMemberRole") << "POST"
                                << "/board/boards/b1/change-role/"
                                << ""
                                << QByteArray("{\"member_id\":\"7\",\"new_role\":\"moderator\"}")
                                << QByteArray();
        row("getOtherMembersUsers") << "GET"
                                    << "/users/other-members/"
                                    << "corvale_id=c1&search=ann+lee" << QByteArray() << list;
        // An empty search text is expected as the bare key search, without an equals sign, and is
        // not left out.
        row("getOtherMembersUsersEmpty") << "GET"
                                         << "/users/other-members/"
                                         << "corvale_id=c1&search" << QByteArray() << list;
        // The board "b 1" selected in request() becomes b+1, and "a&b c" becomes a%26b+c.
        row("getBoardMembersUsers") << "GET"
                                    << "/users/board-members/"
                                    << "board_id=b+1&search=a%26b+c" << QByteArray() << list;
        row("createStatus") << "POST"
                            << "/board/statuses/"
                            << ""
                            << QByteArray("{\"name\":\"Doing\",\"type\":\"task\",\"board\":\"b1\","
                                          "\"color\":\"#ff112233\",\"corvale\":\"c1\"}")
                            << object;
        row("updateStatus") << "PATCH"
                            << "/board/statuses/s1/"
                            << "" << QByteArray("{\"name\":\"Done\",\"color\":\"#ff112233\"}")
                            << object;
        // The position goes out as a JSON number, 2 and not "2".
        row("updateStatusPosition") << "PATCH"
                                    << "/board/statuses/s1/"
                                    << "" << QByteArray("{\"position\":2}") << QByteArray();
        row("deleteStatus") << "DELETE"
                            << "/board/statuses/s1/"
                            << "" << QByteArray() << QByteArray();
        row("createLabel") << "POST"
                           << "/board/labels/"
                           << ""
                           << QByteArray(
                                  "{\"name\":\"Bug\",\"color\":\"#ff445566\",\"board\":\"b1\","
                                  "\"corvale\":\"c1\"}")
                           << object;
        row("updateLabel") << "PATCH"
                           << "/board/labels/l1/"
                           << "" << QByteArray("{\"name\":\"Bugs\",\"color\":\"#ff445566\"}")
                           << object;
        row("deleteLabel") << "DELETE"
                           << "/board/labels/l1/"
                           << "" << QByteArray() << QByteArray();
        row("createProject") << "POST"
                             << "/board/projects/"
                             << ""
                             << QByteArray(
                                    "{\"name\":\"Site\",\"description\":\"Pages\","
                                    "\"start_date\":\"2025-03-01\",\"end_date\":\"2025-04-01\","
                                    "\"status\":\"ps1\",\"board\":\"b1\",\"color\":\"#ff000000\","
                                    "\"corvale\":\"c1\"}")
                             << object;
        row("updateProject") << "PATCH"
                             << "/board/projects/p1/"
                             << ""
                             << QByteArray(
                                    "{\"name\":\"Site\",\"description\":\"Pages\","
                                    "\"start_date\":\"2025-03-01\",\"end_date\":\"2025-03-05\","
                                    "\"status\":\"ps1\",\"color\":\"#ff000000\"}")
                             << object;
        row("deleteProject") << "DELETE"
                             << "/board/projects/p1/"
                             << "" << QByteArray() << QByteArray();
        row("createSprint")
            << "POST"
            << "/board/sprints/"
            << ""
            << QByteArray("{\"name\":\"S1\",\"board\":\"b1\",\"start_date\":\"2025-03-01\","
                          "\"end_date\":\"2025-03-05\",\"description\":\"Ship\","
                          "\"status\":\"ss1\",\"corvale\":\"c1\"}")
            << object;
        row("updateSprint") << "PATCH"
                            << "/board/sprints/sp1/"
                            << ""
                            << QByteArray("{\"name\":\"S1\",\"start_date\":\"2025-03-01\","
                                          "\"end_date\":\"2025-03-05\",\"description\":\"Ship\","
                                          "\"status\":\"ss1\"}")
                            << object;
        row("deleteSprint") << "DELETE"
                            << "/board/sprints/sp1/"
                            << "" << QByteArray() << QByteArray();
        // The board and corvale appear here but not in updateTask, and due_date comes third here
        // but after label there. The two bodies therefore cannot share one expected key order.
        row("createTask") << "POST"
                          << "/board/tasks/"
                          << ""
                          << QByteArray(
                                 "{\"title\":\"Write\",\"description\":\"Text\","
                                 "\"due_date\":\"2025-03-05\",\"project\":\"p1\",\"board\":\"b1\","
                                 "\"sprint\":\"sp1\",\"assignees\":[\"7\"],\"label\":\"l1\","
                                 "\"status\":\"s1\",\"corvale\":\"c1\",\"priority\":\"High\"}")
                          << taskBody;
        row("createTaskWithoutDueDate")
            << "POST"
            << "/board/tasks/"
            << ""
            << QByteArray(
                   "{\"title\":\"Write\",\"description\":\"\",\"due_date\":null,\"project\":null,"
                   "\"board\":\"b1\",\"sprint\":null,\"assignees\":[],\"label\":null,"
                   "\"status\":\"s1\",\"corvale\":\"c1\",\"priority\":null}")
            << taskBody;
        row("updateTask") << "PATCH"
                          << "/board/tasks/t1/"
                          << ""
                          << QByteArray(
                                 "{\"title\":\"Write\",\"description\":\"Text\",\"project\":\"p1\","
                                 "\"sprint\":\"sp1\",\"assignees\":[\"7\",\"9\"],\"label\":\"l1\","
                                 "\"due_date\":\"2025-03-05\",\"status\":\"s1\","
                                 "\"priority\":\"Low\"}")
                          << taskBody;
        // Moving a task to another status and position is a POST to its own move address, while
        // changing just one of the two is a PATCH on the task.
        row("updateTaskStatusAndPosition")
            << "POST"
            << "/board/tasks/t1/move/"
            << "" << QByteArray("{\"status\":\"s2\",\"position\":3}") << taskBody;
        row("updateTaskPosition") << "PATCH"
                                  << "/board/tasks/t1/"
                                  << "" << QByteArray("{\"position\":4}") << taskBody;
        row("updateTaskStatus") << "PATCH"
                                << "/board/tasks/t1/"
                                << "" << QByteArray("{\"status\":\"s2\"}") << taskBody;
        row("updateTaskLabel") << "PATCH"
                               << "/board/tasks/t1/"
                               << "" << QByteArray("{\"label\":\"l2\"}") << taskBody;
        row("updateTaskSprint") << "PATCH"
                                << "/board/tasks/t1/"
                                << "" << QByteArray("{\"sprint\":\"sp2\"}") << taskBody;
        row("updateTaskProject") << "PATCH"
                                 << "/board/tasks/t1/"
                                 << "" << QByteArray("{\"project\":\"p2\"}") << taskBody;
        row("updateTaskDueDate") << "PATCH"
                                 << "/board/tasks/t1/"
                                 << "" << QByteArray("{\"due_date\":\"2025-03-05\"}") << taskBody;
        row("updateTaskAssignees") << "PATCH"
                                   << "/board/tasks/t1/"
                                   << "" << QByteArray("{\"assignees\":[\"7\",\"9\"]}") << taskBody;
        row("deleteTask") << "DELETE"
                          << "/board/tasks/t/1/"
                          << "" << QByteArray() << QByteArray();
        row("getComments") << "GET"
                           << "/board/comments/"
                           << "task=t1" << QByteArray() << list;
        row("getCommentsOfNeither") << "GET"
                                    << "/board/comments/"
                                    << "" << QByteArray() << list;
        row("addComment") << "POST"
                          << "/board/comments/"
                          << ""
                          << QByteArray(
                                 "{\"project\":\"p1\",\"message\":\"Hi\",\"corvale\":\"c1\"}")
                          << object;
        row("editComment") << "PATCH"
                           << "/board/comments/c1/"
                           << "" << QByteArray("{\"message\":\"Edited\"}") << object;
        row("deleteComment") << "DELETE"
                             << "/board/comments/c1/"
                             << "" << QByteArray() << QByteArray();
    }

    // Method, address, headers and the body's keys, order and types, answered with the first
    // status the method accepts.
    void request()
    {
        QFETCH(QString, call);
        QFETCH(QString, method);
        QFETCH(QString, rawPath);
        QFETCH(QString, rawQuery);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, reply);

        TestEnvironment env;
        env.storeToken("tok");
        // This one setting feeds three places: the x-corvale-id header, the corvale key in bodies
        // and corvale_id in the user search.
        env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("c1"));
        // The space makes the encoding of the board id in the query visible. The calls that take a
        // board id as an argument do not use this value.
        env.container->notifier(board::selectedBoardIdProvider).setState(QStringLiteral("b 1"));
        // Deletes answer 204. A POST to a collection such as /board/tasks/ has three slashes and
        // answers 201; a POST to an action such as /board/tasks/t1/move/ has five and answers 200.
        // The remaining methods get 200.
        const int status = method == u"DELETE"                            ? 204
                           : method == u"POST" && rawPath.count('/') == 3 ? 201
                                                                          : 200;
        // The catch-all and the exact path carry the same reply, so it makes no difference to the
        // call which of them answers.
        env.backend.on(method, "*", Reply::raw(status, reply, "application/json"));
        env.backend.on(method, rawPath, Reply::raw(status, reply, "application/json"));
        // This must come before the request checks, as it waits for the call to finish. On a
        // failure the comparison prints the service's own message.
        QCOMPARE(run(env, call), QString());

        // Exactly one request means that a write does not trigger a second load of its own.
        QCOMPARE(env.backend.requests().size(), 1);
        const auto request = env.backend.lastRequest();
        QCOMPARE(request.method, method);
        QCOMPARE(request.path, rawPath);
        QCOMPARE(request.rawQuery, rawQuery);
        QCOMPARE(request.body, body);
        QCOMPARE(request.header("Authorization"), QByteArray("Token tok"));
        // Expected on every row, including the GET and DELETE ones that have no body.
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(request.header("x-corvale-id"), QByteArray("c1"));
    }

    // The failing replies have the body "no", so each expected message is the call's own prefix
    // followed by that text. An empty failure means the status is accepted.
    void statuses_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("failure");

        QTest::newRow("createAccepts201") << "createTask" << 201 << "";
        // Being in the 2xx range is not enough: creating wants 201 and treats 200 as an error.
        QTest::newRow("createRefuses200") << "createTask" << 200 << "Failed to create task: no";
        QTest::newRow("boardCreateRefuses200")
            << "createBoard" << 200 << "Failed to create board: no";
        // Adding a member accepts 200 and 201 but not 202, while removing one accepts 200 and 204
        // but not 201. The accepted set belongs to the call, not to the HTTP method.
        QTest::newRow("addMember200") << "addBoardMember" << 200 << "";
        QTest::newRow("addMember201") << "addBoardMember" << 201 << "";
        QTest::newRow("addMember202") << "addBoardMember" << 202 << "Failed to add member: no";
        QTest::newRow("removeMember200") << "removeBoardMember" << 200 << "";
        QTest::newRow("removeMember204") << "removeBoardMember" << 204 << "";
        QTest::newRow("removeMember201")
            << "removeBoardMember" << 201 << "Failed to remove member: no";
        QTest::newRow("changeRole204") << "changeMemberRole" << 204 << "";
        QTest::newRow("changeRole400")
            << "changeMemberRole" << 400 << "Failed to change member role: no";
        QTest::newRow("deleteAccepts204") << "deleteTask" << 204 << "";
        QTest::newRow("deleteRefuses200") << "deleteTask" << 200 << "Failed to delete task: no";
        QTest::newRow("moveAccepts200") << "updateTaskStatusAndPosition" << 200 << "";
        QTest::newRow("moveRefuses201")
            << "updateTaskStatusAndPosition" << 201 << "Failed to update task: no";
        // Assignees have a message of their own, whereas the label and move calls share the
        // general "Failed to update task".
        QTest::newRow("assignees400")
            << "updateTaskAssignees" << 400 << "Failed to update task assignees: no";
        QTest::newRow("label400") << "updateTaskLabel" << 400 << "Failed to update task: no";
        QTest::newRow("statusPosition400")
            << "updateStatusPosition" << 400 << "Failed to update status position: no";
        QTest::newRow("boardName500")
            << "updateBoardName" << 500 << "Failed to update board name: no";
        QTest::newRow("users500") << "getBoardMembersUsers" << 500 << "Failed to load users: no";
        QTest::newRow("comments404") << "getComments" << 404 << "Failed to fetch comments: no";
        QTest::newRow("comment400") << "addComment" << 400 << "Failed to add comment: no";
        QTest::newRow("editComment400") << "editComment" << 400 << "Failed to edit comment: no";
        QTest::newRow("sprint400") << "updateSprint" << 400 << "Failed to update sprint: no";
        QTest::newRow("project400") << "createProject" << 400 << "Failed to create project: no";
        // A 401 or 403 is reported like other refused statuses, with no special text and, as
        // statuses() checks, no second request.
        QTest::newRow("label401") << "createLabel" << 401 << "Failed to create label: no";
        QTest::newRow("status403") << "updateStatus" << 403 << "Failed to update status: no";
    }

    void statuses()
    {
        QFETCH(QString, call);
        QFETCH(int, status);
        QFETCH(QString, failure);

        TestEnvironment env;
        env.storeToken("tok");
        env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("c1"));
        // The refusal text is not valid JSON although the reply is labelled as such, so the
        // message has to use the raw body. Accepted calls get something parseable: a list for the
        // getters, a task for the rest.
        const QByteArray body =
            failure.isEmpty() ? (call.startsWith("get") ? "[]" : taskBody) : QByteArray("no");
        // One pattern for each address depth in use: /board/tasks/, /board/statuses/s1/ and
        // /board/boards/b1/add-member/, plus the user searches. All give the same reply, so their
        // order does not affect the result.
        env.backend.on("*", "*", Reply::raw(status, body, "application/json"));
        env.backend.on("*", "/board/*/", Reply::raw(status, body, "application/json"));
        env.backend.on("*", "/board/*/*/", Reply::raw(status, body, "application/json"));
        env.backend.on("*", "/board/*/*/*/", Reply::raw(status, body, "application/json"));
        env.backend.on("*", "/users/*/", Reply::raw(status, body, "application/json"));
        QCOMPARE(run(env, call), failure);
        // Holds for refused statuses as well, so a failed call is not retried.
        QCOMPARE(env.backend.requests().size(), 1);
    }

    void sendsNothing_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("hasToken");
        QTest::addColumn<QString>("failure");

        // These calls need both the token and the corvale id. updateLabel and updateStatus belong
        // here even though their expected bodies carry no corvale key.
        for (const char *name : {"createTask",
                                 "createBoard",
                                 "addComment",
                                 "addBoardMember",
                                 "createLabel",
                                 "createStatus",
                                 "createProject",
                                 "createSprint",
                                 "getOtherMembersUsers",
                                 "updateLabel",
                                 "updateStatus"}) {
            QTest::newRow(qPrintable(QString(name) + "WithoutCorvale"))
                << QString(name) << true << "Corvale ID not found";
            // These rows lack the corvale id as well as the token, and still expect the token
            // message. That fixes the order of the checks: token first, then corvale.
            QTest::newRow(qPrintable(QString(name) + "WithoutToken"))
                << QString(name) << false << "Token not found";
        }
        for (const char *name : {"deleteTask", "getComments", "updateTaskAssignees"}) {
            QTest::newRow(qPrintable(QString(name) + "WithoutToken"))
                << QString(name) << false << "Token not found";
        }
    }

    void sendsNothing()
    {
        QFETCH(QString, call);
        QFETCH(bool, hasToken);
        QFETCH(QString, failure);

        // No workspace id is stored for any row and no reply is registered, so the call has to
        // stop on its own check before reaching the backend.
        TestEnvironment env;
        if (hasToken)
            env.storeToken("tok");
        QCOMPARE(run(env, call), failure);
        QVERIFY(env.backend.requests().isEmpty());
    }

    // With no board selected the key is still sent, but bare: board_id instead of board_id=b+1. No
    // workspace id is stored either, so this call must succeed without one, unlike
    // getOtherMembersUsers.
    void boardMembersUsersWithoutBoardSendsBareKey()
    {
        TestEnvironment env;
        env.storeToken("tok");
        env.backend.on("GET", "/users/board-members/", Reply::raw(200, "[]", "application/json"));
        QCOMPARE(run(env, "getBoardMembersUsers"), QString());
        QCOMPARE(env.backend.lastRequest().rawQuery, QStringLiteral("board_id&search=a%26b+c"));
    }

    void writesReturnRecords()
    {
        TestEnvironment env;
        env.storeToken("tok");
        env.backend.on(
            "POST",
            "/board/tasks/t1/move/",
            Reply::raw(200, "{\"id\":7,\"title\":\"Moved\",\"position\":2}", "application/json"));
        // Calls the service directly because run() throws the result away, and here the returned
        // record is what matters.
        auto service = env.container->read(board::boardServiceProvider);
        const board::Task task =
            testing::waitForTask(service->updateTaskStatusAndPosition(2, "s1", "t1"));
        // The reply holds the number 7 and the record must hold the text "7". The call was made
        // with the id t1, so this value can only come from the reply.
        QCOMPARE(task.id(), QStringLiteral("7"));
        QCOMPARE(task.position(), std::optional<qint64>(2));
    }
};

// Starts the tests with a QCoreApplication, which provides an event loop without needing a
// display. The moc include has to follow the class, because Q_OBJECT is used in a source file and
// the generated code needs the full definition.
QTEST_GUILESS_MAIN(BoardServiceTest)
#include "board_service_test.moc"
