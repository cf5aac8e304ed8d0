#include "board_service.h"

#include "global/services/auth_headers.h"
#include "global/services/http_client.h"
#include "global/utils/app_exception.h"
#include "platform/json/json_error.h"
#include "platform/json/json_read.h"
#include "platform/state/provider_container.h"
#include "platform/url/url.h"

#include <QJsonArray>

namespace pelorin::board {

using global::AppException;
using global::HttpReply;
using platform::Url;

namespace {

QList<QJsonObject> objectList(const QByteArray &body)
{
    QList<QJsonObject> objects;
    for (const QJsonValue &element : platform::readArray(body)) {
        if (!element.isObject())
            throw platform::JsonError(QStringLiteral("The list holds a value that is no object"));
        objects.append(element.toObject());
    }
    return objects;
}

QString boardPath(const QString &boardId, const QString &action = {})
{
    QString path =
        QStringLiteral("/board/boards/") + Url::encodeSegment(boardId) + QLatin1Char('/');
    if (!action.isEmpty())
        path += action + QLatin1Char('/');
    return path;
}

} // namespace

BoardService::BoardService(QString baseUrl, platform::ProviderContainer &container)
    : m_baseUrl(std::move(baseUrl))
    , m_container(container)
{}

QString BoardService::boardQueryPath(const QString &resource, const QString &boardId)
{
    return QStringLiteral("/board/") + resource + QStringLiteral("/?board=")
           + Url::encodeQueryValue(boardId);
}

QCoro::Task<QList<QJsonObject>> BoardService::getList(QString path, QString failurePrefix)
{
    const auto headers = co_await global::getAuthHeaders(m_container);
    auto client = m_container.read(global::httpClientProvider);
    const HttpReply reply = co_await client->get(global::apiUrl(m_baseUrl, path), headers);
    if (reply.statusCode != 200)
        throw AppException(failurePrefix + reply.text());
    co_return objectList(reply.body);
}

QCoro::Task<QList<QJsonObject>> BoardService::getCorvaleBoards(QString corvaleId)
{
    const QString path =
        QStringLiteral("/board/boards/corvale/") + Url::encodeSegment(corvaleId) + QLatin1Char('/');
    co_return co_await getList(path, QStringLiteral("Failed to fetch boards: "));
}

QCoro::Task<QJsonObject> BoardService::getSingleBoard(QString boardId)
{
    const auto headers = co_await global::getAuthHeaders(m_container);
    auto client = m_container.read(global::httpClientProvider);
    const HttpReply reply =
        co_await client->get(global::apiUrl(m_baseUrl, boardPath(boardId)), headers);
    if (reply.statusCode != 200)
        throw AppException(QStringLiteral("Failed to fetch board: ") + reply.text());
    co_return platform::readObject(reply.body);
}

QCoro::Task<QList<QJsonObject>> BoardService::getBoardMembers(QString boardId)
{
    const QString path = boardPath(boardId, QStringLiteral("members"));
    co_return co_await getList(path, QStringLiteral("Failed to fetch members: "));
}

QCoro::Task<QList<QJsonObject>> BoardService::getBoardActivities(QString boardId)
{
    const QString path = boardQueryPath(QStringLiteral("activities"), boardId);
    co_return co_await getList(path, QStringLiteral("Failed to fetch activities: "));
}

QCoro::Task<QList<QJsonObject>> BoardService::getStatusForBoard(QString boardId)
{
    const QString path = boardQueryPath(QStringLiteral("statuses"), boardId);
    co_return co_await getList(path, QStringLiteral("Failed to fetch statuses: "));
}

QCoro::Task<QList<QJsonObject>> BoardService::getLabelsForBoard(QString boardId)
{
    const QString path = boardQueryPath(QStringLiteral("labels"), boardId);
    co_return co_await getList(path, QStringLiteral("Failed to fetch labels: "));
}

QCoro::Task<QList<QJsonObject>> BoardService::getProjectsForBoard(QString boardId)
{
    const QString path = boardQueryPath(QStringLiteral("projects"), boardId);
    co_return co_await getList(path, QStringLiteral("Failed to fetch projects: "));
}

QCoro::Task<QList<QJsonObject>> BoardService::getSprintsForBoard(QString boardId)
{
    const QString path = boardQueryPath(QStringLiteral("sprints"), boardId);
    co_return co_await getList(path, QStringLiteral("Failed to fetch sprints: "));
}

QCoro::Task<QList<QJsonObject>> BoardService::getTasksForBoard(QString boardId)
{
    const QString path = boardQueryPath(QStringLiteral("tasks"), boardId);
    co_return co_await getList(path, QStringLiteral("Failed to fetch tasks: "));
}

} // namespace pelorin::board
