/*
 * Tests the demonstration data through real HTTP requests on loopback, so routes, token checks and
 * JSON shapes are met the way a client meets them. init() builds a listening backend, the demo
 * data on top of it and a network client before each test row, and cleanup() takes them down, so
 * rows share no objects. Requests go through call(), which waits for the reply and returns status
 * and JSON; the byte range test uses the client directly because it needs raw bytes and headers.
 * Apart from the login test, tests of guarded routes take their token straight from DemoData.
 */
#include "tests/backend/demo_data.h"

#include "tests/backend/fake_backend.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using pelorin::testing::DemoData;
using pelorin::testing::FakeBackend;

namespace {

// What call() brings back from one request. A default Answer, with status 0 and a null json,
// stands for a reply that did not come in time, so a comparison with a real HTTP status fails on
// it.
struct Answer
{
    int status = 0;
    QJsonValue json;
};

} // namespace

// Qt Test runs the private slots as tests, except init(), cleanup() and the slots ending in _data,
// which supply rows for the slot of the same name. A test with rows runs once per row, with init()
// and cleanup() around each run.
class DemoDataTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void signIn_data();
    void signIn();
    void checksToken_data();
    void checksToken();
    void listsTheDemoCorvale();
    void oneCorvaleNamesItsMembers();
    void signOutEndsTheToken();
    void profileChangesStick();
    void meetingsAroundToday();
    void editedMeetingsStick();
    void boardNamesTextAssigneesAndChatMembers();
    void resetLinkChecksTheAddress_data();
    void resetLinkChecksTheAddress();
    void recordingsAtWebAddresses();
    void clipInByteRanges_data();
    void clipInByteRanges();

private:
    // An empty body sends no payload. The authorization is the complete header value including its
    // scheme, such as "Token abc", and an empty one leaves the header out.
    Answer call(const QString &method,
                const QString &path,
                const QJsonObject &body = {},
                const QByteArray &authorization = {});

    // DemoData is built with a raw pointer to the backend, so the backend is declared first and is
    // destroyed last.
    std::unique_ptr<FakeBackend> m_backend;
    std::unique_ptr<DemoData> m_demo;
    std::unique_ptr<QNetworkAccessManager> m_network;
};

void DemoDataTest::init()
{
    m_backend = std::make_unique<FakeBackend>();
    // A failed QVERIFY leaves init() at once, and Qt Test then skips the test function, so no test
    // runs with a null m_demo or m_network.
    QVERIFY(m_backend->listen());
    m_demo = std::make_unique<DemoData>(m_backend.get());
    m_network = std::make_unique<QNetworkAccessManager>();
}

void DemoDataTest::cleanup()
{
    // Reverse order of init(): the client goes while its server still exists, and the demo data
    // goes before the backend it was given.
    m_network.reset();
    m_demo.reset();
    m_backend.reset();
}

Answer DemoDataTest::call(const QString &method,
                          const QString &path,
                          const QJsonObject &body,
                          const QByteArray &authorization)
{
    QNetworkRequest request{QUrl(m_backend->baseUrl() + path)};
    request.setRawHeader("Content-Type", "application/json");
    // No header and an empty header are different requests. The rows without a token rely on the
    // header being absent.
    if (!authorization.isEmpty())
        request.setRawHeader("Authorization", authorization);
    // An empty object means no body here, not "{}". An object whose values are empty still counts
    // as a body, as the "empty" row of the password reset test needs.
    const QByteArray payload =
        body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact);
    // sendCustomRequest() takes the verb as text, so one helper serves GET, POST and PATCH. The
    // reply belongs to this function and is freed on the timeout path too.
    std::unique_ptr<QNetworkReply> reply(
        m_network->sendCustomRequest(request, method.toLatin1(), payload));
    // The backend lives in this same thread, so waiting must run the event loop, as
    // QSignalSpy::wait() does; a blocking wait would keep the server from answering. Testing
    // isFinished() first avoids waiting five seconds for a signal that has already been sent.
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    if (!reply->isFinished() && !finished.wait(5000))
        return {};
    // An empty or unreadable body gives a null document. isArray() is false for it, so the answer
    // then carries an empty object and the status still tells what happened.
    const QJsonDocument document = QJsonDocument::fromJson(reply->readAll());
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
            document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object())};
}

