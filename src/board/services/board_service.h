#pragma once

#include "board/models/project.h"
#include "board/models/sprint.h"
#include "board/models/task.h"
#include "global/services/api_client.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace pelorin::platform {
class ProviderContainer;
}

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

private:
    /// GET "/board/<resource>/?board=<id>"; the list on 200, else throws failurePrefix and body.
    QCoro::Task<QList<QJsonObject>>
    getBoardList(QString resource, QString boardId, QString failurePrefix);

    global::ApiClient m_api;
};

} // namespace pelorin::board
