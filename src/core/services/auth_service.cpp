/*
 * Talks to the backend's account endpoints and keeps the locally stored token and profile in step
 * with the answers. A method builds its body and an ApiRequest, sends it through m_api and turns
 * the reply into its own kind of result: login, registration, questionnaire and logout report
 * failures as an "error" entry, the reset calls as false, and the profile calls and changePassword
 * by throwing. Login and registration store the token under a caller's key, and logout and the
 * questionnaire read it back with the key they are given. The providers at the end create the
 * service and load the profile into the settings box.
 */
#include "auth_service.h"

#include "core/services/session.h"
#include "global/services/api_client.h"
#include "global/services/api_config.h"
#include "global/services/auth_headers.h"
#include "global/services/http_exception.h"
#include "global/services/platform_providers.h"
#include "global/services/secure_storage.h"
#include "global/services/settings_keys.h"
#include "global/utils/app_exception.h"
#include "global/utils/log_categories.h"
#include "platform/boxes/box.h"
#include "platform/json/json_error.h"
#include "platform/json/json_read.h"
#include "platform/json/ordered_json_object.h"
#include "platform/state/provider_container.h"
#include "platform/state/ref.h"
#include "platform/url/url.h"

namespace pelorin::core {

using global::ApiRequest;
using global::AppException;
using global::Failure;
using global::HttpHeaders;
using global::HttpReply;

namespace {

// Called from catch blocks alone, because it describes the exception being handled at that moment.
QString failureText()
{
    return global::currentExceptionText();
}

// Keeps the raw bytes next to the decoded object. Decoding can throw JsonError, which registerUser
// tells apart from other failures.
JsonReply decodedReply(const HttpReply &reply)
{
    return JsonReply{platform::readObject(reply.body), reply.body};
}

QStringList profileSegments(const QString &who)
{
    return {QStringLiteral("users"), QStringLiteral("user-profile"), who};
}

// The header list for requests set to Headers::Custom, which carry their own token instead of
// leaving it to the request. The questionnaire asks for the Accept header, logout does not.
HttpHeaders tokenHeaders(const QString &token, bool withAccept)
{
    HttpHeaders headers = global::contentHeaders();
    if (withAccept)
        headers.append({QStringLiteral("Accept"), QStringLiteral("application/json")});
    headers.append({QStringLiteral("Authorization"), QStringLiteral("Token ") + token});
    return headers;
}

} // namespace

AuthService::AuthService(QString baseUrl, platform::ProviderContainer &container)
    : m_api(std::move(baseUrl), container)
{}

QCoro::Task<JsonReply> AuthService::login(QString email, QString password, QByteArray key)
{
    try {
        platform::OrderedJsonObject body;
        body.append(QStringLiteral("email"), email);
        body.append(QStringLiteral("password"), password);
        ApiRequest request =
            ApiRequest::post({QStringLiteral("auth"), QStringLiteral("login")}, body.toJson())
                .plain()
                .contentOnly()
                .withDeadline();
        const HttpReply reply = co_await m_api.send(std::move(request));
        JsonReply result = decodedReply(reply);
        const QJsonValue token = result.object.value(QStringLiteral("key"));
        // Stored before the reply is returned, so a caller that sees the success can already rely
        // on the token. Other statuses skip this and still return the decoded reply, for instance
        // a 400 with the server's field errors.
        if (reply.statusCode == 200 && token.isString())
            global::storeToken(m_api.container(), token.toString(), key);
        co_return result;
    } catch (const global::HttpException &error) {
        // Splits failures by whether the backend was reached; a body that cannot be decoded falls
        // to the catch-all below.
        if (error.isConnectionFailure())
            co_return JsonReply::error(QStringLiteral("Network error: ") + error.message());
        co_return JsonReply::error(QStringLiteral("Unexpected error: ") + error.message());
    } catch (...) {
        co_return JsonReply::error(QStringLiteral("Unexpected error: ") + failureText());
    }
}

QCoro::Task<JsonReply> AuthService::registerUser(QString fullName,
                                                 QString email,
                                                 QString password1,
                                                 QString password2,
                                                 QString phoneNumber,
                                                 QByteArray key)
{
    try {
        platform::OrderedJsonObject body;
        // The address doubles as the user name, so the backend receives it under both keys.
        body.append(QStringLiteral("username"), email);
        body.append(QStringLiteral("email"), email);
        body.append(QStringLiteral("password1"), password1);
        body.append(QStringLiteral("password2"), password2);
        body.append(QStringLiteral("full_name"), fullName);
        body.append(QStringLiteral("phone_number"), phoneNumber);
        ApiRequest request =
            ApiRequest::post({QStringLiteral("users"), QStringLiteral("register")}, body.toJson())
                .plain()
                .contentOnly();
        request.extraHeaders.append({QStringLiteral("Accept"), QStringLiteral("application/json")});
        const HttpReply reply = co_await m_api.send(std::move(request));
        // Only a 201 may store a token. A 201 without a text "key" is still returned as it came,
        // with nothing stored.
        if (reply.statusCode == 201) {
            JsonReply result = decodedReply(reply);
            const QJsonValue token = result.object.value(QStringLiteral("key"));
            if (token.isString())
                global::storeToken(m_api.container(), token.toString(), key);
            co_return result;
        }
        // The inner try gives a refusal with an unreadable body its own message; without it the
        // outer handler would report it as "Connection failed: ".
        try {
            co_return decodedReply(reply);
        } catch (const platform::JsonError &) {
            co_return JsonReply::error(QStringLiteral("Signup failed. Could not parse error."));
        }
    } catch (...) {
        co_return JsonReply::error(QStringLiteral("Connection failed: ") + failureText());
    }
}

// Not a coroutine itself: the body is serialised before passwordPost starts and the task of
// passwordPost is handed straight to the caller.
QCoro::Task<bool> AuthService::sendResetLink(QString email)
{
    platform::OrderedJsonObject body;
    body.append(QStringLiteral("email"), email);
    return passwordPost(
        QStringList{QStringLiteral("auth"), QStringLiteral("password"), QStringLiteral("reset")},
        body.toJson());
}

QCoro::Task<bool>
AuthService::resetPassword(QString newPassword1, QString newPassword2, QString token, QString uid)
{
    platform::OrderedJsonObject body;
    body.append(QStringLiteral("uid"), uid);
    body.append(QStringLiteral("token"), token);
    body.append(QStringLiteral("new_password1"), newPassword1);
    body.append(QStringLiteral("new_password2"), newPassword2);
    return passwordPost(QStringList{QStringLiteral("auth"),
                                    QStringLiteral("password"),
                                    QStringLiteral("reset"),
                                    QStringLiteral("confirm")},
                        body.toJson());
}

// Segments and body are taken by value so that they live in the coroutine's frame rather than in
// the caller, which has returned by the time the reply arrives.
QCoro::Task<bool> AuthService::passwordPost(QStringList segments, QByteArray body)
{
    try {
        ApiRequest request =
            ApiRequest::post(std::move(segments), std::move(body)).plain().contentOnly();
        const HttpReply reply = co_await m_api.send(std::move(request));
        co_return reply.statusCode == 200;
    } catch (...) {
        // A failed connection and a refusal look the same to the caller, which learns only that
        // the request did not succeed.
        co_return false;
    }
}

QCoro::Task<JsonReply> AuthService::submitQuestionnaire(QByteArray answersJson, QByteArray key)
{
    try {
        // Without a stored token nothing is sent, since the request could not name the user.
        const std::optional<QString> token = global::getToken(m_api.container(), key);
        if (!token)
            co_return JsonReply::error(QStringLiteral("Token not found"));
        ApiRequest request =
            ApiRequest::post({QStringLiteral("core"), QStringLiteral("questionaire")}, answersJson)
                .plain();
        // Set together with extraHeaders: the list from tokenHeaders supplies the content headers
        // and the token that this request needs.
        request.headers = ApiRequest::Headers::Custom;
        request.extraHeaders = tokenHeaders(*token, true);
        const HttpReply reply = co_await m_api.send(std::move(request));
        const JsonReply result = decodedReply(reply);
        if (reply.statusCode == 200 || reply.statusCode == 201)
            co_return result;
        // Only the server's "error" entry travels on; it may be absent.
        // An absent "error" stays a present key (null), so a refusal never reads as success.
        QJsonValue value = result.object.value(QStringLiteral("error"));
        // QJsonObject drops a key whose value is undefined, so the value is turned into null
        // first. A 400 with {"detail": "x"} thus becomes {"error": null}, while {"error": "y"}
        // keeps its "y".
        if (value.isUndefined())
            value = QJsonValue(QJsonValue::Null);
        platform::OrderedJsonObject error;
        error.append(QStringLiteral("error"), value);
        co_return JsonReply{QJsonObject{{QStringLiteral("error"), value}}, error.toJson()};
    } catch (...) {
        co_return JsonReply::error(QStringLiteral("Connection failed: ") + failureText());
    }
}

QCoro::Task<QJsonObject> AuthService::getProfile()
{
    return m_api.object(
        ApiRequest::get(profileSegments(QStringLiteral("me")))
            .plain()
            .expecting({200}, Failure::withBody(QStringLiteral("Failed to load profile: "))));
}

QCoro::Task<QJsonObject> AuthService::getUserProfile(QString userId)
{
    return m_api.object(
        ApiRequest::get(profileSegments(userId))
            .plain()
            .expecting({200}, Failure::withBody(QStringLiteral("Failed to load user profile: "))));
}

QCoro::Task<QJsonObject> AuthService::updateProfile(ProfileUpdate update)
{
    // Collected as text pairs so that the form and the JSON body can share them. A full name "Ann"
    // with doNotDisturb false gives full_name "Ann" and do_not_disturb "false"; the flag is the
    // word, not a JSON boolean, in both forms. A field that was not given leaves no entry, whereas
    // a given empty text is sent as empty.
    QList<std::pair<QString, QString>> fields;
    if (update.fullName)
        fields.append({QStringLiteral("full_name"), *update.fullName});
    if (update.phoneNumber)
        fields.append({QStringLiteral("phone_number"), *update.phoneNumber});
    if (update.location)
        fields.append({QStringLiteral("location"), *update.location});
    if (update.availabilityStatus)
        fields.append({QStringLiteral("availabilitystatus"), *update.availabilityStatus});
    if (update.doNotDisturb) {
        fields.append({QStringLiteral("do_not_disturb"),
                       *update.doNotDisturb ? QStringLiteral("true") : QStringLiteral("false")});
    }

    ApiRequest request =
        ApiRequest::patch(profileSegments(QStringLiteral("me")), {})
            .plain()
            .expecting({200}, Failure::withBody(QStringLiteral("Failed to update profile: ")));
    // The picture's bytes cannot go into the JSON body, so its presence alone decides the format.
    // The text fields then become parts of the form, ahead of the picture.
    if (update.profilePicture) {
        QList<global::MultipartPart> parts;
        for (const auto &[name, value] : std::as_const(fields))
            parts.append({name, value.toUtf8(), {}, {}});
        // The file name and type are fixed and do not depend on the bytes that were passed in.
        parts.append({QStringLiteral("profile_picture"),
                      *update.profilePicture,
                      QStringLiteral("profile.jpg"),
                      "image/jpeg"});
        request.parts = std::move(parts);
    } else {
        platform::OrderedJsonObject body;
        for (const auto &[name, value] : std::as_const(fields))
            body.append(name, value);
        // An update with no field set still goes out, with an object that has no entries.
        request.body = body.toJson();
    }
    return m_api.object(std::move(request));
}

QCoro::Task<void>
AuthService::changePassword(QString oldPassword, QString newPassword1, QString newPassword2)
{
    platform::OrderedJsonObject body;
    body.append(QStringLiteral("old_password"), oldPassword);
    body.append(QStringLiteral("new_password1"), newPassword1);
    body.append(QStringLiteral("new_password2"), newPassword2);
    ApiRequest request =
        ApiRequest::post(
            {QStringLiteral("auth"), QStringLiteral("password"), QStringLiteral("change")},
            body.toJson())
            .plain();
    // Sent without expecting(), because the 400 body has to be read here to choose the message.
    const HttpReply reply = co_await m_api.send(std::move(request));
    if (reply.statusCode == 200)
        co_return;
    if (reply.statusCode == 400) {
        // The old password is checked first: a reply that names both fields is reported as an
        // incorrect current password.
        const QJsonObject errors = platform::readObject(reply.body);
        if (errors.contains(QStringLiteral("old_password")))
            throw AppException(QStringLiteral("Current password is incorrect"));
        if (errors.contains(QStringLiteral("new_password2")))
            throw AppException(QStringLiteral("Passwords do not match"));
        throw AppException(QStringLiteral("Password change failed: ") + reply.text());
    }
    throw AppException(QStringLiteral("Failed to change password: ") + reply.text());
}

// Ends the local session unless the backend gives a readable refusal. The request goes first,
// while the token is still stored, and the session ends after the answer.
QCoro::Task<QJsonObject> AuthService::logout(QByteArray key)
{
    QString failure;
    try {
        const std::optional<QString> token = global::getToken(m_api.container(), key);
        if (!token) {
            endSession();
            co_return QJsonObject{{QStringLiteral("error"), QStringLiteral("No token found")}};
        }
        ApiRequest request =
            ApiRequest::post({QStringLiteral("auth"), QStringLiteral("logout")}).plain();
        request.headers = ApiRequest::Headers::Custom;
        request.extraHeaders = tokenHeaders(*token, false);
        const HttpReply reply = co_await m_api.send(std::move(request));
        // A 401 counts as signed out, because the backend no longer accepts this token and keeping
        // the session would gain nothing.
        if (reply.statusCode == 200 || reply.statusCode == 401) {
            endSession();
            co_return QJsonObject{{QStringLiteral("message"), QStringLiteral("Logged out")}};
        }
        // Any other status keeps the session, so the user can try again. The server's own "error"
        // is passed on; a missing or null one becomes "Logout failed", which keeps the result
        // recognisable as a failure.
        const QJsonValue error = platform::readObject(reply.body).value(QStringLiteral("error"));
        co_return QJsonObject{{QStringLiteral("error"),
                               error.isUndefined() || error.isNull()
                                   ? QJsonValue(QStringLiteral("Logout failed"))
                                   : error}};
    } catch (...) {
        // Reached on a failed connection, on a refusal whose body cannot be decoded and when
        // endSession itself throws. The paths through the try have returned, so the code below
        // runs for these cases alone.
        failure = failureText();
    }
    qCWarning(global::lcAuth).noquote() << "Logout exception:" << failure;
    // A second guard, because endSession may fail here too and logout must still return its error
    // object.
    try {
        endSession();
    } catch (...) {
        qCWarning(global::lcAuth) << "Forced sign-out failed";
    }
    co_return QJsonObject{{QStringLiteral("error"), QStringLiteral("Logout failed: ") + failure}};
}

void AuthService::endSession()
{
    m_api.container().read(sessionProvider)->end(Session::EndRoad::SignOut);
}

namespace {

// Loads the profile of the stored user id and mirrors it into the settings box, with the stored
// copy as the fallback. The Ref is taken by value, so it stays usable after the wait for the
// reply.
QCoro::Task<QJsonObject> loadUserProfile(platform::Ref ref)
{
    platform::ProviderContainer &container = ref.container();
    platform::Box &settings = global::settingsBox(container);
    const QJsonValue userId = settings.value(global::SettingsKeys::userId);
    // No stored id means there is nobody to ask for; the result is an empty object and no request
    // is made.
    if (!userId.isString())
        co_return QJsonObject();
    try {
        auto service = ref.read(authServiceProvider);
        const QJsonObject profile = co_await service->getUserProfile(userId.toString());
        // The wait may have outlasted this load. A load that is no longer current returns its
        // profile but writes nothing, so it cannot overwrite newer settings.
        if (!ref.isCurrent())
            co_return profile;
        settings.put(global::SettingsKeys::userData, profile);
        const QJsonValue fullName = profile.value(QStringLiteral("full_name"));
        const QJsonValue email = profile.value(QStringLiteral("email"));
        // The display name falls back from full name to email. A null full_name with a text email
        // stores the email; if neither is text, the entry is removed so that an earlier name does
        // not linger. An empty full name is still text and is stored.
        if (fullName.isString())
            settings.put(global::SettingsKeys::userName, fullName);
        else if (email.isString())
            settings.put(global::SettingsKeys::userName, email);
        else
            settings.remove(global::SettingsKeys::userName);
        const QJsonValue picture = profile.value(QStringLiteral("profile_picture"));
        if (picture.isString())
            settings.put(global::SettingsKeys::userAvatar, picture);
        co_return profile;
    } catch (const platform::ProviderDisposedError &) {
        // Passed on ahead of the catch-all, so that disposal is not mistaken for a failed load and
        // answered from settings.
        throw;
    } catch (...) {
        // With no stored copy, or one that is not an object, toObject yields an empty object.
        co_return settings.value(global::SettingsKeys::userData).toObject();
    }
}

} // namespace

const platform::Provider<std::shared_ptr<AuthService>> authServiceProvider{
    QStringLiteral("authService"), [](platform::Ref &ref) {
        // The pointer is dereferenced next, so envProvider must hold a file by the time the
        // service is first read. The address is fixed when the service is created.
        const platform::EnvFile *env = ref.read(global::envProvider);
        return std::make_shared<AuthService>(global::ApiConfig::baseUrl(*env), ref.container());
    }};

const platform::StateProvider<bool> authStateProvider{
    QStringLiteral("authState"), [](platform::Ref &ref) {
        // Tells only that a token is stored; the backend is not asked whether it still accepts it.
        return global::storedToken(ref.container()).has_value();
    }};

const platform::FutureProvider<QJsonObject> userProfileProvider{
    QStringLiteral("userProfile"), &loadUserProfile, platform::AutoDispose};

} // namespace pelorin::core