// One accepted row and three refused ones. Each refused row changes a single thing about the
// accepted row, so a failure points at the check that let it through.
void DemoDataTest::signIn_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("isAccepted");

    QTest::newRow("demoAccount") << "demo@pelorin.app"
                                 << "Demo-Pass-2026" << true;
    // Differs from the accepted password in letter case only, so it is refused only if the
    // comparison is case sensitive.
    QTest::newRow("wrongPassword") << "demo@pelorin.app"
                                   << "demo-pass-2026" << false;
    QTest::newRow("unknownEmail") << "other@pelorin.app"
                                  << "Demo-Pass-2026" << false;
    // The trailing blank has to count, so trimming the password before the comparison would break
    // this row.
    QTest::newRow("passwordWithBlank") << "demo@pelorin.app"
                                       << "Demo-Pass-2026 " << false;
}

void DemoDataTest::signIn()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(bool, isAccepted);

    const Answer answer =
        call(QStringLiteral("POST"),
             QStringLiteral("/auth/login/"),
             {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}});

    const QJsonObject reply = answer.json.toObject();
    // The refusal is compared as a whole object, so an extra key fails too. The text is the same
    // for a wrong password and an unknown address, so the reply does not tell which of the two was
    // wrong.
    if (!isAccepted) {
        QCOMPARE(answer.status, 400);
        QCOMPARE(reply,
                 (QJsonObject{
                     {QStringLiteral("non_field_errors"),
                      QJsonArray{QStringLiteral("Unable to log in with provided credentials.")}}}));
        return;
    }
    QCOMPARE(answer.status, 200);
    const QString token = reply.value(QStringLiteral("key")).toString();
    // A missing key reads as an empty string, which this length check turns into a failure before
    // the token is used below.
    QVERIFY(token.size() >= 20);
    const QJsonObject user = reply.value(QStringLiteral("user")).toObject();
    // toInt() gives 0 for a missing or non-numeric id, so neither can pass as 1.
    QCOMPARE(user.value(QStringLiteral("id")).toInt(), 1);
    QCOMPARE(user.value(QStringLiteral("email")).toString(), email);
    QCOMPARE(user.value(QStringLiteral("full_name")).toString(), QStringLiteral("Demo User"));
    // The key has to be present and hold a JSON null. A key left out would read as Undefined,
    // which is not the same to a client that looks for the field.
    QVERIFY(user.contains(QStringLiteral("profile_picture")));
    QVERIFY(user.value(QStringLiteral("profile_picture")).isNull());

    // The new token opens the guarded routes.
    const Answer profile = call(QStringLiteral("GET"),
                                QStringLiteral("/users/user-profile/me/"),
                                {},
                                "Token " + token.toLatin1());
    QCOMPARE(profile.status, 200);
    QCOMPARE(profile.json.toObject().value(QStringLiteral("email")).toString(), email);
}

// Rows for guarded routes. Qt Test calls this before init(), when there is no DemoData to issue a
// token, so the word "valid" stands in for one and checksToken() fills it in.
void DemoDataTest::checksToken_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("authorization");
    QTest::addColumn<int>("status");

    QTest::newRow("validToken") << "/core/corvales/member/" << QByteArray("valid") << 200;
    QTest::newRow("noHeader") << "/core/corvales/member/" << QByteArray() << 401;
    QTest::newRow("unknownToken") << "/core/corvales/member/" << QByteArray("Token nope") << 401;
    // Carries a token that is good in itself under the wrong scheme, which must count as no token.
    QTest::newRow("bearerScheme") << "/users/user-profile/me/" << QByteArray("Bearer valid") << 401;
    QTest::newRow("ownProfileById") << "/users/user-profile/1/" << QByteArray("valid") << 200;
    // With a token, somebody else's profile is answered as not found. The next row asks for the
    // same path without one and expects 401, so the token has to be checked before the profile is
    // looked up.
    QTest::newRow("otherProfile") << "/users/user-profile/2/" << QByteArray("valid") << 404;
    QTest::newRow("otherProfileNoToken") << "/users/user-profile/2/" << QByteArray() << 401;
}

