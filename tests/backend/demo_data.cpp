/*
 * Plays the server side of account, profile and Corvale calls for tests, keeping its state in
 * memory as the JSON that the replies carry. The constructor fills in one account with one Corvale
 * and then registers the routes, each of which goes through onPublic(); onAuthorized() adds the
 * token check in front of it. Handlers read the request body as a JSON object, check it, change
 * the profile, password, token set or membership list, and answer with a Reply. Because these are
 * shared by the handlers, a change made by one request shows in the next. The helpers above the
 * class turn the short member entries that are stored into the full ones that clients read.
 */
#include "tests/backend/demo_data.h"

#include "tests/backend/board_demo.h"
#include "tests/backend/chat_demo_routes.h"
#include "tests/backend/meeting_demo_routes.h"
#include "tests/backend/notification_demo_routes.h"

#include <QDateTime>
#include <QJsonObject>
#include <QRandomGenerator>

#include <algorithm>
#include <functional>

namespace pelorin::testing {

namespace {

// The one answer for a missing, malformed, unknown or revoked token, so a client can't tell these
// cases apart.
Reply invalidToken()
{
    return Reply::detail(401, QStringLiteral("Invalid token."));
}

// The message is wrapped in a list under the field's name, so a bad address gives {"email":
// ["Enter a valid email address."]}. Errors that belong to no single input use the key
// "non_field_errors" in the same shape.
Reply fieldError(const QString &field, const QString &message)
{
    return Reply::json(400, QJsonObject{{field, QJsonArray{message}}});
}

// People the demo's user search finds; the demo user is the first.
QJsonArray demoDirectory(const QJsonObject &profile)
{
    // Builds an entry with the same keys as the demo user's own entry below, so code that reads
    // the directory need not treat the two kinds differently.
    auto person = [](int id, const char *name, const char *email) {
        return QJsonObject{{QStringLiteral("id"), id},
                           {QStringLiteral("full_name"), QString::fromLatin1(name)},
                           {QStringLiteral("email"), QString::fromLatin1(email)},
                           {QStringLiteral("profile_picture"), QJsonValue::Null},
                           {QStringLiteral("availability_status"), QStringLiteral("available")}};
    };
    // The list is built anew on each call from the profile passed in, so a changed name or email
    // shows up in searches and member lists at once. The ids 2 to 4 are fixed and must stay
    // distinct from demoUserId, or directoryUser() would stop at the first match.
    return QJsonArray{
        QJsonObject{{QStringLiteral("id"), profile.value(QStringLiteral("id"))},
                    {QStringLiteral("full_name"), profile.value(QStringLiteral("full_name"))},
                    {QStringLiteral("email"), profile.value(QStringLiteral("email"))},
                    {QStringLiteral("profile_picture"), QJsonValue::Null},
                    {QStringLiteral("availability_status"), QStringLiteral("available")}},
        person(2, "Ines Marlow", "ines@pelorin.app"),
        person(3, "Tomas Reyes", "tomas@pelorin.app"),
        person(4, "Aiko Brandt", "aiko@pelorin.app"),
    };
}

// Looks a person up by id. An id that is not in the directory still gives an object, holding just
// that id as text, so callers have something to store and never need a null check.
QJsonObject directoryUser(const QJsonArray &directory, const QString &id)
{
    for (const QJsonValue &value : directory) {
        const QJsonObject user = value.toObject();
        // Going through a variant makes the number 2 and the text "2" compare equal;
        // QJsonValue::toString() alone would give an empty string for a number.
        if (user.value(QStringLiteral("id")).toVariant().toString() == id)
            return user;
    }
    return QJsonObject{{QStringLiteral("id"), id}};
}

// Returns the position in the array, not the membership's own "id", because callers use it with
// at(), replace() and removeAt(). The result is -1 when no membership holds that Corvale, and must
// be checked before use.
int membershipIndex(const QJsonArray &memberships, const QString &corvaleId)
{
    for (int index = 0; index < memberships.size(); ++index) {
        const QJsonObject corvale =
            memberships.at(index).toObject().value(QStringLiteral("corvale")).toObject();
        if (corvale.value(QStringLiteral("id")).toString() == corvaleId)
            return index;
    }
    return -1;
}

// Membership ids and full user objects, so the manage dialog can name and address each member.
QJsonArray completeMembers(const QJsonArray &members, const QJsonArray &directory)
{
    QJsonArray result;
    // The id for the next member that has none. Two members without ids get 1 and 2; after a
    // member with id 5, next is max(1, 5) + 1 = 6, so a following member without an id gets 6.
    int next = 1;
    for (const QJsonValue &value : members) {
        QJsonObject member = value.toObject();
        // An id that is already there is kept, since clients send it back as "member_id" and it
        // has to keep meaning the same member.
        if (!member.contains(QStringLiteral("id")))
            member.insert(QStringLiteral("id"), next);
        next = std::max(next, member.value(QStringLiteral("id")).toInt()) + 1;
        const QString userId = member.value(QStringLiteral("user"))
                                   .toObject()
                                   .value(QStringLiteral("id"))
                                   .toVariant()
                                   .toString();
        // Replaces the whole user object, so only the id of the stored one matters. Running this
        // again on completed members looks the same people up and picks up a profile change made
        // in between.
        member.insert(QStringLiteral("user"), directoryUser(directory, userId));
        result.append(member);
    }
    return result;
}

// Registers the routes that change Corvales, plus the user search and the invite reply. They use
// only the public interface of DemoData, so changes go through memberships() and setMemberships().
void installCorvaleChangeRoutes(DemoData &demo)
{
    using Handler = DemoData::DemoHandler;
    // Changes one Corvale of the demo user in place; 404 for another.
    auto withCorvale =
        [](std::function<Reply(DemoData &, QJsonObject &, const RecordedRequest &)> change) {
            // Wraps a change into a full handler: find the Corvale, complete its members, run the
            // change, write the result back. The change gets a reference to a local copy, which
            // becomes part of the state only through the write-back below.
            return Handler([change](DemoData &data, const RecordedRequest &request) {
                QJsonArray memberships = data.memberships();
                const int index =
                    membershipIndex(memberships, request.pathParam(QStringLiteral("id")));
                // Returning here keeps -1 away from at() and replace(), and leaves the state
                // untouched.
                if (index < 0)
                    return Reply::detail(404, QStringLiteral("Not found."));
                QJsonObject membership = memberships.at(index).toObject();
                QJsonObject corvale = membership.value(QStringLiteral("corvale")).toObject();
                // Completing comes before the change because the starting member is stored without
                // an id, and change-role and remove-member find members by id. The completed list
                // is stored along with the change.
                corvale.insert(QStringLiteral("members"),
                               completeMembers(corvale.value(QStringLiteral("members")).toArray(),
                                               demoDirectory(data.profile())));
                // The change must edit only the Corvale it is given. If it called setMemberships()
                // itself, the write-back below would overwrite that with the list read before the
                // change.
                const Reply reply = change(data, corvale, request);
                // Qt's JSON containers are values, so each level has to be put back into its
                // parent: Corvale into membership, membership into list, list into the demo state.
                // This also happens when the change answers with an error, so a change that fails
                // should leave the Corvale as it was.
                membership.insert(QStringLiteral("corvale"), corvale);
                memberships.replace(index, membership);
                data.setMemberships(memberships);
                return reply;
            });
        };
    auto ok = [] {
        return Reply::json(200, QJsonObject{{QStringLiteral("status"), QStringLiteral("ok")}});
    };

    // Creating does not use withCorvale, as there is no Corvale to look up yet. The new one is
    // added with the demo user as its owner.
    demo.onAuthorized(
        QStringLiteral("POST"),
        QStringLiteral("/core/corvales/"),
        Handler([](DemoData &data, const RecordedRequest &request) {
            const QJsonObject body = request.json().toObject();
            QJsonArray memberships = data.memberships();
            // The number is the count of memberships plus one, so with only the starting Corvale
            // present the new one becomes "demo-corvale-2".
            const QString id =
                QStringLiteral("demo-corvale-") + QString::number(memberships.size() + 1);
            // The owner is stored with a bare user id; completeMembers() adds the name and email
            // when the Corvale is next read by id or changed. A body without "isPublic" gives a
            // private Corvale, since toBool() is false for a missing value.
            const QJsonObject corvale{
                {QStringLiteral("id"), id},
                {QStringLiteral("name"), body.value(QStringLiteral("name"))},
                {QStringLiteral("logo"), QJsonValue::Null},
                {QStringLiteral("privacy"),
                 body.value(QStringLiteral("isPublic")).toBool() ? QStringLiteral("public")
                                                                 : QStringLiteral("private")},
                {QStringLiteral("is_deleted"), false},
                {QStringLiteral("deleted_at"), QJsonValue::Null},
                {QStringLiteral("deleted_by_email"), QJsonValue::Null},
                {QStringLiteral("members"),
                 QJsonArray{QJsonObject{{QStringLiteral("id"), 1},
                                        {QStringLiteral("user"),
                                         QJsonObject{{QStringLiteral("id"), DemoData::demoUserId}}},
                                        {QStringLiteral("role"), QStringLiteral("owner")}}}},
            };
            // The size is read before the append takes effect, so the second membership gets id 2.
            memberships.append(QJsonObject{{QStringLiteral("id"), memberships.size() + 1},
                                           {QStringLiteral("role"), QStringLiteral("owner")},
                                           {QStringLiteral("corvale"), corvale}});
            data.setMemberships(memberships);
            // The new Corvale is nested under "corvale" here, while the PATCH route below answers
            // with the Corvale itself.
            return Reply::json(201, QJsonObject{{QStringLiteral("corvale"), corvale}});
        }));
    demo.onAuthorized(
        QStringLiteral("PATCH"),
        QStringLiteral("/core/corvales/:id/"),
        withCorvale([](DemoData &, QJsonObject &corvale, const RecordedRequest &request) {
            const QJsonObject body = request.json().toObject();
            corvale.insert(QStringLiteral("name"), body.value(QStringLiteral("name")));
            // Privacy is set on each PATCH, whether or not "isPublic" was sent; leaving it out
            // makes the Corvale private. Clients therefore send the current setting along with a
            // new name.
            corvale.insert(QStringLiteral("privacy"),
                           body.value(QStringLiteral("isPublic")).toBool()
                               ? QStringLiteral("public")
                               : QStringLiteral("private"));
            // The logo changes only when the key is present, so a plain rename keeps it. An
            // explicit null counts as present and clears it.
            if (body.contains(QStringLiteral("logo")))
                corvale.insert(QStringLiteral("logo"), body.value(QStringLiteral("logo")));
            return Reply::json(200, corvale);
        }));
    // Leaving drops the whole membership, so it can't use withCorvale, which would put the entry
    // back after the change.
    demo.onAuthorized(QStringLiteral("POST"),
                      QStringLiteral("/core/corvales/:id/leave/"),
                      Handler([](DemoData &data, const RecordedRequest &request) {
                          QJsonArray memberships = data.memberships();
                          const int index =
                              membershipIndex(memberships, request.pathParam(QStringLiteral("id")));
                          if (index < 0)
                              return Reply::detail(404, QStringLiteral("Not found."));
                          memberships.removeAt(index);
                          data.setMemberships(memberships);
                          return Reply::json(200, QJsonObject{});
                      }));
    demo.onAuthorized(
        QStringLiteral("POST"),
        QStringLiteral("/core/corvales/:id/delete/"),
        withCorvale([ok](DemoData &data, QJsonObject &corvale, const RecordedRequest &) {
            // Deletion only marks the Corvale. The membership stays in the list, which is what
            // lets cancel-deletion find it by id later.
            corvale.insert(QStringLiteral("is_deleted"), true);
            corvale.insert(QStringLiteral("deleted_at"),
                           QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
            corvale.insert(QStringLiteral("deleted_by_email"), data.email());
            return ok();
        }));
    demo.onAuthorized(QStringLiteral("POST"),
                      QStringLiteral("/core/corvales/:id/cancel-deletion/"),
                      withCorvale([ok](DemoData &, QJsonObject &corvale, const RecordedRequest &) {
                          // Puts all three deletion fields back to the values a new Corvale starts
                          // with, so no trace of the earlier mark is left for a client to show.
                          corvale.insert(QStringLiteral("is_deleted"), false);
                          corvale.insert(QStringLiteral("deleted_at"), QJsonValue::Null);
                          corvale.insert(QStringLiteral("deleted_by_email"), QJsonValue::Null);
                          return ok();
                      }));
    demo.onAuthorized(
        QStringLiteral("POST"),
        QStringLiteral("/core/corvales/:id/add-member/"),
        withCorvale([](DemoData &data, QJsonObject &corvale, const RecordedRequest &request) {
            const QJsonObject body = request.json().toObject();
            QJsonArray members = corvale.value(QStringLiteral("members")).toArray();
            // One more than the highest id in use: members 1 and 4 give 5, and an empty list gives
            // 1. Counting the entries instead could repeat an id after a removal.
            int next = 1;
            for (const QJsonValue &value : members)
                next = std::max(next, value.toObject().value(QStringLiteral("id")).toInt() + 1);
            // Accepts the id as a number or as text, since directoryUser() compares ids as text.
            const QString userId = body.value(QStringLiteral("user_id")).toVariant().toString();
            members.append(QJsonObject{
                {QStringLiteral("id"), next},
                {QStringLiteral("user"), directoryUser(demoDirectory(data.profile()), userId)},
                {QStringLiteral("role"), body.value(QStringLiteral("role"))}});
            // The array taken out above is a copy, so the append has no effect on the Corvale
            // until it is inserted again.
            corvale.insert(QStringLiteral("members"), members);
            return Reply::json(201, QJsonObject{});
        }));
    // Makes the change for two routes that differ only in what happens to the member once found:
    // true removes it, false gives it the role from the body.
    auto editMember = [](bool remove) {
        return [remove](DemoData &, QJsonObject &corvale, const RecordedRequest &request) {
            const QJsonObject body = request.json().toObject();
            // This is the id of the member entry within the Corvale, not the id of the user behind
            // it; the two can differ.
            const QString memberId = body.value(QStringLiteral("member_id")).toVariant().toString();
            QJsonArray members = corvale.value(QStringLiteral("members")).toArray();
            for (int index = 0; index < members.size(); ++index) {
                QJsonObject member = members.at(index).toObject();
                if (member.value(QStringLiteral("id")).toVariant().toString() != memberId)
                    continue;
                // Removing inside the loop is fine because the function returns right after this
                // branch, so the shifted indexes are not used again.
                if (remove) {
                    members.removeAt(index);
                } else {
                    member.insert(QStringLiteral("role"), body.value(QStringLiteral("role")));
                    members.replace(index, member);
                }
                corvale.insert(QStringLiteral("members"), members);
                return Reply::json(200, QJsonObject{});
            }
            // Reached only when no member matched, and then the Corvale has not been changed.
            return Reply::detail(404, QStringLiteral("No such member."));
        };
    };
    demo.onAuthorized(QStringLiteral("POST"),
                      QStringLiteral("/core/corvales/:id/change-role/"),
                      withCorvale(editMember(false)));
    demo.onAuthorized(QStringLiteral("POST"),
                      QStringLiteral("/core/corvales/:id/remove-member/"),
                      withCorvale(editMember(true)));
    demo.onAuthorized(QStringLiteral("GET"),
                      QStringLiteral("/users/users"),
                      Handler([](DemoData &data, const RecordedRequest &request) {
                          // An empty search text lists the whole directory, because contains() is
                          // true for an empty string. Otherwise a part of the name or email is
                          // enough, in upper or lower case: "MARLOW" finds Ines Marlow.
                          const QString search = request.queryValue(QStringLiteral("search"));
                          QJsonArray found;
                          for (const QJsonValue &value : demoDirectory(data.profile())) {
                              const QJsonObject user = value.toObject();
                              if (user.value(QStringLiteral("full_name"))
                                      .toString()
                                      .contains(search, Qt::CaseInsensitive)
                                  || user.value(QStringLiteral("email"))
                                         .toString()
                                         .contains(search, Qt::CaseInsensitive))
                                  found.append(user);
                          }
                          return Reply::json(200, found);
                      }));
    // Accepts whatever is sent and changes nothing, so the membership list is the same afterwards.
    demo.onAuthorized(QStringLiteral("POST"),
                      QStringLiteral("/accept_invite/"),
                      Handler([](DemoData &, const RecordedRequest &) {
                          return Reply::json(200, QJsonObject{});
                      }));
}

} // namespace

// The email and password already hold their defaults from the header when the body runs, so the
// profile can copy the email. The state is filled before the routes are installed, and a handler
// therefore finds it complete from the first request on.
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
    // This Corvale has no "privacy" key and its member has no id. Both are filled in on the way
    // out by corvaleById(), and the member id is also stored by the first change made through
    // withCorvale.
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
    installNotificationDemoRoutes(*this);
    installMeetingDemoRoutes(*this);
    new BoardDemo(*this);
    // chat() returns null until this line has run, so the install calls above can't rely on it.
    m_chat = new ChatDemo(*this);
}

// The address lives in two places: sign-in compares with m_email, while replies take it from the
// profile. Changing both here keeps them equal. Tokens issued earlier stay valid.
void DemoData::setCredentials(const QString &email, const QString &password)
{
    m_email = email;
    m_password = password;
    m_profile.insert(QStringLiteral("email"), email);
}

// Draws 20 bytes from the system's random source and writes them as 40 hex digits. Each token is
// added to the set, so several sessions can be signed in side by side.
QString DemoData::issueToken()
{
    QByteArray bytes(20, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    const QString token = QString::fromLatin1(bytes.toHex());
    m_tokens.insert(token);
    return token;
}

// Takes the text after the "Token " prefix, which is six characters long with its space: "Token
// ab12" gives "ab12". The prefix is case-sensitive, and a missing header or another scheme gives
// an empty string.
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
    // An empty token is refused before the lookup, so a request without a usable header can't pass
    // whatever the set contains.
    return !token.isEmpty() && m_tokens.contains(token);
}

// A short form of the profile with four of its fields. They are read at call time, so a sign-in
// after a profile change shows the new values.
QJsonObject DemoData::signInUser() const
{
    return QJsonObject{
        {QStringLiteral("id"), m_profile.value(QStringLiteral("id"))},
        {QStringLiteral("email"), m_profile.value(QStringLiteral("email"))},
        {QStringLiteral("full_name"), m_profile.value(QStringLiteral("full_name"))},
        {QStringLiteral("profile_picture"), m_profile.value(QStringLiteral("profile_picture"))},
    };
}

// The common way in for routes registered on this class. The handler gets the DemoData as an
// argument on each call, so it needs no pointer of its own that could outlive the object.
void DemoData::onPublic(const QString &method, const QString &pathPattern, DemoHandler handler)
{
    // The QPointer turns null when the backend is deleted, and is null if none was given.
    // Registering is then skipped silently.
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

// Puts the token check inside the handler and hands it to onPublic(). The check runs on each
// request rather than at registration, so logout and revokeTokens() take effect on routes that are
// already installed. Once the DemoData is gone, the answer is 503, not 401.
void DemoData::onAuthorized(const QString &method, const QString &pathPattern, DemoHandler handler)
{
    onPublic(method,
             pathPattern,
             [handler = std::move(handler)](DemoData &demo, const RecordedRequest &request) {
                 return demo.isAuthorized(request) ? handler(demo, request) : invalidToken();
             });
}

// For handlers that don't need the demo state. Wrapping in a DemoHandler selects the other
// overload, which does the token check, so both kinds of route are guarded by the same code.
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
    // A pointer to a member function fits DemoHandler because std::function calls it on its first
    // argument, here the DemoData, and passes the request as the second.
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
                 // The check for an empty password is needed besides the comparison: if both
                 // fields are missing, they read as two equal empty strings.
                 if (password.isEmpty()
                     || password != body.value(QStringLiteral("password2")).toString()) {
                     return fieldError(QStringLiteral("password2"),
                                       QStringLiteral("The two password fields didn't match."));
                 }
                 // The demo keeps one account: a new registration takes its place.
                 demo.setCredentials(email, password);
                 // Only the name and phone number are replaced along with the credentials. The
                 // user id, the other profile fields and the memberships carry over to the new
                 // account.
                 demo.m_profile.insert(QStringLiteral("full_name"),
                                       body.value(QStringLiteral("full_name")).toString());
                 demo.m_profile.insert(QStringLiteral("phone_number"),
                                       body.value(QStringLiteral("phone_number")).toString());
                 // Registering signs the user in at once. The reply has the key but, unlike that
                 // of login(), no user object.
                 return Reply::json(201, QJsonObject{{QStringLiteral("key"), demo.issueToken()}});
             });
    onPublic(QStringLiteral("POST"),
             QStringLiteral("/auth/password/reset/"),
             [](DemoData &demo, const RecordedRequest &request) {
                 // As the backend: the address is checked before any mail goes out.
                 const QString email =
                     request.json().toObject().value(QStringLiteral("email")).toString();
                 // Tested before the '@' check, which would also refuse an empty address but with
                 // a different message.
                 if (email.isEmpty()) {
                     return fieldError(QStringLiteral("email"),
                                       QStringLiteral("This field may not be blank."));
                 }
                 if (!email.contains(QLatin1Char('@'))) {
                     return fieldError(QStringLiteral("email"),
                                       QStringLiteral("Enter a valid email address."));
                 }
                 if (email.compare(demo.m_email, Qt::CaseInsensitive) != 0) {
                     return fieldError(
                         QStringLiteral("email"),
                         QStringLiteral("The e-mail address is not assigned to any user account."));
                 }
                 // Nothing is sent or stored; the reply alone stands for the mail.
                 return Reply::detail(200, QStringLiteral("Password reset e-mail has been sent."));
             });
    onPublic(QStringLiteral("POST"),
             QStringLiteral("/auth/password/reset/confirm/"),
             &DemoData::resetPasswordConfirm);
    onAuthorized(QStringLiteral("POST"), QStringLiteral("/auth/logout/"), &DemoData::logout);
    onAuthorized(QStringLiteral("POST"),
                 QStringLiteral("/auth/password/change/"),
                 &DemoData::changePassword);

    // Registered ahead of the ":id" route further down, whose pattern also fits the word "me".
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
                     // Compares as text, so only the path value "1" gives a profile. The other
                     // people in the directory, ids 2 to 4, get 404 here.
                     if (request.pathParam(QStringLiteral("id")) != QString::number(demoUserId))
                         return Reply::detail(404, QStringLiteral("Not found."));
                     return Reply::json(200, demo.m_profile);
                 });
    onAuthorized(QStringLiteral("POST"),
                 QStringLiteral("/core/questionaire/"),
                 [](DemoData &, const RecordedRequest &request) {
                     const QJsonValue answers = request.json();
                     // Echoes the answers back without keeping them. A body that is not a JSON
                     // object is answered with an empty one, so the client still gets an object.
                     return Reply::json(201, answers.isObject() ? answers : QJsonObject{});
                 });
}

