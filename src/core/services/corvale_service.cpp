/*
 * Reads and changes corvales, their members and their invitations through the backend, and keeps
 * track of which one is current. List and detail calls return decoded JSON and throw on an
 * unexpected status; updateCorvale and acceptInvite return whether the status was 200. Member
 * changes, leaving and deletion share postAction, which differs per call in action, body, accepted
 * statuses and failure text. The encryption key has to be ready before requests are made, so
 * loadUserCorvales and readyCorvaleService wait for it before they read the service. The current
 * id lives both in the settings box and in a provider, and makeCorvaleCurrent changes the two
 * together.
 */
#include "corvale_service.h"

#include "global/services/api_client.h"
#include "global/services/api_config.h"
#include "global/services/auth_headers.h"
#include "global/services/http_client.h"
#include "global/services/platform_providers.h"
#include "global/services/secure_storage.h"
#include "global/services/settings_keys.h"
#include "global/utils/app_exception.h"
#include "platform/boxes/box.h"
#include "platform/json/json_read.h"
#include "platform/json/ordered_json_array.h"
#include "platform/json/ordered_json_object.h"
#include "platform/state/provider_container.h"
#include "platform/state/ref.h"
#include "platform/url/url.h"

namespace pelorin::core {

using global::ApiRequest;
using global::Failure;
using global::HttpReply;

namespace {

// Keeps the order of the texts; an empty list gives an empty array, so the key it is stored under
// is still sent.
platform::OrderedJsonArray textArray(const QStringList &texts)
{
    platform::OrderedJsonArray array;
    for (const QString &text : texts)
        array.append(text);
    return array;
}

} // namespace

CorvaleService::CorvaleService(QString baseUrl, platform::ProviderContainer &container)
    : m_api(std::move(baseUrl), container)
{}

// Path of one corvale or of an action on it: id "42" with "leave" gives core, corvales, 42, leave,
// and an empty action stops after the id.
QStringList CorvaleService::corvaleSegments(const QString &id, const QString &action)
{
    QStringList segments{QStringLiteral("core"), QStringLiteral("corvales"), id};
    if (!action.isEmpty())
        segments.append(action);
    return segments;
}

QCoro::Task<QJsonArray> CorvaleService::getUserCorvales()
{
    // "member" stands where corvaleSegments puts an id, which selects a list instead of a single
    // corvale.
    return m_api.array(
        ApiRequest::get(
            {QStringLiteral("core"), QStringLiteral("corvales"), QStringLiteral("member")})
            .expecting({200}, Failure::fixed(QStringLiteral("Failed to fetch user corvales"))));
}

QCoro::Task<QJsonArray> CorvaleService::getInvitedCorvales()
{
    return m_api.array(
        ApiRequest::get(
            {QStringLiteral("core"), QStringLiteral("corvales"), QStringLiteral("invited")})
            .expecting({200}, Failure::fixed(QStringLiteral("Failed to fetch invited corvales"))));
}

QCoro::Task<QJsonObject> CorvaleService::getCorvaleById(QString id)
{
    return m_api.object(
        ApiRequest::get(corvaleSegments(id))
            .expecting({200}, Failure::fixed(QStringLiteral("Failed to fetch corvale data"))));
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
    // The key is sent on creation even without a logo, then as null, since a default QJsonValue is
    // null.
    body.append(QStringLiteral("logo"), logo ? QJsonValue(*logo) : QJsonValue());
    ApiRequest request =
        ApiRequest::post({QStringLiteral("core"), QStringLiteral("corvales")}, body.toJson())
            .expecting({201}, Failure::withBody(QStringLiteral("Failed to create corvale: ")));
    const QJsonObject reply = co_await m_api.object(std::move(request));
    // The new corvale is nested in the reply; if the "corvale" entry is missing or not an object,
    // the caller gets an empty object rather than an exception.
    co_return reply.value(QStringLiteral("corvale")).toObject();
}

QCoro::Task<bool> CorvaleService::updateCorvale(QString id,
                                                QString name,
                                                bool isPublic,
                                                QString logo,
                                                QStringList invitedEmails,
                                                QList<std::pair<QString, QString>> memberRoles)
{
    // Turns the pairs into one object keyed by membership id, so the pair ("7", "admin") is sent
    // as {"7": "admin"}. An empty list sends an empty object.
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
    // Logo is the one optional key: an empty text or one that starts with "http" leaves it out,
    // and other text is sent as given.
    ApiRequest request = ApiRequest::patch(corvaleSegments(id), body.toJson());
    const HttpReply reply = co_await m_api.send(std::move(request));
    // A refusal gives false, but nothing is caught here, so a failed connection reaches the caller
    // as an exception.
    co_return reply.statusCode == 200;
}

// Common road of the calls that need no reply content. A status outside accepted becomes an
// exception whose text is failurePrefix followed by the reply body. The body is optional: the {}
// passed by leave and the deletion calls means no body, not an empty JSON object.
QCoro::Task<void> CorvaleService::postAction(QString id,
                                             QString action,
                                             std::optional<QByteArray> body,
                                             QList<int> accepted,
                                             QString failurePrefix)
{
    return m_api.noContent(
        ApiRequest::post(corvaleSegments(id, action), std::move(body))
            .expecting(std::move(accepted), Failure::withBody(std::move(failurePrefix))));
}

QCoro::Task<void> CorvaleService::leaveCorvale(QString id)
{
    return postAction(
        id, QStringLiteral("leave"), {}, {200}, QStringLiteral("Failed to leave corvale: "));
}

QCoro::Task<void> CorvaleService::deleteCorvale(QString id)
{
    return postAction(
        id, QStringLiteral("delete"), {}, {200}, QStringLiteral("Failed to delete corvale: "));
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
    // The body is serialised here, before the function returns its task, so the local object need
    // not outlive the call. Unlike the other actions, this one also accepts a 201.
    return postAction(id,
                      QStringLiteral("add-member"),
                      body.toJson(),
                      {200, 201},
                      QStringLiteral("Failed to add member: "));
}

QCoro::Task<void> CorvaleService::removeCorvaleMember(QString memberId, QString id)
{
    // Removal and role changes identify the person by "member_id", while adding uses "user_id";
    // the two keys are not interchangeable.
    const platform::OrderedJsonObject body{{QStringLiteral("member_id"), memberId}};
    return postAction(id,
                      QStringLiteral("remove-member"),
                      body.toJson(),
                      {200},
                      QStringLiteral("Failed to remove member: "));
}

QCoro::Task<void>
CorvaleService::changeCorvaleMemberRole(QString memberId, QString role, QString id)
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
    ApiRequest request = ApiRequest::get({QStringLiteral("users"), QStringLiteral("users")},
                                         {{QStringLiteral("search"), query}});
    // Path end and query style are set on the named request first, because expecting() is then
    // called on it as an rvalue and it must not be used afterwards.
    request.pathEnd = platform::Url::PathEnd::NoSlash;
    request.queryStyle = platform::Url::QueryStyle::Percent;
    return m_api.array(std::move(request).expecting(
        {200}, Failure::withBody(QStringLiteral("Failed to search users: "))));
}

