/*
 * Checks how chat records are read from JSON and how a page of attachments is copied. Most tests
 * pass raw bytes through readObject to a record's fromJson, then compare the fields or expect an
 * exception. The cases draw the line between required fields, which throw when they are missing or
 * of the wrong kind, and optional ones, which fall back to a default. The whole run happens in a
 * time zone away from UTC, set once at the start, so that an unwanted conversion of a time cannot
 * go unnoticed.
 */
#include "convo/models/attachments_page.h"
#include "convo/models/huddle_call.h"
#include "convo/models/message.h"
#include "convo/models/user_profile.h"
#include "platform/json/json_read.h"
#include "platform/json/paginated_response.h"

#include <QTest>

#include <ctime>

using namespace pelorin;
using convo::Attachment;
using convo::AttachmentsPage;
using convo::HuddleCall;
using convo::UserProfile;

namespace {

Attachment file(const char *name)
{
    return Attachment(QStringLiteral("http://f/") + QLatin1String(name),
                      QStringLiteral("image/png"),
                      std::nullopt,
                      QString(),
                      QStringLiteral("Unknown"));
}

QStringList names(const AttachmentsPage &page)
{
    QStringList result;
    for (const Attachment &attachment : page.attachments())
        result.append(attachment.fileName());
    return result;
}

} // namespace

class ChatRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Off UTC, so that a kept and a converted time differ.
        qputenv("TZ", "IST-5:30");
        // Makes the C library take up the new TZ value. The sign in this POSIX form is reversed,
        // so -5:30 means five and a half hours ahead of UTC.
        tzset();
    }

    void huddleTimeKeepsItsZone_data()
    {
        QTest::addColumn<QByteArray>("time");
        QTest::addColumn<int>("offsetSeconds");
        QTest::newRow("utc") << QByteArray("2024-05-01T10:00:00Z") << 0;
        QTest::newRow("offset") << QByteArray("2024-05-01T10:00:00+02:00") << 7200;
    }

    void huddleTimeKeepsItsZone()
    {
        QFETCH(QByteArray, time);
        QFETCH(int, offsetSeconds);
        const HuddleCall call = HuddleCall::fromJson(platform::readObject(
            R"({"id":"h1","caller_name":"Ann","type":"missed","time":")" + time + R"("})"));
        // The time must keep both its own offset and its own clock reading. Turned into the local
        // zone, the UTC row would read 15:30 and the +02:00 row 13:30 instead of 10:00.
        QCOMPARE(call.time().offsetFromUtc(), offsetSeconds);
        QCOMPARE(call.time().time(), QTime(10, 0));
        QCOMPARE(call.callerName(), QStringLiteral("Ann"));
        QCOMPARE(call.type(), QStringLiteral("missed"));
    }

    // Each row breaks one field and leaves the others good, so the exception can be traced to that
    // field. A numeric id is refused and not turned into text, and a time that cannot be parsed
    // counts as an error, not as an empty time.
    void huddleRequiredFieldsFail_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("noId") << QByteArray(
            R"({"caller_name":"a","time":"2024-05-01T10:00:00Z","type":"t"})");
        QTest::newRow("numericId")
            << QByteArray(R"({"id":1,"caller_name":"a","time":"2024-05-01T10:00:00Z","type":"t"})");
        QTest::newRow("noCaller") << QByteArray(
            R"({"id":"h","time":"2024-05-01T10:00:00Z","type":"t"})");
        QTest::newRow("badTime") << QByteArray(
            R"({"id":"h","caller_name":"a","time":"soon","type":"t"})");
        QTest::newRow("noType") << QByteArray(
            R"({"id":"h","caller_name":"a","time":"2024-05-01T10:00:00Z"})");
    }

    void huddleRequiredFieldsFail()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(std::exception, HuddleCall::fromJson(platform::readObject(json)));
    }

    void userProfile_data()
    {
        // The expected text lists email, phone number, location, availability and picture, with a
        // bar before each. Only availability has a default that isn't empty, and a null must give
        // the same result as a missing key.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("defaults") << QByteArray("{}") << "||||Available|none";
        QTest::newRow("nulls") << QByteArray(
            R"({"email":null,"phone_number":null,"location":null,"availabilitystatus":null,"profile_picture":null})")
                               << "||||Available|none";
        QTest::newRow("full") << QByteArray(
            R"({"email":"a@b","phone_number":"+1","location":"Oslo","availabilitystatus":"Busy","profile_picture":"http:\/\/p"})")
                              << "|a@b|+1|Oslo|Busy|http://p";
    }

    void userProfile()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const UserProfile profile = UserProfile::fromJson(platform::readObject(json));
        // The empty first entry puts a bar at the front of the text. The picture is optional, and
        // "none" keeps a missing one apart from an empty address.
        const QString text = QStringList{QString(),
                                         profile.email,
                                         profile.phoneNumber,
                                         profile.location,
                                         profile.availabilityStatus,
                                         profile.profilePicture.value_or(QStringLiteral("none"))}
                                 .join(QLatin1Char('|'));
        QCOMPARE(text, expected);
    }

    void paginatedResponse_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("page") << QByteArray(
            R"({"results":[{"file":"http:\/\/f\/a.png","file_type":"image/png"}],"next":"n"})")
                              << "a.png|n";
        // A missing next and a null one both mean that there is no further page, while a next of
        // another type is an error, as the row with the number 2 shows.
        QTest::newRow("noNext") << QByteArray(R"({"results":[]})") << "|none";
        QTest::newRow("nullNext") << QByteArray(R"({"results":[],"next":null})") << "|none";
        // The list itself is required: leaving it out is not the same as sending an empty one,
        // which the noNext row accepts.
        QTest::newRow("resultsMissing") << QByteArray(R"({"next":null})") << "throw";
        QTest::newRow("resultsNotList") << QByteArray(R"({"results":{}})") << "throw";
        QTest::newRow("elementNotObject") << QByteArray(R"({"results":[3]})") << "throw";
        QTest::newRow("nextNotText") << QByteArray(R"({"results":[],"next":2})") << "throw";
        // The element has no file type. One bad element fails the whole page and is not skipped.
        QTest::newRow("badItem") << QByteArray(R"({"results":[{"file":"x"}]})") << "throw";
    }

    void paginatedResponse()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QString text;
        // Turning an exception into the text "throw" lets good and bad input share one table and
        // one comparison.
        try {
            const auto page = platform::PaginatedResponse<Attachment>::fromJson(
                platform::readObject(json), &Attachment::fromJson);
            QStringList files;
            for (const Attachment &attachment : page.results)
                files.append(attachment.fileName());
            text = files.join(QLatin1Char(',')) + QLatin1Char('|')
                   + page.next.value_or(QStringLiteral("none"));
        } catch (const std::exception &) {
            text = QStringLiteral("throw");
        }
        QCOMPARE(text, expected);
    }

    void attachmentsPageCopyWith()
    {
        const AttachmentsPage page({file("a.png")}, QStringLiteral("next-1"), false, true);
        // Only the loading flag is passed, so the attachments, the next address and hasMore must
        // carry over from the page. The copy is a new object and the page itself is const.
        const AttachmentsPage loading = page.copyWith(true);
        QVERIFY(loading.isLoadingMore());
        QCOMPARE(names(loading), QStringList{"a.png"});
        QCOMPARE(loading.nextUrl(), std::optional<QString>(QStringLiteral("next-1")));
        QVERIFY(loading.hasMore());

        // A none address leaves the old one: only hasMore can end the paging.
        const AttachmentsPage last = loading.copyWith(
            false, QList<Attachment>{file("a.png"), file("b.png")}, std::nullopt, false);
        QVERIFY(!last.isLoadingMore());
        // The given list replaces the old one. Had it been appended, a.png would appear twice.
        QCOMPARE(names(last), (QStringList{"a.png", "b.png"}));
        QCOMPARE(last.nextUrl(), std::optional<QString>(QStringLiteral("next-1")));
        QVERIFY(!last.hasMore());
    }

    // The sender is given here as bare text, and reading such a message has to throw instead of
    // yielding one without a proper sender.
    void messageSenderMustBeAnObject()
    {
        QVERIFY_THROWS_EXCEPTION(
            std::exception,
            convo::Message::fromJson(platform::readObject(
                R"({"id":"m","created_at":"x","sender":"u","message_type":"text","channel":"c"})")));
    }
};

// These are plain records without widgets, so a core application is enough.
QTEST_GUILESS_MAIN(ChatRecordsTest)
#include "chat_records_test.moc"
