#pragma once

#include "tests/backend/fake_backend.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

namespace pelorin::testing {

class ChatDemo;

/// A small stateful backend on a FakeBackend: one demo account that signs in with a password
/// and gets a token, its profile and its one Corvale. Every route but the public account ones
/// wants "Authorization: Token <token>" with a token it issued. Add more modules through
/// onAuthorized(); the handlers may read and change the state below.
class DemoData : public QObject
{
    Q_OBJECT

public:
    static constexpr int demoUserId = 1;
    static constexpr int demoMembershipId = 1;
    static inline const QString defaultEmail = QStringLiteral("demo@pelorin.app");
    static inline const QString defaultPassword = QStringLiteral("Demo-Pass-2026");
    static inline const QString demoCorvaleId =
        QStringLiteral("3f1c9a52-7d4e-4b8a-9e21-6c0d5b7a8f13");

    /// Installs the demo routes on the backend at once. The backend must outlive nothing of
    /// this object: once it is gone, its routes answer 503.
    explicit DemoData(FakeBackend *backend, QObject *parent = nullptr);

    FakeBackend *backend() const { return m_backend; }

    QString email() const { return m_email; }
    QString password() const { return m_password; }
    void setCredentials(const QString &email, const QString &password);

    /// A fresh token as sign-in would hand out, for tests that start signed in.
    QString issueToken();
    /// Signs every session out: every later request with an old token gets 401.
    void revokeTokens() { m_tokens.clear(); }
    /// True when the request carries "Authorization: Token <t>" with an issued token.
    bool isAuthorized(const RecordedRequest &request) const;
    /// True for a token that sign-in handed out and that was not revoked.
    bool isIssuedToken(const QString &token) const
    {
        return !token.isEmpty() && m_tokens.contains(token);
    }
    /// The chat of the demo account.
    ChatDemo *chat() const { return m_chat; }

    /// The own profile as "/users/user-profile/me/" gives it.
    QJsonObject profile() const { return m_profile; }
    /// The user object of the sign-in reply.
    QJsonObject signInUser() const;
    /// The membership items of "/core/corvales/member/".
    QJsonArray memberships() const { return m_memberships; }
    void setMemberships(const QJsonArray &memberships) { m_memberships = memberships; }

    /// A handler that may read and change the demo state.
    using DemoHandler = std::function<Reply(DemoData &, const RecordedRequest &)>;

    /// A route that answers 401 {"detail": "Invalid token."} unless isAuthorized().
    void onAuthorized(const QString &method, const QString &pathPattern, DemoHandler handler);
    void
    onAuthorized(const QString &method, const QString &pathPattern, FakeBackend::Handler handler);
    /// A route open without a token (sign-in, password reset).
    void onPublic(const QString &method, const QString &pathPattern, DemoHandler handler);

private:
    void installAccountRoutes();
    void installCorvaleRoutes();
    Reply login(const RecordedRequest &request);
    Reply logout(const RecordedRequest &request);
    Reply changePassword(const RecordedRequest &request);
    Reply resetPasswordConfirm(const RecordedRequest &request) const;
    Reply updateProfile(const RecordedRequest &request);
    Reply corvaleById(const RecordedRequest &request) const;
    static QString tokenOf(const RecordedRequest &request);

    QPointer<FakeBackend> m_backend;
    QString m_email = defaultEmail;
    QString m_password = defaultPassword;
    QSet<QString> m_tokens;
    QJsonObject m_profile;
    QJsonArray m_memberships;
    ChatDemo *m_chat = nullptr;
};

} // namespace pelorin::testing