void DemoDataTest::checksToken()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, authorization);
    QFETCH(int, status);

    const QByteArray token = m_demo->issueToken().toLatin1();
    // Two ways to fill in the token, say abc. Exactly "valid" becomes "Token abc", while "Bearer
    // valid" keeps its scheme and becomes "Bearer abc". "Token nope" and the empty value do not
    // contain the word and stay as they are.
    if (authorization == "valid")
        authorization = "Token " + token;
    else
        authorization.replace("valid", token);

    const Answer answer = call(QStringLiteral("GET"), path, {}, authorization);
    QCOMPARE(answer.status, status);
    // A missing header, an unknown token and a wrong scheme must give the same body, so a client
    // needs to handle one form of refusal.
    if (status == 401) {
        QCOMPARE(answer.json.toObject(),
                 (QJsonObject{{QStringLiteral("detail"), QStringLiteral("Invalid token.")}}));
    }
}

// Follows the path a client takes after signing in: list the memberships, take the id from the
// entry, then fetch that one entry and the open invitations.
void DemoDataTest::listsTheDemoCorvale()
{
    const QByteArray authorization = "Token " + m_demo->issueToken().toLatin1();

    const Answer list =
        call(QStringLiteral("GET"), QStringLiteral("/core/corvales/member/"), {}, authorization);

    QCOMPARE(list.status, 200);
    const QJsonArray items = list.json.toArray();
    QCOMPARE(items.size(), 1);
    const QJsonObject membership = items.at(0).toObject();
    QCOMPARE(membership.value(QStringLiteral("role")).toString(), QStringLiteral("owner"));
    const QJsonObject corvale = membership.value(QStringLiteral("corvale")).toObject();
    // toString() would turn a numeric id into an empty string and the path built below would be
    // wrong, so the type is checked first.
    QVERIFY(corvale.value(QStringLiteral("id")).isString());
    QCOMPARE(corvale.value(QStringLiteral("name")).toString(), QStringLiteral("Demo Corvale"));
    // The default of true makes a missing or non-boolean is_deleted fail instead of passing as
    // false.
    QCOMPARE(corvale.value(QStringLiteral("is_deleted")).toBool(true), false);
    // at(0) on an empty array gives Undefined, which turns into an empty object. A list without
    // members therefore fails at the id check below and does not crash.
    const QJsonObject member = corvale.value(QStringLiteral("members")).toArray().at(0).toObject();
    QCOMPARE(member.value(QStringLiteral("user")).toObject().value(QStringLiteral("id")).toInt(),
             1);
    QCOMPARE(member.value(QStringLiteral("role")).toString(), QStringLiteral("owner"));

    // Using the id from the list, not the known constant, proves that the id handed out also opens
    // the single entry.
    const QString id = corvale.value(QStringLiteral("id")).toString();
    const Answer single = call(
        QStringLiteral("GET"), QStringLiteral("/core/corvales/%1/").arg(id), {}, authorization);
    QCOMPARE(single.status, 200);
    QCOMPARE(single.json.toObject().value(QStringLiteral("privacy")).toString(),
             QStringLiteral("private"));
    const Answer invited =
        call(QStringLiteral("GET"), QStringLiteral("/core/corvales/invited/"), {}, authorization);
    QCOMPARE(invited.status, 200);
    QVERIFY(invited.json.toArray().isEmpty());
}

// Checks the members in the single entry, where listsTheDemoCorvale() looks at them inside the
// list. Here the path is built from DemoData::demoCorvaleId, so that constant must be the id the
// route knows.
void DemoDataTest::oneCorvaleNamesItsMembers()
{
    const QByteArray authorization = "Token " + m_demo->issueToken().toLatin1();

    const Answer single = call(QStringLiteral("GET"),
                               QStringLiteral("/core/corvales/%1/").arg(DemoData::demoCorvaleId),
                               {},
                               authorization);

    QCOMPARE(single.status, 200);
    const QJsonArray members = single.json.toObject().value(QStringLiteral("members")).toArray();
    QCOMPARE(members.size(), 1);
    const QJsonObject owner = members.at(0).toObject();
    QCOMPARE(owner.value(QStringLiteral("role")).toString(), QStringLiteral("owner"));
    // The membership has to have an id of its own, but whether it is a number or text is left
    // open.
    QVERIFY(!owner.value(QStringLiteral("id")).isUndefined());
    const QJsonObject user = owner.value(QStringLiteral("user")).toObject();
    QCOMPARE(user.value(QStringLiteral("full_name")).toString(), QStringLiteral("Demo User"));
    QCOMPARE(user.value(QStringLiteral("email")).toString(), m_demo->email());
}

