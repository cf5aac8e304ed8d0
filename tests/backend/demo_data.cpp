#include "tests/backend/demo_data.h"

#include <QRandomGenerator>

namespace pelorin::testing {

namespace {

Reply invalidToken()
{
    return Reply::detail(401, QStringLiteral("Invalid token."));
}

Reply fieldError(const QString &field, const QString &message)
{
    return Reply::json(400, QJsonObject{{field, QJsonArray{message}}});
}

} // namespace

DemoData::DemoData(FakeBackend *backend, QObject *parent)
    : QObject(parent)
    , m_backend(backend)
{
    m_profile = QJsonObject{
        {QStringLiteral("id"), demoUserId},
        {QStringLiteral("email"), m_email},
        {QStringLiteral("full_name"), QStringLiteral("Demo User")},
        {QStringLiteral("phone_number"), QString()},
        {QStringLiteral("location"), QString()},
        {QStringLiteral("availabilitystatus"), QStringLiteral("Available")},
        {QStringLiteral("do_not_disturb"), false},
        {QStringLiteral("profile_picture"), QJsonValue::Null},
    };
    const QJsonObject corvale{
        {QStringLiteral("id"), demoCorvaleId},
        {QStringLiteral("name"), QStringLiteral("Demo Corvale")},
        {QStringLiteral("logo"), QJsonValue::Null},
        {QStringLiteral("is_deleted"), false},
        {QStringLiteral("deleted_at"), QJsonValue::Null},
        {QStringLiteral("deleted_by_email"), QJsonValue::Null},
        {QStringLiteral("members"),
         QJsonArray{QJsonObject{
             {QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), demoUserId}}},
             {QStringLiteral("role"), QStringLiteral("owner")},
         }}},
    };
    m_memberships = QJsonArray{QJsonObject{
        {QStringLiteral("id"), demoMembershipId},
        {QStringLiteral("role"), QStringLiteral("owner")},
        {QStringLiteral("corvale"), corvale},
    }};

    installAccountRoutes();
    installCorvaleRoutes();
}

void DemoData::setCredentials(const QString &email, const QString &password)
{
    m_email = email;
    m_password = password;
    m_profile.insert(QStringLiteral("email"), email);
}

