/*
 * Checks how a Message is read from JSON with its sender, reactions, attachments and meeting card,
 * and how its copies behave. The tests start from the record of baseMessage: read lays extra keys
 * over it, while requiredFieldsFail takes one key out or replaces it. The last two tests cover
 * copyWith and the fields that plain copies share until one is changed or moved from.
 */
#include "convo/models/message.h"

#include "platform/json/json_read.h"

#include <QJsonDocument>
#include <QTest>

using namespace pelorin;
using convo::Message;

namespace {

// A record that Message::fromJson accepts as it stands; defaults shows this. The line breaks
// inside the raw string are mere white space to JSON.
QJsonObject baseMessage()
{
    return platform::readObject(R"({"id":"m1","created_at":"2024-05-01T10:00:00Z",
        "sender":{"id":4,"full_name":"Ann","avatar_url":"http:\/\/a/p.png"},
        "message_type":"text","channel":"c1"})");
}

// Keys of extra replace those of the base record whole, at the top level only: a message_type of
// "meeting" takes the place of "text", and a sender given here would replace the base's sender
// object, not merge with it.
Message read(const QByteArray &extra)
{
    QJsonObject json = baseMessage();
    const QJsonObject more = platform::readObject(extra);
    for (auto it = more.begin(); it != more.end(); ++it)
        json.insert(it.key(), it.value());
    return Message::fromJson(json);
}

} // namespace

