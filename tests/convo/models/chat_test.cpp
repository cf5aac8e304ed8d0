/*
 * Checks how a Chat is read from JSON, copied with new last-message values and written back. JSON
 * text goes through platform::readObject into Chat::fromJson, and the result is compared through
 * its getters or its toJson text; membersText first flattens the member list to one string so that
 * it fits a table column. Most tests come as a pair, a _data method filling a table and a method
 * that Qt Test runs once per row. The tests share no state, so their order does not matter.
 */
#include "convo/models/chat.h"

#include "platform/json/json_read.h"

#include <QTest>

using namespace pelorin;
using convo::Chat;

namespace {

// Keeps an absent list apart from an empty one: "none" for the first, "[]" for the second. A
// member with id 7, no name and the default role reads "7||member".
QString membersText(const Chat &chat)
{
    if (!chat.members())
        return QStringLiteral("none");
    QStringList members;
    for (const auto &member : *chat.members())
        members.append(member.id() + QLatin1Char('|') + member.name() + QLatin1Char('|')
                       + member.role());
    return QLatin1Char('[') + members.join(QLatin1Char(',')) + QLatin1Char(']');
}

} // namespace

class ChatTest : public QObject
{
    Q_OBJECT

private slots:
    void fromJson_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("isGroup");
        QTest::addColumn<bool>("isMeeting");
        QTest::addColumn<QString>("members");
        QTest::addColumn<QString>("lastMessage");
        QTest::addColumn<qint64>("unreadCount");