QString DemoData::issueToken()
{
    QByteArray bytes(20, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    const QString token = QString::fromLatin1(bytes.toHex());
    m_tokens.insert(token);
    return token;
}

QString DemoData::tokenOf(const RecordedRequest &request)
{
    const QByteArray header = request.header("Authorization");
    if (!header.startsWith("Token "))
        return {};
    return QString::fromLatin1(header.mid(6));
}

bool DemoData::isAuthorized(const RecordedRequest &request) const
{
    const QString token = tokenOf(request);
    return !token.isEmpty() && m_tokens.contains(token);
}

QJsonObject DemoData::signInUser() const
{
    return QJsonObject{
        {QStringLiteral("id"), m_profile.value(QStringLiteral("id"))},
        {QStringLiteral("email"), m_profile.value(QStringLiteral("email"))},
        {QStringLiteral("full_name"), m_profile.value(QStringLiteral("full_name"))},
        {QStringLiteral("profile_picture"), m_profile.value(QStringLiteral("profile_picture"))},
    };
}

void DemoData::onPublic(const QString &method, const QString &pathPattern, DemoHandler handler)
{
    if (!m_backend)
        return;
    // The backend may outlive this object; its routes then answer 503.
    m_backend->on(method,
                  pathPattern,
                  [self = QPointer<DemoData>(this),
                   handler = std::move(handler)](const RecordedRequest &request) {
                      if (!self)
                          return Reply::detail(503, QStringLiteral("Service unavailable."));
                      return handler(*self, request);
                  });
}

void DemoData::onAuthorized(const QString &method, const QString &pathPattern, DemoHandler handler)
{
    onPublic(method,
             pathPattern,
             [handler = std::move(handler)](DemoData &demo, const RecordedRequest &request) {
                 return demo.isAuthorized(request) ? handler(demo, request) : invalidToken();
             });
}

void DemoData::onAuthorized(const QString &method,
                            const QString &pathPattern,
                            FakeBackend::Handler handler)
{
    onAuthorized(
        method,
        pathPattern,
        DemoHandler([handler = std::move(handler)](DemoData &, const RecordedRequest &request) {
            return handler(request);
        }));
}

void DemoData::installAccountRoutes()
{
    onPublic(QStringLiteral("POST"), QStringLiteral("/auth/login/"), &DemoData::login);
    onPublic(QStringLiteral("POST"),
             QStringLiteral("/users/register/"),
             [](DemoData &demo, const RecordedRequest &request) {
                 const QJsonObject body = request.json().toObject();
                 const QString email = body.value(QStringLiteral("email")).toString();
                 const QString password = body.value(QStringLiteral("password1")).toString();
                 if (!email.contains(QLatin1Char('@'))) {
                     return fieldError(QStringLiteral("email"),
                                       QStringLiteral("Enter a valid email address."));
                 }
                 if (email.compare(demo.m_email, Qt::CaseInsensitive) == 0) {
                     return fieldError(
                         QStringLiteral("email"),
                         QStringLiteral("A user is already registered with this e-mail address."));
                 }
                 if (password.isEmpty()
                     || password != body.value(QStringLiteral("password2")).toString()) {
                     return fieldError(QStringLiteral("password2"),
                                       QStringLiteral("The two password fields didn't match."));
                 }
                 // The demo keeps one account: a new registration takes its place.
                 demo.setCredentials(email, password);
                 demo.m_profile.insert(QStringLiteral("full_name"),
                                       body.value(QStringLiteral("full_name")).toString());
                 demo.m_profile.insert(QStringLiteral("phone_number"),
                                       body.value(QStringLiteral("phone_number")).toString());
                 return Reply::json(201, QJsonObject{{QStringLiteral("key"), demo.issueToken()}});
             });
    onPublic(QStringLiteral("POST"),
             QStringLiteral("/auth/password/reset/"),
             [](DemoData &, const RecordedRequest &) {
                 return Reply::detail(200, QStringLiteral("Password reset e-mail has been sent."));
             });
    onPublic(QStringLiteral("POST"),
             QStringLiteral("/auth/password/reset/confirm/"),
             &DemoData::resetPasswordConfirm);
    onAuthorized(QStringLiteral("POST"), QStringLiteral("/auth/logout/"), &DemoData::logout);
    onAuthorized(QStringLiteral("POST"),
                 QStringLiteral("/auth/password/change/"),
                 &DemoData::changePassword);

    onAuthorized(
        QStringLiteral("GET"),
        QStringLiteral("/users/user-profile/me/"),
        [](DemoData &demo, const RecordedRequest &) { return Reply::json(200, demo.m_profile); });
    onAuthorized(QStringLiteral("PATCH"),
                 QStringLiteral("/users/user-profile/me/"),
                 &DemoData::updateProfile);
    onAuthorized(QStringLiteral("GET"),
                 QStringLiteral("/users/user-profile/:id/"),
                 [](DemoData &demo, const RecordedRequest &request) {
                     if (request.pathParam(QStringLiteral("id")) != QString::number(demoUserId))
                         return Reply::detail(404, QStringLiteral("Not found."));
                     return Reply::json(200, demo.m_profile);
                 });
    onAuthorized(QStringLiteral("POST"),
                 QStringLiteral("/core/questionaire/"),
                 [](DemoData &, const RecordedRequest &request) {
                     const QJsonValue answers = request.json();
                     return Reply::json(201, answers.isObject() ? answers : QJsonObject{});
                 });
}

void DemoData::installCorvaleRoutes()
{
    onAuthorized(QStringLiteral("GET"),
                 QStringLiteral("/core/corvales/member/"),
                 [](DemoData &demo, const RecordedRequest &) {
                     return Reply::json(200, demo.m_memberships);
                 });
    onAuthorized(
        QStringLiteral("GET"),
        QStringLiteral("/core/corvales/invited/"),
        [](DemoData &, const RecordedRequest &) { return Reply::json(200, QJsonArray{}); });
    onAuthorized(
        QStringLiteral("GET"), QStringLiteral("/core/corvales/:id/"), &DemoData::corvaleById);
}

Reply DemoData::login(const RecordedRequest &request)
{
    const QJsonObject body = request.json().toObject();
    if (body.value(QStringLiteral("email")).toString() != m_email
        || body.value(QStringLiteral("password")).toString() != m_password) {
        return fieldError(QStringLiteral("non_field_errors"),
                          QStringLiteral("Unable to log in with provided credentials."));
    }
    return Reply::json(200,
                       QJsonObject{
                           {QStringLiteral("key"), issueToken()},
                           {QStringLiteral("user"), signInUser()},
                       });
}

Reply DemoData::logout(const RecordedRequest &request)
{
    m_tokens.remove(tokenOf(request));
    return Reply::detail(200, QStringLiteral("Successfully logged out."));
}

Reply DemoData::changePassword(const RecordedRequest &request)
{
    const QJsonObject body = request.json().toObject();
    if (body.value(QStringLiteral("old_password")).toString() != m_password) {
        return fieldError(QStringLiteral("old_password"),
                          QStringLiteral("Your old password was entered incorrectly."));
    }
    const QString newPassword = body.value(QStringLiteral("new_password1")).toString();
    if (newPassword.isEmpty()
        || newPassword != body.value(QStringLiteral("new_password2")).toString()) {
        return fieldError(QStringLiteral("new_password2"),
                          QStringLiteral("The two password fields didn't match."));
    }
    m_password = newPassword;
    return Reply::detail(200, QStringLiteral("New password has been saved."));
}

Reply DemoData::resetPasswordConfirm(const RecordedRequest &request) const
{
    const QJsonObject body = request.json().toObject();
    const QString newPassword = body.value(QStringLiteral("new_password1")).toString();
    if (newPassword.isEmpty()
        || newPassword != body.value(QStringLiteral("new_password2")).toString()) {
        return fieldError(QStringLiteral("new_password2"),
                          QStringLiteral("The two password fields didn't match."));
    }
    return Reply::detail(200, QStringLiteral("Password has been reset with the new password."));
}

Reply DemoData::updateProfile(const RecordedRequest &request)
{
    // A multipart body (a new picture) is accepted and leaves the fields as they are.
    const QJsonObject body = request.json().toObject();
    static const QStringList textFields{QStringLiteral("full_name"),
                                        QStringLiteral("phone_number"),
                                        QStringLiteral("location"),
                                        QStringLiteral("availabilitystatus")};
    for (const QString &field : textFields) {
        if (body.contains(field))
            m_profile.insert(field, body.value(field).toString());
    }
    if (body.contains(QStringLiteral("do_not_disturb"))) {
        const QJsonValue value = body.value(QStringLiteral("do_not_disturb"));
        m_profile.insert(QStringLiteral("do_not_disturb"),
                         value.isBool() ? value.toBool()
                                        : value.toString() == QLatin1String("true"));
    }
    return Reply::json(200, m_profile);
}

Reply DemoData::corvaleById(const RecordedRequest &request) const
{
    const QString id = request.pathParam(QStringLiteral("id"));
    for (const QJsonValue &membership : m_memberships) {
        QJsonObject corvale = membership.toObject().value(QStringLiteral("corvale")).toObject();
        if (corvale.value(QStringLiteral("id")).toString() == id) {
            corvale.insert(QStringLiteral("privacy"), QStringLiteral("private"));
            return Reply::json(200, corvale);
        }
    }
    return Reply::detail(404, QStringLiteral("Not found."));
}

} // namespace pelorin::testing
