#pragma once

#include "board/models/project.h"
#include "board/models/sprint.h"
#include "board/models/task.h"
#include "global/services/api_client.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace pelorin::platform {
class OrderedJsonObject;
class ProviderContainer;
} // namespace pelorin::platform

namespace pelorin::board {

/// The task boards' REST client on the shared client: a refused token signs the user out before
/// the method's own status test fails. Every call first takes the authentication headers, so a
/// missing token throws "Token not found" before anything is sent. Tasks, projects and sprints
/// come back as records, decoded once per reply; the rest stays decoded JSON. A 200 body of the
/// wrong shape throws platform::JsonError.
class BoardService
{
public:
    BoardService(QString baseUrl, platform::ProviderContainer &container);

    QString baseUrl() const { return m_api.baseUrl(); }

    /// The Corvale's boards. Throws "Failed to fetch boards: <body>".
    QCoro::Task<QList<QJsonObject>> getCorvaleBoards(QString corvaleId);
    /// One board. Throws "Failed to fetch board: <body>".
    QCoro::Task<QJsonObject> getSingleBoard(QString boardId);
    /// The board's members. Throws "Failed to fetch members: <body>".
    QCoro::Task<QList<QJsonObject>> getBoardMembers(QString boardId);
    /// The board's activity log. Throws "Failed to fetch activities: <body>".
    QCoro::Task<QList<QJsonObject>> getBoardActivities(QString boardId);
    /// Throws "Failed to fetch statuses: <body>".
    QCoro::Task<QList<QJsonObject>> getStatusForBoard(QString boardId);
    /// Throws "Failed to fetch labels: <body>".
    QCoro::Task<QList<QJsonObject>> getLabelsForBoard(QString boardId);
    /// Throws "Failed to fetch projects: <body>".
    QCoro::Task<QList<Project>> getProjectsForBoard(QString boardId);
    /// Throws "Failed to fetch sprints: <body>".
    QCoro::Task<QList<Sprint>> getSprintsForBoard(QString boardId);
    /// Throws "Failed to fetch tasks: <body>".
    QCoro::Task<QList<Task>> getTasksForBoard(QString boardId);

    // Boards and members.

    /// The new board. Throws "Corvale ID not found", or "Failed to create board: <body>".
    QCoro::Task<QJsonObject> createBoard(QString name, QString description, QStringList members);
    /// Throws "Failed to update board name: <body>".
    QCoro::Task<void> updateBoardName(QString boardId, QString name);
    /// Accepts 200 or 201. Throws "Corvale ID not found", or "Failed to add member: <body>".
    QCoro::Task<void> addBoardMember(QString boardId, QString memberId, QString role);
    /// Accepts 200 or 204. Throws "Failed to remove member: <body>".
    QCoro::Task<void> removeBoardMember(QString boardId, QString memberId);
    /// Accepts 200 or 204. Throws "Failed to change member role: <body>".
    QCoro::Task<void> changeMemberRole(QString boardId, QString memberId, QString newRole);
    /// The Corvale's users outside the board, form-encoded search. Throws "Corvale ID not
    /// found", or "Failed to load users: <body>".
    QCoro::Task<QList<QJsonObject>> getOtherMembersUsers(QString search);
    /// The selected board's users, the board read from scope when the call runs (the bare key
    /// without a selection). Throws "Failed to load users: <body>".
    QCoro::Task<QList<QJsonObject>> getBoardMembersUsers(QString search,
                                                         platform::ProviderContainer *scope);

    // Statuses and labels.

    /// Throws "Corvale ID not found", or "Failed to create status: <body>".
    QCoro::Task<QJsonObject>
    createStatus(QString boardId, QString color, QString name, QString type);
    /// Checks the Corvale without sending it. Throws "Failed to update status: <body>".
    QCoro::Task<QJsonObject> updateStatus(QString color, QString statusId, QString name);
    /// Sends the position as a JSON integer. Throws "Failed to update status position: <body>".
    QCoro::Task<void> updateStatusPosition(qint64 position, QString statusId);
    /// Throws "Failed to delete status: <body>".
    QCoro::Task<void> deleteStatus(QString statusId);
    /// Throws "Corvale ID not found", or "Failed to create label: <body>".
    QCoro::Task<QJsonObject> createLabel(QString boardId, QString color, QString name);
    /// Checks the Corvale without sending it. Throws "Failed to update label: <body>".
    QCoro::Task<QJsonObject> updateLabel(QString color, QString labelId, QString name);
    /// Throws "Failed to delete label: <body>".
    QCoro::Task<void> deleteLabel(QString labelId);

    // Projects and sprints.

