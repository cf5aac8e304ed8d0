#include "corvale_service.h"

#include "global/services/api_config.h"
#include "global/services/auth_headers.h"
#include "global/services/http_client.h"
#include "global/services/platform_providers.h"
#include "global/services/secure_storage.h"
#include "global/utils/app_exception.h"
#include "platform/json/json_read.h"
#include "platform/json/ordered_json_array.h"
#include "platform/json/ordered_json_object.h"
#include "platform/state/provider_container.h"
#include "platform/state/ref.h"
#include "platform/url/url.h"

namespace pelorin::core {

using global::AppException;
using global::HttpReply;

namespace {

platform::OrderedJsonArray textArray(const QStringList &texts)
{
    platform::OrderedJsonArray array;
    for (const QString &text : texts)
        array.append(text);
    return array;
}

} // namespace

CorvaleService::CorvaleService(QString baseUrl, platform::ProviderContainer &container)
    : m_baseUrl(std::move(baseUrl))
    , m_container(container)
{}

QString CorvaleService::corvalePath(const QString &id, const QString &action) const
{
    QString path = QStringLiteral("/core/corvales/") + platform::Url::encodeSegment(id)
                   + QLatin1Char('/');
    if (!action.isEmpty())
        path += action + QLatin1Char('/');
    return path;
}

QCoro::Task<HttpReply> CorvaleService::send(QByteArray method,
                                            QString path,
                                            std::optional<QByteArray> body)
{
    const auto headers = co_await global::getAuthHeaders(m_container);
    auto client = m_container.read(global::httpClientProvider);
    const QUrl url = global::apiUrl(m_baseUrl, path);
    HttpReply reply;
    if (method == "GET")
        reply = co_await client->get(url, headers);
    else if (method == "PATCH")
        reply = co_await client->patch(url, body.value_or(QByteArray()), headers);
    else
        reply = co_await client->post(url, headers, body);
    co_return reply;
}

QCoro::Task<QJsonArray> CorvaleService::getUserCorvales()
{
    const HttpReply reply = co_await send("GET", QStringLiteral("/core/corvales/member/"), {});
    if (reply.statusCode != 200)
        throw AppException(QStringLiteral("Failed to fetch user corvales"));
    co_return platform::readArray(reply.body);
}

QCoro::Task<QJsonArray> CorvaleService::getInvitedCorvales()
{
    const HttpReply reply = co_await send("GET", QStringLiteral("/core/corvales/invited/"), {});
    if (reply.statusCode != 200)
        throw AppException(QStringLiteral("Failed to fetch invited corvales"));
    co_return platform::readArray(reply.body);
}

QCoro::Task<QJsonObject> CorvaleService::getCorvaleById(QString id)
{
    const HttpReply reply = co_await send("GET", corvalePath(id), {});
    if (reply.statusCode != 200)
        throw AppException(QStringLiteral("Failed to fetch corvale data"));
    co_return platform::readObject(reply.body);
}

QCoro::Task<QJsonObject> CorvaleService::createCorvale(QString name,
                                                       bool isPublic,
                                                       QStringList invitedEmails,
                                                       std::optional<QString> logo)
{
    platform::OrderedJsonObject body;
    body.append(QStringLiteral("name"), name);
    body.append(QStringLiteral("invitedEmails"), textArray(invitedEmails));
    body.append(QStringLiteral("isPublic"), isPublic);
    body.append(QStringLiteral("logo"), logo ? QJsonValue(*logo) : QJsonValue());
    const HttpReply reply = co_await send("POST", QStringLiteral("/core/corvales/"), body.toJson());
    if (reply.statusCode != 201)
        throw AppException(QStringLiteral("Failed to create corvale: ") + reply.text());
    co_return platform::readObject(reply.body).value(QStringLiteral("corvale")).toObject();
}

QCoro::Task<bool> CorvaleService::updateCorvale(QString id,
                                                QString name,
                                                bool isPublic,
                                                QString logo,
                                                QStringList invitedEmails,
                                                QList<std::pair<QString, QString>> memberRoles)
{
    platform::OrderedJsonObject roles;
    for (const auto &[membershipId, role] : std::as_const(memberRoles))
        roles.append(membershipId, role);
    platform::OrderedJsonObject body;
    body.append(QStringLiteral("name"), name);
    body.append(QStringLiteral("isPublic"), isPublic);
    body.append(QStringLiteral("invitedEmails"), textArray(invitedEmails));
    body.append(QStringLiteral("memberRoles"), roles);
    // An existing picture address is never sent back.
    if (!logo.isEmpty() && !logo.startsWith(QLatin1String("http")))
        body.append(QStringLiteral("logo"), logo);
    const HttpReply reply = co_await send("PATCH", corvalePath(id), body.toJson());
    co_return reply.statusCode == 200;
}

QCoro::Task<void> CorvaleService::postAction(QString id,
                                             QString action,
                                             std::optional<QByteArray> body,
                                             QList<int> accepted,
                                             QString failurePrefix)
{
    const HttpReply reply = co_await send("POST", corvalePath(id, action), std::move(body));
    if (!accepted.contains(reply.statusCode))
        throw AppException(failurePrefix + reply.text());
}

QCoro::Task<void> CorvaleService::leaveCorvale(QString id)
{
    return postAction(id, QStringLiteral("leave"), {}, {200}, QStringLiteral("Failed to leave corvale: "));
}

QCoro::Task<void> CorvaleService::deleteCorvale(QString id)
{
    return postAction(id, QStringLiteral("delete"), {}, {200}, QStringLiteral("Failed to delete corvale: "));
}

QCoro::Task<void> CorvaleService::cancelDeleteCorvale(QString id)
{
    return postAction(id,
                      QStringLiteral("cancel-deletion"),
                      {},
                      {200},
                      QStringLiteral("Failed to cancel deletion: "));
}

QCoro::Task<void> CorvaleService::addCorvaleMember(QString userId, QString role, QString id)
{
    const platform::OrderedJsonObject body{{QStringLiteral("user_id"), userId},
                                           {QStringLiteral("role"), role}};
    return postAction(id,
                      QStringLiteral("add-member"),
                      body.toJson(),
                      {200, 201},
                      QStringLiteral("Failed to add member: "));
}

QCoro::Task<void> CorvaleService::removeCorvaleMember(QString memberId, QString id)
{
    const platform::OrderedJsonObject body{{QStringLiteral("member_id"), memberId}};
    return postAction(id,
                      QStringLiteral("remove-member"),
                      body.toJson(),
                      {200},
                      QStringLiteral("Failed to remove member: "));
}

QCoro::Task<void> CorvaleService::changeCorvaleMemberRole(QString memberId, QString role, QString id)
{
    const platform::OrderedJsonObject body{{QStringLiteral("member_id"), memberId},
                                           {QStringLiteral("role"), role}};
    return postAction(id,
                      QStringLiteral("change-role"),
                      body.toJson(),
                      {200},
                      QStringLiteral("Failed to change role: "));
}

QCoro::Task<QJsonArray> CorvaleService::searchUsers(QString query)
{
    const QString path = QStringLiteral("/users/users?search=") + platform::Url::encodeQueryValue(query);
    const HttpReply reply = co_await send("GET", path, {});
    if (reply.statusCode != 200)
        throw AppException(QStringLiteral("Failed to search users: ") + reply.text());
    co_return platform::readArray(reply.body);
}

QCoro::Task<bool> CorvaleService::acceptInvite(QString corvaleId)
{
    const platform::OrderedJsonObject body{{QStringLiteral("corvaleId"), corvaleId}};
    const HttpReply reply = co_await send("POST", QStringLiteral("/accept_invite/"), body.toJson());
    co_return reply.statusCode == 200;
}

namespace {

QCoro::Task<QJsonArray> loadUserCorvales(platform::Ref ref)
{
    co_await ref.readFuture(global::encryptionKeyProvider);
    auto service = ref.read(corvaleServiceProvider);
    QJsonArray corvales = co_await service->getUserCorvales();
    co_return corvales;
}

} // namespace

const platform::Provider<std::shared_ptr<CorvaleService>> corvaleServiceProvider{
    QStringLiteral("corvaleService"), [](platform::Ref &ref) {
        const platform::EnvFile *env = ref.read(global::envProvider);
        return std::make_shared<CorvaleService>(global::ApiConfig::baseUrl(*env), ref.container());
    }};

const platform::StateProvider<QString> currentWorkspaceProvider{
    QStringLiteral("currentWorkspace"),
    [](platform::Ref &ref) { return global::currentWorkspaceId(ref.container()); }};

const platform::FutureProvider<QJsonArray> userCorvalesProvider{QStringLiteral("userCorvales"),
                                                                &loadUserCorvales};

} // namespace pelorin::core