        // The optional keys are left out here, so this row pins the defaults: no member list,
        // empty last message, nothing unread.
        QTest::newRow("directWithoutExtras")
            << QByteArray(R"({"id":"c1","channel_type":"direct"})") << false << false << "none"
            << "" << qint64(0);
        QTest::newRow("group") << QByteArray(
            R"({"id":"c1","channel_type":"group","unread_count":3})")
                               << true << false << "none"
                               << "" << qint64(3);
        QTest::newRow("meeting") << QByteArray(R"({"id":"c1","channel_type":"meeting"})") << false
                                 << true << "none"
                                 << "" << qint64(0);
        // The type is matched with its case: "Group" is not "group", so both flags stay false.
        QTest::newRow("otherTypeIsDirect")
            << QByteArray(R"({"id":"c1","channel_type":"Group"})") << false << false << "none"
            << "" << qint64(0);
        // A null list counts as absent, while the empty array of the next row stays a list without
        // entries.
        QTest::newRow("membersNull")
            << QByteArray(R"({"id":"c1","members":null})") << false << false << "none"
            << "" << qint64(0);
        QTest::newRow("membersEmpty")
            << QByteArray(R"({"id":"c1","members":[]})") << false << false << "[]"
            << "" << qint64(0);
        // A bare entry becomes a member whose id is the entry as text: the number 7 gives id "7",
        // an empty name and the role "member".
        QTest::newRow("membersNumberAndText") << QByteArray(R"({"id":"c1","members":[7,"u-2"]})")
                                              << false << false << "[7||member,u-2||member]"
                                              << "" << qint64(0);
        QTest::newRow("latestWithContent")
            << QByteArray(R"({"id":"c1","latest_message":{"content":"hi"}})") << false << false
            << "none"
            << "hi" << qint64(0);
        QTest::newRow("latestContentNull")
            << QByteArray(R"({"id":"c1","latest_message":{"content":null}})") << false << false
            << "none"
            << "" << qint64(0);
    }

    void fromJson()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, isGroup);
        QFETCH(bool, isMeeting);
        QFETCH(QString, members);
        QFETCH(QString, lastMessage);
        QFETCH(qint64, unreadCount);

        const Chat chat = Chat::fromJson(platform::readObject(json));
        QCOMPARE(chat.id(), QStringLiteral("c1"));
        QCOMPARE(chat.isGroup(), isGroup);
        QCOMPARE(chat.isMeeting(), isMeeting);
        QCOMPARE(membersText(chat), members);
        QCOMPARE(chat.lastMessage(), lastMessage);
        QCOMPARE(chat.unreadCount(), unreadCount);
        // No row carries a created_at, so the time has to be absent even where there is a latest
        // message.
        QVERIFY(!chat.lastMessageTime());
        // A missing room identifier reads as a set optional holding empty text, not as nullopt.
        QCOMPARE(chat.roomIdentifier(), std::optional<QString>(QString()));
    }

    void lastMessageTimeIsLocal()
    {
        const Chat chat = Chat::fromJson(platform::readObject(
            R"({"id":"c1","latest_message":{"content":null,"created_at":"2024-05-01T10:00:00Z"}})"));
        QVERIFY(chat.lastMessageTime());
        // QDateTime compares instants, so a value still in UTC would pass the comparison below;
        // the time spec needs its own check.
        QCOMPARE(chat.lastMessageTime()->timeSpec(), Qt::LocalTime);
        QCOMPARE(*chat.lastMessageTime(),
                 QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC).toLocalTime());
    }

    // The text of each row is a valid JSON object, so the failure comes from the record and not
    // from parsing. A chat refuses a numeric id, although a member in its list may be given as a
    // number.
    void badRecordsFail_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("noId") << QByteArray(R"({"name":"x"})");
        QTest::newRow("numberId") << QByteArray(R"({"id":5})");
        QTest::newRow("nameNotText") << QByteArray(R"({"id":"c1","name":3})");
        QTest::newRow("timeNotIso")
            << QByteArray(R"({"id":"c1","latest_message":{"created_at":"soon"}})");
    }

    void badRecordsFail()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(std::exception, Chat::fromJson(platform::readObject(json)));
    }

    // The three arguments replace the last message, its time and the unread count; the rest has to
    // come over from the source chat. JSON's "\/" is just an escaped slash, hence the plain
    // slashes in the expected avatar.
    void copyWithKeepsDescriptionAndAvatar()
    {
        const Chat team = Chat::fromJson(platform::readObject(
            R"({"id":"c1","channel_type":"group","description":"d","avatar":"http:\/\/a/p.png"})"));
        const QDateTime when(QDate(2024, 1, 2), QTime(3, 4));
        const Chat copy = team.copyWith(QStringLiteral("new"), when, 4);
        QCOMPARE(copy.lastMessage(), QStringLiteral("new"));
        QCOMPARE(copy.lastMessageTime(), std::optional<QDateTime>(when));
        QCOMPARE(copy.unreadCount(), qint64(4));
        QCOMPARE(copy.description(), std::optional<QString>(QStringLiteral("d")));
        QCOMPARE(copy.avatar(), std::optional<QString>(QStringLiteral("http://a/p.png")));
        QVERIFY(copy.isGroup());
    }

    void toJson_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QByteArray>("written");
        // The avatar is read but not written, the two flags are written as false when missing, and
        // an absent member list is written as null.
        QTest::newRow("meetingWithoutMembers")
            << QByteArray(
                   R"({"id":"c1","name":"M","channel_type":"meeting","avatar":"x","room_id":"r"})")
            << QByteArray(
                   R"({"id":"c1","name":"M","channel_type":"meeting","is_starred":false,"is_archived":false,"members":null,"room_id":"r"})");
        // Members are written as bare ids, so the number 1 comes back as the text "1". The missing
        // name and room become empty text.
        QTest::newRow("directWithMembers")
            << QByteArray(R"({"id":"c1","is_starred":true,"members":[1,"b"]})")
            << QByteArray(
                   R"({"id":"c1","name":"","channel_type":"direct","is_starred":true,"is_archived":false,"members":["1","b"],"room_id":""})");
    }

    void toJson()
    {
        QFETCH(QByteArray, json);
        QFETCH(QByteArray, written);
        // The bytes are compared, so the order of the keys and the lack of spaces are part of what
        // is expected.
        QCOMPARE(Chat::fromJson(platform::readObject(json)).toJson(), written);
    }
};

QTEST_GUILESS_MAIN(ChatTest)
#include "chat_test.moc"
