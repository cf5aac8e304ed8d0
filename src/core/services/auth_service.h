#pragma once

#include "core/services/json_reply.h"
#include "global/services/api_client.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider.h"
#include "platform/state/state_provider.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>

#include <memory>
#include <optional>

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::core {

/// Fields of a profile update; only the given ones are sent.
struct ProfileUpdate
{
    std::optional<QString> fullName;
    std::optional<QString> phoneNumber;
    std::optional<QString> location;
    std::optional<QString> availabilityStatus;
    std::optional<bool> doNotDisturb;
    /// Picture bytes; when given the update goes as a multipart form.
    std::optional<QByteArray> profilePicture;
};

/// The backend's account endpoints, all on the plain road (no refused-token interceptor).
class AuthService
{
public:
    AuthService(QString baseUrl, platform::ProviderContainer &container);

    QString baseUrl() const { return m_api.baseUrl(); }

    /// The decoded reply whatever its status; a 200 with a "key" stores it as the token first.
    /// Never throws: failures come back as {"error": ...}.
    QCoro::Task<JsonReply> login(QString email, QString password, QByteArray key);

    /// 201 stores the reply's text "key" and returns the reply; another status returns the
    /// reply object or {"error": "Signup failed. Could not parse error."}. Never throws.
    QCoro::Task<JsonReply> registerUser(QString fullName,
                                        QString email,
                                        QString password1,
                                        QString password2,
                                        QString phoneNumber,
                                        QByteArray key);

    /// Whether the reset link was sent (200). Never throws.
    QCoro::Task<bool> sendResetLink(QString email);

    /// Whether the new password was set (200). Never throws.
    QCoro::Task<bool>
    resetPassword(QString newPassword1, QString newPassword2, QString token, QString uid);

    /// 200/201: the reply; else {"error": the reply's "error"}. Never throws.
    QCoro::Task<JsonReply> submitQuestionnaire(QByteArray answersJson, QByteArray key);

    /// The own profile. Throws "Failed to load profile: <body>".
    QCoro::Task<QJsonObject> getProfile();

    /// Another user's profile. Throws "Failed to load user profile: <body>".
    QCoro::Task<QJsonObject> getUserProfile(QString userId);

    /// Updated profile. Throws "Failed to update profile: <body>".
    QCoro::Task<QJsonObject> updateProfile(ProfileUpdate update);

    /// Throws "Current password is incorrect", "Passwords do not match",
    /// "Password change failed: <body>" or "Failed to change password: <body>".
    QCoro::Task<void>
    changePassword(QString oldPassword, QString newPassword1, QString newPassword2);

    /// {"message": "Logged out"} or {"error": ...}; ends the session when signed out, without
    /// a token or on a failure, keeps it when the backend refused with an error. Never throws.
    QCoro::Task<QJsonObject> logout(QByteArray key);

private:
    /// Posts body on the plain client with the JSON content type alone; true on a 200, false on
    /// any other answer or none.
    QCoro::Task<bool> passwordPost(QStringList segments, QByteArray body);
    void endSession();

    global::ApiClient m_api;
};

/// The one account service.
extern const platform::Provider<std::shared_ptr<AuthService>> authServiceProvider;
/// Whether a user is signed in; routing does not use it.
extern const platform::StateProvider<bool> authStateProvider;
/// The own profile, copied into the settings box; the stored copy when it cannot be loaded.
extern const platform::FutureProvider<QJsonObject> userProfileProvider;

} // namespace pelorin::core
