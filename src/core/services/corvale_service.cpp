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

void requireStatus(const HttpReply &reply, std::initializer_list<int> accepted, const QString &prefix)
{
    for (int status : accepted) {
        if (reply.statusCode == status)
            return;
    }
    throw AppException(prefix + reply.text());
}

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

QCoro::Task<QJsonArray> CorvaleService::getUserCorvales()
{
    const auto headers = co_await global::getAuthHeaders(m_container);
    auto client = m_container.read(global::httpClientProvider);
    const HttpReply reply = co_await client->get(
        global::apiUrl(m_baseUrl, QStringLiteral("/core/corvales/member/")), headers);
    if (reply.statusCode != 200)
        throw AppException(QStringLiteral("Failed to fetch user corvales"));
    co_return platform::readArray(reply.body);
}

QCoro::Task<QJsonArray> CorvaleService::getInvitedCorvales()
{
    const auto headers = co_await global::getAuthHeaders(m_container);
    auto client = m_container.read(global::httpClientProvider);
    const HttpReply reply = co_await client->get(
        global::apiUrl(m_baseUrl, QStringLiteral("/core/corvales/invited/")), headers);
    if (reply.statusCode != 200)
        throw AppException(QStringLiteral("Failed to fetch invited corvales"));
    co_return platform::readArray(reply.body);
}

QCoro::Task<QJsonObject> CorvaleService::getCorvaleById(QString id)
{
    const auto headers = co_await global::getAuthHeaders(m_container);
    auto client = m_container.read(global::httpClientProvider);
    const HttpReply reply = co_await client->get(global::apiUrl(m_baseUrl, corvalePath(id)),
                                                 headers);
    if (reply.statusCode != 200)
        throw AppException(QStringLiteral("Failed to fetch corvale data"));
    co_return platform::readObject(reply.body);
}

QCoro::Task<QJsonObject> CorvaleService::createCorvale(QString name,
                                                       bool isPublic,
                                                       QStringList invitedEmails,
                                                       std::optional<QString> logo)
{
    const auto headers = co_await global::getAuthHeaders(m_container);
    platform::OrderedJsonObject body;
    body.append(QStringLiteral("name"), name);
    body.append(QStringLiteral("invitedEmails"), textArray(invitedEmails));
    body.append(QStringLiteral("isPublic"), isPublic);
    body.append(QStringLiteral("logo"), logo ? QJsonValue(*logo) : QJsonValue());
    auto client = m_container.read(global::httpClientProvider);
    const HttpReply reply = co_await client->post(
        global::apiUrl(m_baseUrl, QStringLiteral("/core/corvales/")), headers, body.toJson());
    requireStatus(reply, {201}, QStringLiteral("Failed to create corvale: "));
    co_return platform::readObject(reply.body).value(QStringLiteral("corvale")).toObject();
}

QCoro::Task<bool> CorvaleService::updateCorvale(QString id,
                                                QString name,
                                                bool isPublic,
                                                QString logo,
                                                QStringList invitedEmails,
                                                QList<std::pair<QString, QString>> memberRoles)
{
    const auto headers = co_await global::getAuthHeaders(m_container);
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
    auto client = m_container.read(global::httpClientProvider);
    const HttpReply reply = co_await client->patch(global::apiUrl(m_baseUrl, corvalePath(id)),
                                                   body.toJson(),
                                                   headers);
    co_return reply.statusCode == 200;
}

QCoro::Task<void> CorvaleService::leaveCorvale(QString id)
{
    const auto headers = co_await global::getAuthHeaders(m_container);
    auto client = m_container.read(global::httpClientProvider);
    const HttpReply reply = co_await client->post(
        global::apiUrl(m_baseUrl, corvalePath(id, QStringLiteral("leave"))), headers, std::nullopt);
    requireStatus(reply, {200}, QStringLiteral("Failed to leave corvale: "));
}

QCoro::Task<void> CorvaleService::deleteCorvale(QString id)
{
    const auto headers = co_await global::getAuthHeaders(m_container);
    auto client = m_container.read(global::httpClientProvider);
    const HttpReply reply = co_await client->post(
        global::apiUrl(m_baseUrl, corvalePath(id, QStringLiteral("delete"))), headers, std::nullopt);
    requireStatus(reply, {200}, QStringLiteral("Failed to delete corvale: "));
}

QCoro::Task<void> CorvaleService::cancelDeleteCorvale(QString id)
{
    const auto headers = co_await global::getAuthHeaders(m_container);
    auto client = m_container.read(global::httpClientProvider);
    const HttpReply reply = co_await client->post(
        global::apiUrl(m_baseUrl, corvalePath(id, QStringLiteral("cancel-deletion"))),
        headers,
        std::nullopt);
    requireStatus(reply, {200}, QStringLiteral("Failed to cancel deletion: "));
}

QCoro::Task<void> CorvaleService::addCorvaleMember(QString userId, QString role, QString id)
{
    const auto headers = co_await global::getAuthHeaders(m_container);
    platform::OrderedJsonObject body;
    body.append(QStringLiteral("user_id"), userId);
    body.append(QStringLiteral("role"), role);
    auto client = m_container.read(global::httpClientProvider);
    const HttpReply reply = co_await client->post(
        global::apiUrl(m_baseUrl, corvalePath(id, QStringLiteral("add-member"))),
        headers,
        body.toJson());
    requireStatus(reply, {200, 201}, QStringLiteral("Failed to add member: "));
}

QCoro::Task<void> CorvaleService::removeCorvaleMember(QString memberId, QString id)
{
    const auto headers = co_await global::getAuthHeaders(m_container);
    platform::OrderedJsonObject body;
    body.append(QStringLiteral("member_id"), memberId);
    auto client = m_container.read(global::httpClientProvider);
    const HttpReply reply = co_await client->post(
        global::apiUrl(m_baseUrl, corvalePath(id, QStringLiteral("remove-member"))),
        headers,
        body.toJson());
    requireStatus(reply, {200}, QStringLiteral("Failed to remove member: "));
}

QCoro::Task<void> CorvaleService::changeCorvaleMemberRole(QString memberId, QString role, QString id)
{
    const auto headers = co_await global::getAuthHeaders(m_container);
    platform::OrderedJsonObject body;
    body.append(QStringLiteral("member_id"), memberId);
    body.append(QStringLiteral("role"), role);
    auto client = m_container.read(global::httpClientProvider);
    const HttpReply reply = co_await client->post(
        global::apiUrl(m_baseUrl, corvalePath(id, QStringLiteral("change-role"))),
        headers,
        body.toJson());
    requireStatus(reply, {200}, QStringLiteral("Failed to change role: "));
}

QCoro::Task<QJsonArray> CorvaleService::searchUsers(QString query)
{
    const auto headers = co_await global::getAuthHeaders(m_container);
    auto client = m_container.read(global::httpClientProvider);
    const HttpReply reply = co_await client->get(
        global::apiUrl(m_baseUrl,
                       QStringLiteral("/users/users?search=")
                           + platform::Url::encodeQueryValue(query)),
        headers);
    requireStatus(reply, {200}, QStringLiteral("Failed to search users: "));
    co_return platform::readArray(reply.body);
}

QCoro::Task<bool> CorvaleService::acceptInvite(QString corvaleId)
{
    const auto headers = co_await global::getAuthHeaders(m_container);
    platform::OrderedJsonObject body;
    body.append(QStringLiteral("corvaleId"), corvaleId);
    auto client = m_container.read(global::httpClientProvider);
    const HttpReply reply = co_await client->post(
        global::apiUrl(m_baseUrl, QStringLiteral("/accept_invite/")), headers, body.toJson());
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