void DemoData::installCorvaleRoutes()
{
    // Gives the list as stored, without completing the members. Names may therefore be missing
    // here that the route for a single Corvale fills in.
    onAuthorized(QStringLiteral("GET"),
                 QStringLiteral("/core/corvales/member/"),
                 [](DemoData &demo, const RecordedRequest &) {
                     return Reply::json(200, demo.m_memberships);
                 });
    // Always an empty list, so the demo account has no open invitations.
    onAuthorized(
        QStringLiteral("GET"),
        QStringLiteral("/core/corvales/invited/"),
        [](DemoData &, const RecordedRequest &) { return Reply::json(200, QJsonArray{}); });
    onAuthorized(
        QStringLiteral("GET"), QStringLiteral("/core/corvales/:id/"), &DemoData::corvaleById);
    // Creating, changing and leaving Corvales, so the Corvale screens work against the demo.
    installCorvaleChangeRoutes(*this);
}

// Email and password must match exactly, including case. A missing field or a body that isn't a
// JSON object reads as empty strings and gets the same 400 as a wrong password. Each success
// issues another token and leaves earlier sessions signed in.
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
    // Ends only the session that sent the request. The route is registered with onAuthorized(), so
    // the token is known to be in the set at this point.
    m_tokens.remove(tokenOf(request));
    return Reply::detail(200, QStringLiteral("Successfully logged out."));
}

