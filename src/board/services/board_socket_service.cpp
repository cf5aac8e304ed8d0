/*
 * Keeps the tasks of a board current through a web socket feed. A message is only a trigger: its
 * content is not applied to the tasks, which are reloaded through their providers instead. create
 * checks the token and the address, connects a FeedSocket to a new service and opens it; each text
 * received then goes to handleMessage, and a reconnect reloads the tasks too. A change of the
 * stored token closes the channel, while closeFeedsOnTokenChange invalidates boardSocketProvider
 * for the whole scope.
 */
#include "board_socket_service.h"

#include "board/services/board_providers.h"
#include "board/services/task_filter_providers.h"
#include "global/services/api_config.h"
#include "global/services/feed_socket.h"
#include "global/services/platform_providers.h"
#include "global/services/secure_storage.h"
#include "global/services/settings_keys.h"
#include "global/utils/app_exception.h"
#include "global/utils/sleep_while_alive.h"
#include "platform/boxes/box.h"
#include "platform/state/provider_container.h"
#include "platform/url/url.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

namespace pelorin::board {

namespace {

Q_LOGGING_CATEGORY(lcBoardFeed, "pelorin.board")

const char *const resetObjectName = "boardFeedReset";

bool isTokenChange(const QString &key)
{
    // An empty key is the whole box cleared (sign-out).
    return key.isEmpty() || key == global::SettingsKeys::token;
}

QCoro::Task<std::optional<QUrl>>
nextAddress(platform::ProviderContainer *scope, QString base, QString boardId)
{
    const std::optional<QString> token = global::storedToken(*scope);
    if (!token)
        co_return std::nullopt;
    co_return BoardSocketService::feedAddress(base, boardId, *token);
}

} // namespace

QUrl BoardSocketService::feedAddress(const QString &webSocketBase,
                                     const QString &boardId,
                                     const QString &token)
{
    return platform::Url::toUrl(platform::Url::join(
        webSocketBase, {QStringLiteral("board"), boardId}, {{QStringLiteral("token"), token}}));
}

BoardSocketService::BoardSocketService(QString boardId, platform::ProviderContainer &scope)
    : m_boardId(std::move(boardId))
    , m_scope(scope)
{}

BoardSocketService::~BoardSocketService()
{
    if (m_channel)
        m_channel->close();
}

void BoardSocketService::closeFeedsOnTokenChange(platform::ProviderContainer &scope)
{
    platform::Box *auth = global::authBoxIfOpen(scope);
    // The named child marks a scope that is already connected, so repeated calls add no second
    // handler. With the box closed no marker is left, and a later call can still connect.
    if (!auth || scope.findChild<QObject *>(QLatin1String(resetObjectName)))
        return;
    auto *reset = new QObject(&scope);
    reset->setObjectName(QLatin1String(resetObjectName));
    // As a child of the scope and context of the connection, reset ends the handler together with
    // the scope it captures by reference.
    QObject::connect(auth, &platform::Box::changed, reset, [&scope](const QString &key) {
        if (isTokenChange(key))
            scope.invalidate(boardSocketProvider);
    });
}

QCoro::Task<std::shared_ptr<BoardSocketService>>
BoardSocketService::create(QString boardId, QByteArray key, platform::ProviderContainer *scope)
{
    if (!global::getToken(*scope, key))
        throw global::AppException(QStringLiteral("Token not found"));
    const platform::EnvFile *env = scope->read(global::envProvider);
    const QString base = global::ApiConfig::webSocketBaseUrl(*env);
    // The token travels in the query of the feed address, so an https service must not be paired
    // with a plain socket. "https:" with "ws:" throws; "wss:" passes, since it does not start with
    // "ws:".
    if (global::ApiConfig::baseUrl(*env).startsWith(QLatin1String("https:"), Qt::CaseInsensitive)
        && base.startsWith(QLatin1String("ws:"), Qt::CaseInsensitive)) {
        throw global::AppException(
            QStringLiteral("Refusing an unencrypted board feed while the service is secure"));
    }
    auto service = std::shared_ptr<BoardSocketService>(new BoardSocketService(boardId, *scope));
    // Each connection reads the token anew; without one the feed stops.
    auto factory = [scope, base, boardId] {
        // nextAddress takes its arguments by value, so its coroutine frame holds its own base and
        // boardId and does not depend on this lambda's captures.
        return nextAddress(scope, base, boardId);
    };
    service->m_channel =
        new global::FeedSocket(QStringLiteral("board ") + boardId, factory, service.get());
    // The handlers capture a raw pointer: a shared_ptr held by them would keep the service alive
    // through its own connections.
    BoardSocketService *self = service.get();
    connect(service->m_channel,
            &global::FeedSocket::textReceived,
            self,
            [self](const QString &text) { self->handleMessage(text); });
    // Changes made while the feed was down brought no message, hence the full reload.
    connect(service->m_channel, &global::FeedSocket::reconnected, self, [self] {
        qCInfo(lcBoardFeed) << "Board feed back; reloading the tasks";
        QCoro::Task<QList<Task>> reload = self->m_scope.refresh(getAllTasksProvider);
        Q_UNUSED(reload);
    });
    connect(service->m_channel, &global::FeedSocket::dropped, self, [] {
        qCInfo(lcBoardFeed) << "Board feed closed";
    });
    if (platform::Box *auth = global::authBoxIfOpen(*scope)) {
        connect(auth, &platform::Box::changed, self, [self](const QString &changed) {
            if (isTokenChange(changed))
                self->m_channel->close();
        });
    }
    // Opened last, once every handler is connected.
    service->m_channel->open();
    co_return service;
}

// Takes text by value because the coroutine outlives the signal's reference.
QCoro::Task<> BoardSocketService::handleMessage(QString text)
{
    try {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
        // Also true for valid JSON such as [1], where the logged error text reports no error.
        if (!document.isObject()) {
            qCInfo(lcBoardFeed) << "Board feed message is no JSON object:" << error.errorString();
            co_return;
        }
        const QJsonValue model = document.object().value(QStringLiteral("model"));
        qCInfo(lcBoardFeed) << "Board feed message for model" << model.toString();
        if (model.toString() != u"task")
            co_return;
        qCInfo(lcBoardFeed) << "Board feed reloads the tasks";
        // Not awaited, so taskMessageHandled does not wait for the reloaded tasks.
        QCoro::Task<QList<Task>> reload = m_scope.refresh(getAllTasksProvider);
        Q_UNUSED(reload);
        emit taskMessageHandled();
        // The service may be destroyed during the pause, so m_scope is touched again only if it is
        // still alive.
        const bool alive = co_await global::sleepWhileAlive(this, std::chrono::milliseconds(100));
        if (!alive)
            co_return;
        m_scope.refresh(filteredTasksProvider);
    } catch (...) {
        qCWarning(lcBoardFeed) << "Board feed message dropped:" << global::currentExceptionText();
    }
}

} // namespace pelorin::board