    /// The date texts go unchanged. Throws "Corvale ID not found", or "Failed to create
    /// project: <body>".
    QCoro::Task<Project> createProject(QString name,
                                       QString description,
                                       QString startDate,
                                       QString endDate,
                                       QString statusId,
                                       QString color,
                                       QString boardId);
    /// Dates as "yyyy-MM-dd" of the local date. Throws "Failed to update project: <body>".
    QCoro::Task<Project> updateProject(QString color,
                                       QString description,
                                       QDateTime endDate,
                                       QString name,
                                       QString projectId,
                                       QDateTime startDate,
                                       QString statusId);
    /// Throws "Failed to delete project: <body>".
    QCoro::Task<void> deleteProject(QString projectId);
    /// Throws "Corvale ID not found", or "Failed to create sprint: <body>".
    QCoro::Task<Sprint> createSprint(QString name,
                                     QString boardId,
                                     QDateTime startDate,
                                     QDateTime endDate,
                                     QString goal,
                                     QString statusId);
    /// Throws "Failed to update sprint: <body>".
    QCoro::Task<Sprint> updateSprint(QString sprintId,
                                     QDateTime endDate,
                                     QString goal,
                                     QString name,
                                     QDateTime startDate,
                                     QString statusId);
    /// Throws "Failed to delete sprint: <body>".
    QCoro::Task<void> deleteSprint(QString sprintId);

    // Tasks. A missing project, sprint, label or priority is sent as null, as is a missing due
    // date.

    /// Throws "Corvale ID not found", or "Failed to create task: <body>".
    QCoro::Task<Task> createTask(QStringList assignees,
                                 QString boardId,
                                 QString description,
                                 std::optional<QDateTime> dueDate,
                                 std::optional<QString> labelId,
                                 std::optional<QString> priority,
                                 std::optional<QString> projectId,
                                 std::optional<QString> sprintId,
                                 QString statusId,
                                 QString title);
    /// Throws "Failed to update task: <body>".
    QCoro::Task<Task> updateTask(QStringList assignees,
                                 QString description,
                                 std::optional<QDateTime> dueDate,
                                 std::optional<QString> labelId,
                                 std::optional<QString> priority,
                                 std::optional<QString> projectId,
                                 std::optional<QString> sprintId,
                                 QString statusId,
                                 QString taskId,
                                 QString title);
    /// POST ".../move/". Throws "Failed to update task: <body>".
    QCoro::Task<Task>
    updateTaskStatusAndPosition(qint64 position, QString statusId, QString taskId);
    /// Throws "Failed to update task: <body>".
    QCoro::Task<Task> updateTaskPosition(qint64 position, QString taskId);
    /// Throws "Failed to update task: <body>".
    QCoro::Task<Task> updateTaskStatus(QString statusId, QString taskId);
    /// Throws "Failed to update task: <body>".
    QCoro::Task<Task> updateTaskLabel(QString labelId, QString taskId);
    /// Throws "Failed to update task: <body>".
    QCoro::Task<Task> updateTaskSprint(QString sprintId, QString taskId);
    /// Throws "Failed to update task: <body>".
    QCoro::Task<Task> updateTaskProject(QString projectId, QString taskId);
    /// Throws "Failed to update task: <body>".
    QCoro::Task<Task> updateTaskDueDate(QDateTime dueDate, QString taskId);
    /// Throws "Failed to update task assignees: <body>".
    QCoro::Task<Task> updateTaskAssignees(QStringList assignees, QString taskId);
    /// Throws "Failed to delete task: <body>".
    QCoro::Task<void> deleteTask(QString taskId);

    // Comments.

    /// Query "project" and "task", each only when given. Throws "Failed to fetch comments: ".
    QCoro::Task<QList<QJsonObject>> getComments(std::optional<QString> projectId,
                                                std::optional<QString> taskId);
    /// Throws "Corvale ID not found", or "Failed to add comment: <body>".
    QCoro::Task<QJsonObject>
    addComment(QString message, std::optional<QString> projectId, std::optional<QString> taskId);
    /// Throws "Failed to edit comment: <body>".
    QCoro::Task<QJsonObject> editComment(QString commentId, QString message);
    /// Throws "Failed to delete comment: <body>".
    QCoro::Task<void> deleteComment(QString commentId);

    /// The local date of dateTime as "yyyy-MM-dd", as every body sends dates.
    static QString dayText(const QDateTime &dateTime);

private:
    /// GET "/board/<resource>/?board=<id>"; the list on 200, else throws failurePrefix and body.
    QCoro::Task<QList<QJsonObject>>
    getBoardList(QString resource, QString boardId, QString failurePrefix);

    /// POST "/board/<resource>/" of body with the Corvale added last, accepting 201; throws
    /// "Corvale ID not found" first when none is stored.
    QCoro::Task<QJsonObject>
    createOnBoard(QString resource, platform::OrderedJsonObject body, QString failurePrefix);
    /// PATCH "/board/<resource>/<id>/" of body, accepting 200.
    QCoro::Task<QJsonObject> updateOnBoard(QString resource,
                                           QString id,
                                           platform::OrderedJsonObject body,
                                           QString failurePrefix);
    /// A task PATCH of one field; throws failurePrefix and the body on any status but 200.
    QCoro::Task<Task> patchTask(QString taskId, QByteArray body, QString failurePrefix);
    /// Sends request and reads the task object of a 200 reply.
    QCoro::Task<Task> taskReply(global::ApiRequest request);

    global::ApiClient m_api;
};

} // namespace pelorin::board
