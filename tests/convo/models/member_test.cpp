/*
 * Checks how a Member is read from JSON and written back: which text serves as its name, how ids
 * and roles are normalised, and when the member id is written. The table rows hold a JSON record
 * and the four values its getters should give; a last test compares the written bytes.
 */
#include "convo/models/member.h"

#include "platform/json/json_read.h"

#include <QTest>

using namespace pelorin;
using convo::Member;

class MemberTest : public QObject
{
    Q_OBJECT

private slots:
    void fromJson_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("memberId");

        QTest::newRow("named") << QByteArray(R"({"id":"u1","name":"Ann","role":"admin"})") << "u1"
                               << "Ann"
                               << "admin"
                               << "none";
        // A name of blanks only counts as missing, so the email takes its place.
        QTest::newRow("blankNameFallsBackToEmail")
            << QByteArray(R"({"id":"u1","name":"   ","email":"a@b.c"})") << "u1"
            << "a@b.c"
            << "member"
            << "none";
        QTest::newRow("nameNotTextFallsBackToEmail")
            << QByteArray(R"({"id":"u1","name":5,"email":"a@b.c"})") << "u1"
            << "a@b.c"
            << "member"
            << "none";
        // With neither a usable name nor an email, the fixed text "Unnamed" is the last resort.
        QTest::newRow("neitherIsUnnamed") << QByteArray(R"({"id":"u1","name":""})") << "u1"
                                          << "Unnamed"
                                          << "member"
                                          << "none";
        QTest::newRow("roleLowerCased")
            << QByteArray(R"({"id":"u1","name":"A","role":"Admin"})") << "u1"
            << "A"
            << "admin"
            << "none";
        // Ids sent as numbers are kept as text, 12 as "12".
        QTest::newRow("numericIds") << QByteArray(R"({"id":12,"memberId":34,"name":"A"})") << "12"
                                    << "A"
                                    << "member"
                                    << "34";
        // A missing id becomes the literal text "null", whereas a null memberId stays absent.
        QTest::newRow("missingIdIsNullText")
            << QByteArray(R"({"name":"A","memberId":null})") << "null"
            << "A"
            << "member"
            << "none";
    }

    void fromJson()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, role);
        QFETCH(QString, memberId);

        const Member member = Member::fromJson(platform::readObject(json));
        QCOMPARE(member.id(), id);
        QCOMPARE(member.name(), name);
        QCOMPARE(member.role(), role);
        // "none" stands for an absent member id, so no row can use it as a real one.
        QCOMPARE(member.memberId().value_or(QStringLiteral("none")), memberId);
    }

    void toJsonWritesMemberIdOnlyWhenSet()
    {
        // The number 1 is written as text and the role in lower case; the key memberId is left out
        // when there is none.
        QCOMPARE(Member::fromJson(platform::readObject(R"({"id":1,"role":"Moderator"})")).toJson(),
                 QByteArray(R"({"id":"1","role":"moderator"})"));
        QCOMPARE(Member::fromJson(platform::readObject(R"({"id":"1","memberId":"m"})")).toJson(),
                 QByteArray(R"({"id":"1","role":"member","memberId":"m"})"));
    }
};

QTEST_GUILESS_MAIN(MemberTest)
#include "member_test.moc"