Reply DemoData::changePassword(const RecordedRequest &request)
{
    const QJsonObject body = request.json().toObject();
    // The old password is checked first, so a request that is wrong in both ways reports only this
    // error.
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
    // Takes effect for the next sign-in. The issued tokens are left alone, so open sessions go on.
    m_password = newPassword;
    return Reply::detail(200, QStringLiteral("New password has been saved."));
}

// Checks that the two new passwords agree and answers accordingly. The method is const and stores
// nothing, so sign-in still expects the current password.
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
    // Only these keys are copied as text. An "id" or "email" in the body is ignored, which keeps
    // the profile's address in step with m_email.
    static const QStringList textFields{QStringLiteral("full_name"),
                                        QStringLiteral("phone_number"),
                                        QStringLiteral("location"),
                                        QStringLiteral("availabilitystatus")};
    for (const QString &field : textFields) {
        // A field left out keeps its value, while one sent as null becomes an empty string,
        // because toString() gives that for anything but text.
        if (body.contains(field))
            m_profile.insert(field, body.value(field).toString());
    }
    // Takes a real boolean or its text form. The text must be exactly "true"; "True" or "1"
    // switches the setting off.
    if (body.contains(QStringLiteral("do_not_disturb"))) {
        const QJsonValue value = body.value(QStringLiteral("do_not_disturb"));
        m_profile.insert(QStringLiteral("do_not_disturb"),
                         value.isBool() ? value.toBool()
                                        : value.toString() == QLatin1String("true"));
    }
    return Reply::json(200, m_profile);
}

// Returns one Corvale with its gaps filled in. The additions are made to a copy and not stored, so
// reading doesn't change the state, in contrast to the changes made through withCorvale.
Reply DemoData::corvaleById(const RecordedRequest &request) const
{
    const QString id = request.pathParam(QStringLiteral("id"));
    for (const QJsonValue &membership : m_memberships) {
        QJsonObject corvale = membership.toObject().value(QStringLiteral("corvale")).toObject();
        if (corvale.value(QStringLiteral("id")).toString() == id) {
            // The starting Corvale is stored without this key and is reported as private; one that
            // was created or edited through the routes has its own value, which is kept.
            if (!corvale.contains(QStringLiteral("privacy")))
                corvale.insert(QStringLiteral("privacy"), QStringLiteral("private"));
            // The manage dialog names each member from this reply, the owner too.
            corvale.insert(QStringLiteral("members"),
                           completeMembers(corvale.value(QStringLiteral("members")).toArray(),
                                           demoDirectory(m_profile)));
            return Reply::json(200, corvale);
        }
    }
    return Reply::detail(404, QStringLiteral("Not found."));
}

} // namespace pelorin::testing
