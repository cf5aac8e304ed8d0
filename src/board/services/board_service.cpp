#include "board_service.h"

namespace pelorin::board {

using global::ApiRequest;
using global::Failure;

namespace {

QStringList boardSegments(const QString &boardId, const QString &action = {})
{
    QStringList segments{QStringLiteral("board"), QStringLiteral("boards"), boardId};
    if (!action.isEmpty())
        segments.append(action);
    return segments;
}

ApiRequest accepting200(ApiRequest request, const QString &failurePrefix)
{
    return std::move(request).expecting({200}, Failure::withBody(failurePrefix));
}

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

QCoro::Task<QList<QJsonObject>>
BoardService::getBoardList(QString resource, QString boardId, QString failurePrefix)
{
    ApiRequest request =
        ApiRequest::get({QStringLiteral("board"), resource}, {{QStringLiteral("board"), boardId}});
    // Ids after "?board=" keep the percent form ("%20" for a blank).
    request.queryStyle = platform::Url::QueryStyle::Percent;
    return m_api.objects(accepting200(std::move(request), failurePrefix));
}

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
    const QList<QJsonObject> objects = co_await getBoardList(
        QStringLiteral("tasks"), boardId, QStringLiteral("Failed to fetch tasks: "));
    co_return records<Task>(objects);
}

} // namespace pelorin::board