// Sends the same header before and after signing out. The 200 shows that the token was accepted
// first, so the 401 that follows can only come from the sign-out.
void DemoDataTest::signOutEndsTheToken()
{
    const QByteArray authorization = "Token " + m_demo->issueToken().toLatin1();

    QCOMPARE(
        call(QStringLiteral("POST"), QStringLiteral("/auth/logout/"), {}, authorization).status,
        200);
    QCOMPARE(
        call(QStringLiteral("GET"), QStringLiteral("/users/user-profile/me/"), {}, authorization)
            .status,
        401);
}

// Sends two fields and then reads the profile in a second request, so the change must have been
// stored and not merely echoed in the reply to the PATCH.
void DemoDataTest::profileChangesStick()
{
    const QByteArray authorization = "Token " + m_demo->issueToken().toLatin1();

    const Answer updated = call(QStringLiteral("PATCH"),
                                QStringLiteral("/users/user-profile/me/"),
                                {{QStringLiteral("location"), QStringLiteral("Lisbon")},
                                 {QStringLiteral("do_not_disturb"), QStringLiteral("true")}},
                                authorization);
    QCOMPARE(updated.status, 200);

    const QJsonObject profile =
        call(QStringLiteral("GET"), QStringLiteral("/users/user-profile/me/"), {}, authorization)
            .json.toObject();
    QCOMPARE(profile.value(QStringLiteral("location")).toString(), QStringLiteral("Lisbon"));
    // The value was sent as the text "true" and has to come back as a JSON boolean. toBool() gives
    // false for text, so storing the string unchanged would fail here.
    QCOMPARE(profile.value(QStringLiteral("do_not_disturb")).toBool(), true);
    // A field that was not sent must keep its value, as PATCH changes a part and does not replace
    // the whole.
    QCOMPARE(profile.value(QStringLiteral("full_name")).toString(), QStringLiteral("Demo User"));
}

// The meetings have to be laid out around the day the test runs. Data with fixed dates would pass
// for a while and then fail both the check for today and the check for past and coming meetings.
void DemoDataTest::meetingsAroundToday()
{
    const QByteArray authorization = "Token " + m_demo->issueToken().toLatin1();
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QJsonArray day = call(QStringLiteral("GET"),
                                QStringLiteral("/meet/meetings/?start_date=") + today,
                                {},
                                authorization)
                               .json.toArray();
    // At least four meetings have to fall on today's date, which is taken from the local clock.
    QVERIFY(day.size() > 3);
    const QJsonArray series = call(QStringLiteral("GET"),
                                   QStringLiteral("/meet/meetings/?room=room-lantern"),
                                   {},
                                   authorization)
                                  .json.toArray();
    QVERIFY(series.size() > 50);
    int past = 0;
    for (const QJsonValue &meeting : series) {
        // The comparison yields true or false, which adds 1 or 0. Both sides are points in time,
        // so the offset written in start_time is taken into account.
        past += QDateTime::fromString(
                    meeting.toObject().value(QStringLiteral("start_time")).toString(), Qt::ISODate)
                < QDateTime::currentDateTimeUtc();
    }
    // Together the two checks ask for more than ten meetings on either side of now. With a series
    // of 60, past has to lie between 11 and 49.
    QVERIFY(past > 10);
    QVERIFY(past < series.size() - 10);
}

// Edits a meeting by its id and looks for it through the room filter, so the change has to show up
// in the list as well as in the reply to the edit.
void DemoDataTest::editedMeetingsStick()
{
    const QByteArray authorization = "Token " + m_demo->issueToken().toLatin1();
    const Answer updated = call(QStringLiteral("PATCH"),
                                QStringLiteral("/meet/meetings/mt-1/"),
                                {{QStringLiteral("title"), QStringLiteral("Renamed review")}},
                                authorization);
    QCOMPARE(updated.status, 200);
    const QJsonArray series = call(QStringLiteral("GET"),
                                   QStringLiteral("/meet/meetings/?room=room-atlas"),
                                   {},
                                   authorization)
                                  .json.toArray();
    // Stays false both when mt-1 is missing from the room and when it still has its old title, so
    // one check at the end covers the two cases.
    bool found = false;
    for (const QJsonValue &meeting : series) {
        if (meeting.toObject().value(QStringLiteral("id")).toString() == QLatin1String("mt-1"))
            found = meeting.toObject().value(QStringLiteral("title")).toString()
                    == QLatin1String("Renamed review");
    }
    QVERIFY(found);
}