class MessageTest : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        const Message message = read("{}");
        QCOMPARE(message.id(), QStringLiteral("m1"));
        QCOMPARE(message.createdAt(), QStringLiteral("2024-05-01T10:00:00Z"));
        QVERIFY(message.reactions().isEmpty());
        QVERIFY(message.attachments().isEmpty());
        QVERIFY(!message.pinned());
        QVERIFY(!message.content());
        QVERIFY(!message.meetingDetails());
        // The sender's numeric id 4 is kept as text and the name is read from full_name; the
        // message's avatar is the sender's avatar_url.
        QCOMPARE(message.sender().id(), QStringLiteral("4"));
        QCOMPARE(message.sender().name(), QStringLiteral("Ann"));
        QCOMPARE(message.avatarUrl(), std::optional<QString>(QStringLiteral("http://a/p.png")));
    }

    // A default-made QByteArray is null and means that the key is only removed. Otherwise the
    // bytes are JSON text put in its place, which is why the text value of sender carries its own
    // quotes.
    void requiredFieldsFail_data()
    {
        QTest::addColumn<QString>("removedKey");
        QTest::addColumn<QByteArray>("replacement");
        QTest::newRow("noMessageType") << "message_type" << QByteArray();
        QTest::newRow("noChannel") << "channel" << QByteArray();
        QTest::newRow("noCreatedAt") << "created_at" << QByteArray();
        QTest::newRow("senderNotObject") << "sender" << QByteArray(R"("ann")");
        QTest::newRow("reactionNotObject") << "reactions" << QByteArray(R"([1])");
        QTest::newRow("reactionWithoutUser")
            << "reactions" << QByteArray(R"([{"id":1,"emoji":"x"}])");
        // After JSON decoding the emoji is a backslash, "u" and two digits, which is too short for
        // a four-digit escape and has to fail rather than show as text.
        QTest::newRow("badEmojiEscape")
            << "reactions" << QByteArray(R"([{"emoji":"\\u12","user":"u"}])");
        // An attachment's id has to be text, unlike the numeric ids accepted for senders and
        // reactions.
        QTest::newRow("attachmentWithNumberId")
            << "attachments"
            << QByteArray(R"([{"id":1,"file":"http:\/\/f/a.pdf","file_type":"pdf"}])");
        QTest::newRow("meetingWithoutStart")
            << "meeting_details"
            << QByteArray(R"({"id":"x","title":"t","participants":1,"is_active":true})");
    }

    void requiredFieldsFail()
    {
        QFETCH(QString, removedKey);
        QFETCH(QByteArray, replacement);
        QJsonObject json = baseMessage();
        json.remove(removedKey);
        // Tests for null and not for empty, as null is what marks a row without a replacement.
        if (!replacement.isNull())
            json.insert(removedKey, platform::readValue(replacement));
        QVERIFY_THROWS_EXCEPTION(std::exception, Message::fromJson(json));
    }

    void reactionEmoji_data()
    {
        QTest::addColumn<QByteArray>("emojiJson");
        QTest::addColumn<QString>("emoji");
        // The JSON text below holds the six characters of the escape, not the heart itself.
        QTest::newRow("escapedHeart") << QByteArray(R"("\\u2764")") << QStringLiteral("\u2764");
        QTest::newRow("plainCharacter")
            << QByteArray("\"\xF0\x9F\x91\x8D\"") << QStringLiteral("\U0001F44D");
    }

    void reactionEmoji()
    {
        QFETCH(QByteArray, emojiJson);
        QFETCH(QString, emoji);
        // emojiJson brings its own quotes, so it can be spliced in as a complete JSON value.
        const Message message =
            read(R"({"reactions":[{"id":9,"emoji":)" + emojiJson + R"(,"user":"u1"}]})");
        QCOMPARE(message.reactions().size(), 1);
        QCOMPARE(message.reactions().first().emoji(), emoji);
        QCOMPARE(message.reactions().first().id(), QStringLiteral("9"));
        QCOMPARE(message.reactions().first().user(), QStringLiteral("u1"));
    }

    // The name is the last part of the file's address with percent codes decoded, so "a%20b.pdf"
    // becomes "a b.pdf". A missing sender reads "Unknown", and a missing upload time reads as
    // empty text.
    void attachmentNameAndDefaults()
    {
        const Message message = read(
            R"({"attachments":[{"id":"a","file":"http:\/\/f/x/a%20b.pdf","file_type":"application/pdf"}]})");
        QCOMPARE(message.attachments().size(), 1);
        const auto &attachment = message.attachments().first();
        QCOMPARE(attachment.fileName(), QStringLiteral("a b.pdf"));
        QCOMPARE(attachment.sender(), QStringLiteral("Unknown"));
        QCOMPARE(attachment.uploadedAt(), QString());
        QVERIFY(!attachment.caption());
    }

    void meetingCardTimesAreLocal()
    {
        const Message message = read(R"({"message_type":"meeting","meeting_details":{"id":"x",
            "title":"t","participants":3,"start_time":"2024-05-01T10:00:00Z","end_time":null,
            "is_active":true}})");
        QVERIFY(message.meetingDetails());
        QCOMPARE(message.meetingDetails()->participants(), qint64(3));
        // Equality of QDateTime ignores the time zone, so only this line would notice a start time
        // left in UTC.
        QCOMPARE(message.meetingDetails()->startTime().timeSpec(), Qt::LocalTime);
        QCOMPARE(message.meetingDetails()->startTime(),
                 QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC).toLocalTime());
        QVERIFY(!message.meetingDetails()->endTime());
    }

    void copyWithReplacesOnlyGivenValues()
    {
        const Message message = read(R"({"pinned":false,"reactions":[{"emoji":"x","user":"u"}]})");
        const Message pinned = message.copyWith(true);
        QVERIFY(pinned.pinned());
        QCOMPARE(pinned.reactions().size(), 1);
        // nullopt keeps the present value, while an empty list is a value like any other and
        // clears the reactions.
        const Message cleared = message.copyWith(std::nullopt, QList<convo::Reaction>());
        QVERIFY(!cleared.pinned());
        QVERIFY(cleared.reactions().isEmpty());
        // The changed copy is a message of its own; the original is left as it was.
        QVERIFY(!pinned.sharesFieldsWith(message));
        // The original was unpinned before the copy was pinned; seeing it unpinned still shows
        // that the change did not go through shared fields.
        QVERIFY(!message.pinned());
    }

    // Copies share their fields; a message moved away from still reads, as empty fields.
    void copiesShareAndMovedFromReadsEmpty()
    {
        Message message = read(R"({"content":"hello"})");
        const Message copy = message;
        QVERIFY(copy.sharesFieldsWith(message));
        // After the move two holders are left, taken and copy, and they still share the same
        // fields. The source must go on answering its getters with empty values instead of
        // reaching for fields it no longer has.
        const Message taken = std::move(message);
        QCOMPARE(taken.content(), std::optional<QString>("hello"));
        QVERIFY(taken.sharesFieldsWith(copy));
        QVERIFY(message.id().isEmpty()); // NOLINT(bugprone-use-after-move)
        QVERIFY(message.reactions().isEmpty());
        QVERIFY(!message.meetingDetails());
    }
};

QTEST_GUILESS_MAIN(MessageTest)
#include "message_test.moc"