QCoro::Task<bool> CorvaleService::acceptInvite(QString corvaleId)
{
    const platform::OrderedJsonObject body{{QStringLiteral("corvaleId"), corvaleId}};
    // The invitation endpoint lies outside core/corvales, so the id travels in the body and
    // corvaleSegments is not used.
    ApiRequest request = ApiRequest::post({QStringLiteral("accept_invite")}, body.toJson());
    const HttpReply reply = co_await m_api.send(std::move(request));
    co_return reply.statusCode == 200;
}

namespace {

QCoro::Task<QJsonArray> loadUserCorvales(platform::Ref ref)
{
    // Awaited for its order, not its value: the request is not made before the key is available.
    // If waiting for the key throws, the service is never asked.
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

// Gives callers outside a provider the same order as loadUserCorvales. The container is used again
// after the wait, so it must outlive the returned task.
QCoro::Task<std::shared_ptr<CorvaleService>>
readyCorvaleService(platform::ProviderContainer *container)
{
    co_await container->future(global::encryptionKeyProvider);
    co_return container->read(corvaleServiceProvider);
}

const platform::StateProvider<QString> currentWorkspaceProvider{
    QStringLiteral("currentWorkspace"), [](platform::Ref &ref) {
        // Starts from the id kept in settings, so the last choice is restored when the provider is
        // first read.
        return global::currentWorkspaceId(ref.container());
    }};

// Settings are written before the provider is set, so code that reacts to the provider already
// finds the new id stored. An empty id means none is current and removes the entry instead of
// storing an empty text.
void makeCorvaleCurrent(platform::ProviderContainer &container, const QString &id)
{
    platform::Box &settings = global::settingsBox(container);
    if (id.isEmpty())
        settings.remove(global::SettingsKeys::currentWorkspaceId);
    else
        settings.put(global::SettingsKeys::currentWorkspaceId, id);
    container.set(currentWorkspaceProvider, id);
}

// Declared without AutoDispose, unlike userProfileProvider.
const platform::FutureProvider<QJsonArray> userCorvalesProvider{QStringLiteral("userCorvales"),
                                                                &loadUserCorvales};

} // namespace pelorin::core