// Walks from the board list to its tasks and then to its members, taking each id from the reply
// before. It covers two lookups of people by id: an assignee given as text, and a member whom the
// boards do not know yet.
void DemoDataTest::boardNamesTextAssigneesAndChatMembers()
{
    const QByteArray authorization = "Token " + m_demo->issueToken().toLatin1();
    const QJsonArray boards =
        call(QStringLiteral("GET"),
             QStringLiteral("/board/boards/corvale/") + DemoData::demoCorvaleId + QLatin1Char('/'),
             {},
             authorization)
            .json.toArray();
    QVERIFY(!boards.isEmpty());
    const QString boardId = boards.at(0).toObject().value(QStringLiteral("id")).toString();
    const QJsonArray tasks = call(QStringLiteral("GET"),
                                  QStringLiteral("/board/tasks/?board=") + boardId,
                                  {},
                                  authorization)
                                 .json.toArray();
    QVERIFY(!tasks.isEmpty());
    // The task id may be a number or text. toInteger() matters for numbers: written as a floating
    // point value, 1234567 would become 1.23457e+06 in the path.
    const QJsonValue taskId = tasks.at(0).toObject().value(QStringLiteral("id"));
    const QString taskPath =
        QStringLiteral("/board/tasks/%1/")
            .arg(taskId.isDouble() ? QString::number(taskId.toInteger()) : taskId.toString());

    // An assignee sent as a text id is still a known person.
    const Answer edited = call(QStringLiteral("PATCH"),
                               taskPath,
                               {{QStringLiteral("assignees"), QJsonArray{QStringLiteral("2")}}},
                               authorization);
    QCOMPARE(edited.status, 200);
    const QJsonArray detail =
        edited.json.toObject().value(QStringLiteral("assignees_detail")).toArray();
    // The list sent holds one id, so exactly one person has to come back. An id that is not
    // recognised as text would leave the details empty or without a name.
    QCOMPARE(detail.size(), 1);
    QCOMPARE(detail.at(0).toObject().value(QStringLiteral("full_name")).toString(),
             QStringLiteral("Maya Lindqvist"));

    // Someone known only to the chat becomes a member with a name and an id.
    const QString members = QStringLiteral("/board/boards/") + boardId;
    // The two 201s have nothing to do with each other: the one in the body is the member's id, the
    // one compared is the HTTP status Created.
    QCOMPARE(call(QStringLiteral("POST"),
                  members + QStringLiteral("/add-member/"),
                  {{QStringLiteral("member_id"), 201}, {QStringLiteral("role"), "member"}},
                  authorization)
                 .status,
             201);
    const QJsonArray listed =
        call(QStringLiteral("GET"), members + QStringLiteral("/members/"), {}, authorization)
            .json.toArray();
    bool named = false;
    for (const QJsonValue &member : listed) {
        const QJsonObject row = member.toObject();
        // toInt() gives 0 for text, so the id has to be listed as a number to be found. Without
        // such a row named stays false and the check below fails.
        if (row.value(QStringLiteral("id")).toInt() == 201)
            named = row.value(QStringLiteral("name")).toString() == QLatin1String("Hannah Becker");
    }
    QVERIFY(named);
}

// Accepted rows leave emailError empty and it is not compared for them. The refused rows differ in
// their message: blank, not an address, and well formed but unknown.
void DemoDataTest::resetLinkChecksTheAddress_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("emailError");

    QTest::newRow("demoAccount") << "demo@pelorin.app" << 200 << QString();
    // Only the letter case differs from the demo account, so the lookup must ignore it.
    QTest::newRow("otherCase") << "Demo@Pelorin.app" << 200 << QString();
    QTest::newRow("empty") << "" << 400 << "This field may not be blank.";
    QTest::newRow("notAnAddress") << "demo" << 400 << "Enter a valid email address.";
    QTest::newRow("unknownAddress")
        << "other@pelorin.app" << 400 << "The e-mail address is not assigned to any user account.";
}

void DemoDataTest::resetLinkChecksTheAddress()
{
    QFETCH(QString, email);
    QFETCH(int, status);
    QFETCH(QString, emailError);

    const Answer answer = call(QStringLiteral("POST"),
                               QStringLiteral("/auth/password/reset/"),
                               {{QStringLiteral("email"), email}});
    QCOMPARE(answer.status, status);
    if (status == 400) {
        // Errors are keyed by field and held in an array, unlike the login refusal, which is not
        // tied to one field. The whole object is compared, so a second message would fail.
        QCOMPARE(answer.json.toObject(),
                 (QJsonObject{{QStringLiteral("email"), QJsonArray{emailError}}}));
    }
}

