/*
 * Turns the board operations into HTTP requests and their replies into JSON objects or records. A
 * method builds path segments and, where needed, an ordered JSON body, names the statuses it
 * accepts and a failure prefix, and sends the request through m_api. The builders at the top and
 * the helpers createOnBoard, updateOnBoard, taskReply and patchTask carry the shared parts.
 * Nothing here invalidates a provider, so a caller must refresh the cached lists to show a change.
 * Coroutine parameters are taken by value because the caller's arguments may be gone when a
 * suspended call resumes.
 */
#include "board_service.h"

#include "board/services/board_providers.h"
#include "global/services/reply_objects.h"
#include "global/utils/worker_task.h"
#include "platform/json/ordered_json_array.h"
#include "platform/json/ordered_json_object.h"
#include "platform/state/provider_container.h"

namespace pelorin::board {

using global::ApiRequest;
using global::Failure;

namespace {

// The board id stands in the path here, where boardListRequest puts it in the query. ("7",
// "members") gives board/boards/7/members; an empty action adds no segment, which leaves the board
// itself as the target.
QStringList boardSegments(const QString &boardId, const QString &action = {})
{
    QStringList segments{QStringLiteral("board"), QStringLiteral("boards"), boardId};
    if (!action.isEmpty())
        segments.append(action);
    return segments;
}

// The request comes by value and is moved on, so callers pass a temporary or give theirs up with
// std::move. 200 is the one status listed, so a create or a delete needs its own list.
ApiRequest accepting200(ApiRequest request, const QString &failurePrefix)
{
    return std::move(request).expecting({200}, Failure::withBody(failurePrefix));
}

/// GET board/<resource>/?board=<id>, accepting 200.
ApiRequest
boardListRequest(const QString &resource, const QString &boardId, const QString &failurePrefix)
{
    ApiRequest request =
        ApiRequest::get({QStringLiteral("board"), resource}, {{QStringLiteral("board"), boardId}});
    // Ids after "?board=" keep the percent form ("%20" for a blank).
    request.queryStyle = platform::Url::QueryStyle::Percent;
    return accepting200(std::move(request), failurePrefix);
}

// An empty id gives the collection, board/labels, and "5" gives board/labels/5. Updates and
// deletes therefore need a non-empty id, or they would be aimed at the collection.
QStringList resourceSegments(const QString &resource, const QString &id = {})
{
    QStringList segments{QStringLiteral("board"), resource};
    if (!id.isEmpty())
        segments.append(id);
    return segments;
}

/// POST board/<resource>/ with body, accepting 201.
ApiRequest createRequest(const QString &resource, QByteArray body, const QString &failurePrefix)
{
    return ApiRequest::post(resourceSegments(resource), std::move(body))
        .expecting({201}, Failure::withBody(failurePrefix));
}

/// PATCH board/<resource>/<id>/ with body, accepting 200.
ApiRequest updateRequest(const QString &resource,
                         const QString &id,
                         QByteArray body,
                         const QString &failurePrefix)
{
    return accepting200(ApiRequest::patch(resourceSegments(resource, id), std::move(body)),
                        failurePrefix);
}

/// DELETE board/<resource>/<id>/, accepting 204.
ApiRequest deleteRequest(const QString &resource, const QString &id, const QString &failurePrefix)
{
    return ApiRequest::remove(resourceSegments(resource, id))
        .expecting({204}, Failure::withBody(failurePrefix));
}

// createTask passes an empty id to post to board/tasks, while ("9", "move") gives
// board/tasks/9/move. An action needs an id, as it would otherwise take the id's place in the
// path.
QStringList taskSegments(const QString &taskId, const QString &action = {})
{
    QStringList segments = resourceSegments(QStringLiteral("tasks"), taskId);
    if (!action.isEmpty())
        segments.append(action);
    return segments;
}

// Keeps order and duplicates. An empty list becomes an empty JSON array, so the key is still sent,
// which differs from leaving it out.
platform::OrderedJsonArray textArray(const QStringList &texts)
{
    platform::OrderedJsonArray array;
    for (const QString &text : texts)
        array.append(text);
    return array;
}

std::optional<QString> optionalDay(const std::optional<QDateTime> &dateTime)
{
    if (!dateTime)
        return std::nullopt;
    return BoardService::dayText(*dateTime);
}

// Shared by the task edits, the move included; updateTaskAssignees passes a text of its own.
const QString updateTaskFailure = QStringLiteral("Failed to update task: ");

// Builds the body of a PATCH that names a single field: oneField("position", 3) gives an object
// with position 3 and nothing else, so the request says nothing about the task's other fields.
QByteArray oneField(const QString &key, const platform::JsonFragment &value)
{
    return platform::OrderedJsonObject{{key, value}}.toJson();
}

// Needs a static Record::fromJson. The result has one record per object in the same order; an
// exception from one fromJson ends the whole conversion, so no partial list is returned.
template <typename Record>
QList<Record> records(const QList<QJsonObject> &objects)
{
    QList<Record> result;
    result.reserve(objects.size());
    for (const QJsonObject &object : objects)
        result.append(Record::fromJson(object));
    return result;
}

} // namespace

BoardService::BoardService(QString baseUrl, platform::ProviderContainer &container)
    : m_api(std::move(baseUrl), container)
{}

// Not a coroutine: the request is built during the call and m_api's task is handed on. The project
// and sprint lists await that task and convert its objects; activities, statuses and labels return
// them as they are.
QCoro::Task<QList<QJsonObject>>
BoardService::getBoardList(QString resource, QString boardId, QString failurePrefix)
{
    return m_api.objects(boardListRequest(resource, boardId, failurePrefix));
}

// The Corvale id is a path segment here, as in board/boards/corvale/4, not a query item. The
// caller supplies it, while the create calls ask m_api for it.
QCoro::Task<QList<QJsonObject>> BoardService::getCorvaleBoards(QString corvaleId)
{
    return m_api.objects(accepting200(ApiRequest::get({QStringLiteral("board"),
                                                       QStringLiteral("boards"),
                                                       QStringLiteral("corvale"),
                                                       corvaleId}),
                                      QStringLiteral("Failed to fetch boards: ")));
}

QCoro::Task<QJsonObject> BoardService::getSingleBoard(QString boardId)
{
    return m_api.object(accepting200(ApiRequest::get(boardSegments(boardId)),
                                     QStringLiteral("Failed to fetch board: ")));
}

QCoro::Task<QList<QJsonObject>> BoardService::getBoardMembers(QString boardId)
{
    return m_api.objects(
        accepting200(ApiRequest::get(boardSegments(boardId, QStringLiteral("members"))),
                     QStringLiteral("Failed to fetch members: ")));
}

QCoro::Task<QList<QJsonObject>> BoardService::getBoardActivities(QString boardId)
{
    return getBoardList(
        QStringLiteral("activities"), boardId, QStringLiteral("Failed to fetch activities: "));
}

// Sends no type filter, so a caller that wants the statuses of one type has to pick them out
// itself.
QCoro::Task<QList<QJsonObject>> BoardService::getStatusForBoard(QString boardId)
{
    return getBoardList(
        QStringLiteral("statuses"), boardId, QStringLiteral("Failed to fetch statuses: "));
}

QCoro::Task<QList<QJsonObject>> BoardService::getLabelsForBoard(QString boardId)
{
    return getBoardList(
        QStringLiteral("labels"), boardId, QStringLiteral("Failed to fetch labels: "));
}

// A coroutine, since the objects have to be here before they can be turned into records. The
// conversion runs where the coroutine resumes, not on a worker as for tasks.
QCoro::Task<QList<Project>> BoardService::getProjectsForBoard(QString boardId)
{
    const QList<QJsonObject> objects = co_await getBoardList(
        QStringLiteral("projects"), boardId, QStringLiteral("Failed to fetch projects: "));
    co_return records<Project>(objects);
}

QCoro::Task<QList<Sprint>> BoardService::getSprintsForBoard(QString boardId)
{
    const QList<QJsonObject> objects = co_await getBoardList(
        QStringLiteral("sprints"), boardId, QStringLiteral("Failed to fetch sprints: "));
    co_return records<Sprint>(objects);
}

QCoro::Task<QList<Task>> BoardService::getTasksForBoard(QString boardId)
{
    ApiRequest request = boardListRequest(
        QStringLiteral("tasks"), boardId, QStringLiteral("Failed to fetch tasks: "));
    // expect gives the raw reply instead of parsed objects, so that the JSON parsing can move to
    // the worker too.
    const global::HttpReply reply = co_await m_api.expect(std::move(request));
    // A board may hold thousands of tasks: their reading would hold up the window for frames.
    auto read = [body = reply.body] {
        return records<Task>(global::replyObjects(body));
    };
    // The closure holds its own copy of the body, so the worker needs nothing from this
    // coroutine's reply.
    co_return co_await global::onWorker(std::move(read));
}

// Converts to local time before taking the date, so the text is the day on the user's clock:
// 2024-03-01 23:30 UTC in a UTC+2 zone gives "2024-03-02". An invalid date-time gives an empty
// text, so callers must pass a valid one.
QString BoardService::dayText(const QDateTime &dateTime)
{
    return dateTime.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

// Takes the body by value because it extends it: the Corvale id is appended after the caller's
// fields, so a label leaves as name, color, board, corvale. If the wait for the id throws, no POST
// is sent.
QCoro::Task<QJsonObject> BoardService::createOnBoard(QString resource,
                                                     platform::OrderedJsonObject body,
                                                     QString failurePrefix)
{
    const QString corvaleId = co_await m_api.requireCorvaleId();
    body.append(QStringLiteral("corvale"), corvaleId);
    co_return co_await m_api.object(createRequest(resource, body.toJson(), failurePrefix));
}

// Adds neither a Corvale id nor a board id; the PATCH carries just the caller's fields.
QCoro::Task<QJsonObject> BoardService::updateOnBoard(QString resource,
                                                     QString id,
                                                     platform::OrderedJsonObject body,
                                                     QString failurePrefix)
{
    return m_api.object(updateRequest(resource, id, body.toJson(), failurePrefix));
}

// Needs a reply that is one task object, and returns the task as the backend reported it after the
// change. The request must already carry its accepted statuses.
QCoro::Task<Task> BoardService::taskReply(ApiRequest request)
{
    const QJsonObject object = co_await m_api.object(std::move(request));
    co_return Task::fromJson(object);
}

// The common way for the PATCH edits of a task. The body must already be JSON text; the prefix is
// a parameter because updateTaskAssignees uses its own.
QCoro::Task<Task> BoardService::patchTask(QString taskId, QByteArray body, QString failurePrefix)
{
    return taskReply(
        accepting200(ApiRequest::patch(taskSegments(taskId), std::move(body)), failurePrefix));
}

// Boards and members.

QCoro::Task<QJsonObject>
BoardService::createBoard(QString name, QString description, QStringList members)
{
    // Awaited before the body is built, so a failure here ends the call with no request. The body
    // is put together in place and not by createOnBoard, with the Corvale id last as there.
    const QString corvaleId = co_await m_api.requireCorvaleId();
    platform::OrderedJsonObject body;
    body.append(QStringLiteral("name"), name);
    body.append(QStringLiteral("description"), description);
    body.append(QStringLiteral("members"), textArray(members));
    body.append(QStringLiteral("corvale"), corvaleId);
    ApiRequest request =
        ApiRequest::post({QStringLiteral("board"), QStringLiteral("boards")}, body.toJson())
            .expecting({201}, Failure::withBody(QStringLiteral("Failed to create board: ")));
    co_return co_await m_api.object(std::move(request));
}

// The reply's content is not handed back, so the new name has to be read again, for example
// through singleBoardProvider.
QCoro::Task<void> BoardService::updateBoardName(QString boardId, QString name)
{
    const platform::OrderedJsonObject body{{QStringLiteral("name"), name}};
    return m_api.noContent(accepting200(ApiRequest::patch(boardSegments(boardId), body.toJson()),
                                        QStringLiteral("Failed to update board name: ")));
}

QCoro::Task<void> BoardService::addBoardMember(QString boardId, QString memberId, QString role)
{
    const QString corvaleId = co_await m_api.requireCorvaleId();
    // The new member and the Corvale id go in the body, while the board is named by the path.
    const platform::OrderedJsonObject body{{QStringLiteral("member_id"), memberId},
                                           {QStringLiteral("role"), role},
                                           {QStringLiteral("corvale"), corvaleId}};
    ApiRequest request =
        ApiRequest::post(boardSegments(boardId, QStringLiteral("add-member")), body.toJson())
            .expecting({200, 201}, Failure::withBody(QStringLiteral("Failed to add member: ")));
    co_await m_api.noContent(std::move(request));
}

// A POST to the board's remove-member action, not a DELETE: the member travels in the body. No
// Corvale id is needed, so nothing is awaited before the request is built.
QCoro::Task<void> BoardService::removeBoardMember(QString boardId, QString memberId)
{
    const platform::OrderedJsonObject body{{QStringLiteral("member_id"), memberId}};
    return m_api.noContent(
        ApiRequest::post(boardSegments(boardId, QStringLiteral("remove-member")), body.toJson())
            .expecting({200, 204}, Failure::withBody(QStringLiteral("Failed to remove member: "))));
}

QCoro::Task<void> BoardService::changeMemberRole(QString boardId, QString memberId, QString newRole)
{
    // The role's key is new_role here but role in addBoardMember; mixing them up still compiles,
    // as the keys are plain strings.
    const platform::OrderedJsonObject body{{QStringLiteral("member_id"), memberId},
                                           {QStringLiteral("new_role"), newRole}};
    return m_api.noContent(
        ApiRequest::post(boardSegments(boardId, QStringLiteral("change-role")), body.toJson())
            .expecting({200, 204},
                       Failure::withBody(QStringLiteral("Failed to change member role: "))));
}

// The Corvale id is sent as the query item corvale_id, where the create bodies call it corvale. An
// empty search text is still passed as an item.
QCoro::Task<QList<QJsonObject>> BoardService::getOtherMembersUsers(QString search)
{
    const QString corvaleId = co_await m_api.requireCorvaleId();
    ApiRequest request =
        accepting200(ApiRequest::get({QStringLiteral("users"), QStringLiteral("other-members")},
                                     {{QStringLiteral("corvale_id"), corvaleId},
                                      {QStringLiteral("search"), search}}),
                     QStringLiteral("Failed to load users: "));
    co_return co_await m_api.objects(std::move(request));
}

QCoro::Task<QList<QJsonObject>>
BoardService::getBoardMembersUsers(QString search, platform::ProviderContainer *scope)
{
    // Read when the call runs, so the board is the one selected at that moment.
    const std::optional<QString> boardId = scope->read(selectedBoardIdProvider);
    // The optional id goes into the query as it is, so a call without a selected board still makes
    // a request. scope is not used after the read above, but it must not be null.
    return m_api.objects(
        accepting200(ApiRequest::get({QStringLiteral("users"), QStringLiteral("board-members")},
                                     {{QStringLiteral("board_id"), boardId},
                                      {QStringLiteral("search"), search}}),
                     QStringLiteral("Failed to load users: ")));
}

// Statuses and labels.

QCoro::Task<QJsonObject>
BoardService::createStatus(QString boardId, QString color, QString name, QString type)
{
    // createOnBoard appends the Corvale id, so it must not be added here or the key would be
    // appended twice.
    const platform::OrderedJsonObject body{{QStringLiteral("name"), name},
                                           {QStringLiteral("type"), type},
                                           {QStringLiteral("board"), boardId},
                                           {QStringLiteral("color"), color}};
    return createOnBoard(
        QStringLiteral("statuses"), body, QStringLiteral("Failed to create status: "));
}

// Awaits the Corvale id and drops its value: the wait is a gate, and if it throws the PATCH is not
// sent. The three parameters are strings in the order color, id, name, so a call with two of them
// swapped still compiles.
QCoro::Task<QJsonObject> BoardService::updateStatus(QString color, QString statusId, QString name)
{
    co_await m_api.requireCorvaleId();
    const platform::OrderedJsonObject body{{QStringLiteral("name"), name},
                                           {QStringLiteral("color"), color}};
    co_return co_await updateOnBoard(
        QStringLiteral("statuses"), statusId, body, QStringLiteral("Failed to update status: "));
}

// Goes straight to updateRequest, since no object is wanted back, and has no Corvale gate as
// updateStatus has. The positions of other statuses are not sent.
QCoro::Task<void> BoardService::updateStatusPosition(qint64 position, QString statusId)
{
    const platform::OrderedJsonObject body{{QStringLiteral("position"), position}};
    return m_api.noContent(updateRequest(QStringLiteral("statuses"),
                                         statusId,
                                         body.toJson(),
                                         QStringLiteral("Failed to update status position: ")));
}

QCoro::Task<void> BoardService::deleteStatus(QString statusId)
{
    return m_api.noContent(deleteRequest(
        QStringLiteral("statuses"), statusId, QStringLiteral("Failed to delete status: ")));
}

QCoro::Task<QJsonObject> BoardService::createLabel(QString boardId, QString color, QString name)
{
    const platform::OrderedJsonObject body{{QStringLiteral("name"), name},
                                           {QStringLiteral("color"), color},
                                           {QStringLiteral("board"), boardId}};
    return createOnBoard(
        QStringLiteral("labels"), body, QStringLiteral("Failed to create label: "));
}

// Has the same Corvale gate as updateStatus; the id's value is unused and absent from the body.
QCoro::Task<QJsonObject> BoardService::updateLabel(QString color, QString labelId, QString name)
{
    co_await m_api.requireCorvaleId();
    const platform::OrderedJsonObject body{{QStringLiteral("name"), name},
                                           {QStringLiteral("color"), color}};
    co_return co_await updateOnBoard(
        QStringLiteral("labels"), labelId, body, QStringLiteral("Failed to update label: "));
}

QCoro::Task<void> BoardService::deleteLabel(QString labelId)
{
    return m_api.noContent(deleteRequest(
        QStringLiteral("labels"), labelId, QStringLiteral("Failed to delete label: ")));
}

// Projects and sprints.

QCoro::Task<Project> BoardService::createProject(QString name,
                                                 QString description,
                                                 QString startDate,
                                                 QString endDate,
                                                 QString statusId,
                                                 QString color,
                                                 QString boardId)
{
    // The dates are ready texts and are sent unchanged, while updateProject formats its QDateTime
    // values. A caller that holds date-times has to format them first, for which dayText serves.
    const platform::OrderedJsonObject body{{QStringLiteral("name"), name},
                                           {QStringLiteral("description"), description},
                                           {QStringLiteral("start_date"), startDate},
                                           {QStringLiteral("end_date"), endDate},
                                           {QStringLiteral("status"), statusId},
                                           {QStringLiteral("board"), boardId},
                                           {QStringLiteral("color"), color}};
    co_return Project::fromJson(co_await createOnBoard(
        QStringLiteral("projects"), body, QStringLiteral("Failed to create project: ")));
}

QCoro::Task<Project> BoardService::updateProject(QString color,
                                                 QString description,
                                                 QDateTime endDate,
                                                 QString name,
                                                 QString projectId,
                                                 QDateTime startDate,
                                                 QString statusId)
{
    // All six fields are sent on each update, so a caller changing one of them must pass the
    // current values of the others. The board is left out of the body.
    const platform::OrderedJsonObject body{{QStringLiteral("name"), name},
                                           {QStringLiteral("description"), description},
                                           {QStringLiteral("start_date"), dayText(startDate)},
                                           {QStringLiteral("end_date"), dayText(endDate)},
                                           {QStringLiteral("status"), statusId},
                                           {QStringLiteral("color"), color}};
    co_return Project::fromJson(co_await updateOnBoard(
        QStringLiteral("projects"), projectId, body, QStringLiteral("Failed to update project: ")));
}

QCoro::Task<void> BoardService::deleteProject(QString projectId)
{
    return m_api.noContent(deleteRequest(
        QStringLiteral("projects"), projectId, QStringLiteral("Failed to delete project: ")));
}

QCoro::Task<Sprint> BoardService::createSprint(QString name,
                                               QString boardId,
                                               QDateTime startDate,
                                               QDateTime endDate,
                                               QString goal,
                                               QString statusId)
{
    // The goal is sent under the key description. Both dates are required and go out as local days
    // without a time.
    const platform::OrderedJsonObject body{{QStringLiteral("name"), name},
                                           {QStringLiteral("board"), boardId},
                                           {QStringLiteral("start_date"), dayText(startDate)},
                                           {QStringLiteral("end_date"), dayText(endDate)},
                                           {QStringLiteral("description"), goal},
                                           {QStringLiteral("status"), statusId}};
    co_return Sprint::fromJson(co_await createOnBoard(
        QStringLiteral("sprints"), body, QStringLiteral("Failed to create sprint: ")));
}

QCoro::Task<Sprint> BoardService::updateSprint(QString sprintId,
                                               QDateTime endDate,
                                               QString goal,
                                               QString name,
                                               QDateTime startDate,
                                               QString statusId)
{
    // Maps the goal to description just as createSprint does, so the two must change together. The
    // board is not sent.
    const platform::OrderedJsonObject body{{QStringLiteral("name"), name},
                                           {QStringLiteral("start_date"), dayText(startDate)},
                                           {QStringLiteral("end_date"), dayText(endDate)},
                                           {QStringLiteral("description"), goal},
                                           {QStringLiteral("status"), statusId}};
    co_return Sprint::fromJson(co_await updateOnBoard(
        QStringLiteral("sprints"), sprintId, body, QStringLiteral("Failed to update sprint: ")));
}

QCoro::Task<void> BoardService::deleteSprint(QString sprintId)
{
    return m_api.noContent(deleteRequest(
        QStringLiteral("sprints"), sprintId, QStringLiteral("Failed to delete sprint: ")));
}

// Tasks.

QCoro::Task<Task> BoardService::createTask(QStringList assignees,
                                           QString boardId,
                                           QString description,
                                           std::optional<QDateTime> dueDate,
                                           std::optional<QString> labelId,
                                           std::optional<QString> priority,
                                           std::optional<QString> projectId,
                                           std::optional<QString> sprintId,
                                           QString statusId,
                                           QString title)
{
    const QString corvaleId = co_await m_api.requireCorvaleId();
    // Absent optionals keep their keys in this body, where addComment leaves such keys out. The
    // Corvale id stands among the fields instead of last, so the body does not pass through
    // createOnBoard.
    const platform::OrderedJsonObject body{{QStringLiteral("title"), title},
                                           {QStringLiteral("description"), description},
                                           {QStringLiteral("due_date"), optionalDay(dueDate)},
                                           {QStringLiteral("project"), projectId},
                                           {QStringLiteral("board"), boardId},
                                           {QStringLiteral("sprint"), sprintId},
                                           {QStringLiteral("assignees"), textArray(assignees)},
                                           {QStringLiteral("label"), labelId},
                                           {QStringLiteral("status"), statusId},
                                           {QStringLiteral("corvale"), corvaleId},
                                           {QStringLiteral("priority"), priority}};
    ApiRequest request =
        ApiRequest::post(taskSegments(QString()), body.toJson())
            .expecting({201}, Failure::withBody(QStringLiteral("Failed to create task: ")));
    co_return co_await taskReply(std::move(request));
}

QCoro::Task<Task> BoardService::updateTask(QStringList assignees,
                                           QString description,
                                           std::optional<QDateTime> dueDate,
                                           std::optional<QString> labelId,
                                           std::optional<QString> priority,
                                           std::optional<QString> projectId,
                                           std::optional<QString> sprintId,
                                           QString statusId,
                                           QString taskId,
                                           QString title)
{
    // Names nine fields in one PATCH, absent optionals included, so a caller changing the title
    // alone must still pass the current values of the rest. The single-field methods below need no
    // such care.
    const platform::OrderedJsonObject body{{QStringLiteral("title"), title},
                                           {QStringLiteral("description"), description},
                                           {QStringLiteral("project"), projectId},
                                           {QStringLiteral("sprint"), sprintId},
                                           {QStringLiteral("assignees"), textArray(assignees)},
                                           {QStringLiteral("label"), labelId},
                                           {QStringLiteral("due_date"), optionalDay(dueDate)},
                                           {QStringLiteral("status"), statusId},
                                           {QStringLiteral("priority"), priority}};
    return patchTask(taskId, body.toJson(), updateTaskFailure);
}

QCoro::Task<Task>
BoardService::updateTaskStatusAndPosition(qint64 position, QString statusId, QString taskId)
{
    // Status and position go in one POST to the task's move action, so a move to another status is
    // one request and not a status edit followed by a position edit.
    const platform::OrderedJsonObject body{{QStringLiteral("status"), statusId},
                                           {QStringLiteral("position"), position}};
    return taskReply(
        accepting200(ApiRequest::post(taskSegments(taskId, QStringLiteral("move")), body.toJson()),
                     updateTaskFailure));
}

QCoro::Task<Task> BoardService::updateTaskPosition(qint64 position, QString taskId)
{
    return patchTask(taskId, oneField(QStringLiteral("position"), position), updateTaskFailure);
}

// Leaves the position out of the body, so nothing is said about the task's place within the new
// status.
QCoro::Task<Task> BoardService::updateTaskStatus(QString statusId, QString taskId)
{
    return patchTask(taskId, oneField(QStringLiteral("status"), statusId), updateTaskFailure);
}

// The id is a plain string, so this call cannot pass an absent label; updateTask takes an optional
// for that. The same holds for the sprint and project edits below.
QCoro::Task<Task> BoardService::updateTaskLabel(QString labelId, QString taskId)
{
    return patchTask(taskId, oneField(QStringLiteral("label"), labelId), updateTaskFailure);
}

QCoro::Task<Task> BoardService::updateTaskSprint(QString sprintId, QString taskId)
{
    return patchTask(taskId, oneField(QStringLiteral("sprint"), sprintId), updateTaskFailure);
}

QCoro::Task<Task> BoardService::updateTaskProject(QString projectId, QString taskId)
{
    return patchTask(taskId, oneField(QStringLiteral("project"), projectId), updateTaskFailure);
}

// The time of day is lost: 2024-05-15 18:00 local time is sent as "2024-05-15".
QCoro::Task<Task> BoardService::updateTaskDueDate(QDateTime dueDate, QString taskId)
{
    return patchTask(
        taskId, oneField(QStringLiteral("due_date"), dayText(dueDate)), updateTaskFailure);
}

// Sends the list it is given and works out no difference to the present one, so a caller adding
// one person must include those already assigned. An empty list is sent as an empty array.
QCoro::Task<Task> BoardService::updateTaskAssignees(QStringList assignees, QString taskId)
{
    return patchTask(taskId,
                     oneField(QStringLiteral("assignees"), textArray(assignees)),
                     QStringLiteral("Failed to update task assignees: "));
}

QCoro::Task<void> BoardService::deleteTask(QString taskId)
{
    return m_api.noContent(
        deleteRequest(QStringLiteral("tasks"), taskId, QStringLiteral("Failed to delete task: ")));
}

// Comments.

QCoro::Task<QList<QJsonObject>> BoardService::getComments(std::optional<QString> projectId,
                                                          std::optional<QString> taskId)
{
    // An absent id adds no item: project p1 with task t1 gives ?project=p1&task=t1, a task alone
    // gives ?task=t1, and with both absent the request names no thread.
    platform::Url::QueryItems query;
    if (projectId)
        query.append({QStringLiteral("project"), projectId});
    if (taskId)
        query.append({QStringLiteral("task"), taskId});
    return m_api.objects(
        accepting200(ApiRequest::get(resourceSegments(QStringLiteral("comments")), query),
                     QStringLiteral("Failed to fetch comments: ")));
}

QCoro::Task<QJsonObject> BoardService::addComment(QString message,
                                                  std::optional<QString> projectId,
                                                  std::optional<QString> taskId)
{
    // The body is filled step by step because an absent id must leave its key out. With both ids
    // present the order sent is project, task, message, then the Corvale id from createOnBoard.
    platform::OrderedJsonObject body;
    if (projectId)
        body.append(QStringLiteral("project"), *projectId);
    if (taskId)
        body.append(QStringLiteral("task"), *taskId);
    body.append(QStringLiteral("message"), message);
    return createOnBoard(
        QStringLiteral("comments"), body, QStringLiteral("Failed to add comment: "));
}

QCoro::Task<QJsonObject> BoardService::editComment(QString commentId, QString message)
{
    // The message is the one field sent, so the edit says nothing about the project or task the
    // comment belongs to.
    const platform::OrderedJsonObject body{{QStringLiteral("message"), message}};
    return updateOnBoard(
        QStringLiteral("comments"), commentId, body, QStringLiteral("Failed to edit comment: "));
}

// A thread cached by entityCommentsProvider still holds the comment afterwards; the caller has to
// refresh that key, as it does after adding or editing.
QCoro::Task<void> BoardService::deleteComment(QString commentId)
{
    return m_api.noContent(deleteRequest(
        QStringLiteral("comments"), commentId, QStringLiteral("Failed to delete comment: ")));
}

} // namespace pelorin::board