// Addresses in the data must be complete ones that lead back to this backend. The base address
// contains the port in use, so an address written with a fixed host and port would not match.
void DemoDataTest::recordingsAtWebAddresses()
{
    const QByteArray token = "Token " + m_demo->issueToken().toUtf8();
    const Answer answer = call("GET", "/meet/recordings/?meeting_id=hist-1", {}, token);
    QCOMPARE(answer.status, 200);
    const QJsonArray list = answer.json.toArray();
    QVERIFY(!list.isEmpty());
    for (const QJsonValue &value : list) {
        const QJsonObject recording = value.toObject();
        for (const char *key : {"full_recording_url", "file", "thumbnail_url"}) {
            const QJsonValue address = recording.value(QLatin1String(key));
            // A null or absent address is allowed and skipped; only text has to be a full address.
            // The key is passed as the message so that a failure names the field.
            if (address.isString())
                QVERIFY2(address.toString().startsWith(m_backend->baseUrl() + "/media/"), key);
        }
    }
}

// A negative first counts from the end of the clip, and a length of -1 means up to the end. In the
// last row the two are not used, as a 416 is checked by its header alone.
void DemoDataTest::clipInByteRanges_data()
{
    QTest::addColumn<QByteArray>("range");
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("length");
    QTest::newRow("whole") << QByteArray() << 200 << qint64(0) << qint64(-1);
    QTest::newRow("firstHundred") << QByteArray("bytes=0-99") << 206 << qint64(0) << qint64(100);
    QTest::newRow("fromAnOffset") << QByteArray("bytes=1000-") << 206 << qint64(1000) << qint64(-1);
    QTest::newRow("lastTen") << QByteArray("bytes=-10") << 206 << qint64(-10) << qint64(10);
    // Relies on the clip being shorter than 99999999 bytes; a longer one would make this a valid
    // range.
    QTest::newRow("pastTheEnd") << QByteArray("bytes=99999999-") << 416 << qint64(0) << qint64(0);
}

// Compares what arrives over HTTP with the clip read straight from the Qt resources, so the
// expected bytes and sizes follow the clip if it is replaced.
void DemoDataTest::clipInByteRanges()
{
    QFETCH(QByteArray, range);
    QFETCH(int, status);
    QFETCH(qint64, first);
    QFETCH(qint64, length);
    QFile file(QStringLiteral(":/demo/media/demo-recording.webm"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    // The name asked for is not that of the resource, yet the bytes have to be those of the demo
    // clip.
    QNetworkRequest request{QUrl(m_backend->baseUrl() + "/media/recordings/any.webm")};
    if (!range.isEmpty())
        request.setRawHeader("Range", range);
    std::unique_ptr<QNetworkReply> reply(m_network->get(request));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    QVERIFY(reply->isFinished() || finished.wait(5000));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
    const QByteArray body = reply->readAll();
    if (status == 416) {
        // For a range that cannot be met, the header gives a star in place of the range and still
        // tells the full size, from which a client can work out a valid one.
        QCOMPARE(reply->rawHeader("Content-Range"), "bytes */" + QByteArray::number(whole.size()));
        return;
    }
    // For the last ten bytes of a clip of 5000, first is -10 and start becomes 4990. mid() then
    // takes ten bytes, or the rest when the length is -1.
    const qint64 start = first < 0 ? whole.size() + first : first;
    QCOMPARE(body, whole.mid(start, length < 0 ? -1 : length));
    if (status == 206) {
        // The end position in Content-Range is inclusive, hence the minus one. The first hundred
        // bytes of a clip of 5000 read "bytes 0-99/5000".
        QCOMPARE(reply->rawHeader("Content-Range"),
                 "bytes " + QByteArray::number(start) + '-'
                     + QByteArray::number(start + body.size() - 1) + '/'
                     + QByteArray::number(whole.size()));
    }
}

// Runs the tests under a QCoreApplication, which gives the event loop that the server and the
// client need without a display. The moc include that follows is required because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_GUILESS_MAIN(DemoDataTest)
#include "demo_data_test.moc"
