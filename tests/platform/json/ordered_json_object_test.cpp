/*
 * Checks that OrderedJsonObject and OrderedJsonArray write their contents in the order they were
 * added, where QJsonObject would sort the keys. Values enter through JsonFragment, which takes
 * strings, numbers, booleans, null, optionals, Qt JSON types and nested ordered containers. The
 * tests build a body by chained append calls or from a braced list and compare the bytes of
 * toJson. Some outputs are also parsed with QJsonDocument, to show that they are valid JSON and
 * not just the expected text.
 */
#include "platform/json/ordered_json_object.h"

#include "platform/json/ordered_json_array.h"

#include <QJsonDocument>
#include <QTest>

#include <optional>

using pelorin::platform::OrderedJsonArray;
using pelorin::platform::OrderedJsonObject;

class OrderedJsonObjectTest : public QObject
{
    Q_OBJECT

private slots:
    void keepsInsertionOrder();
    void writesEachKindOfValue_data();
    void writesEachKindOfValue();
    void repeatedKeyKeepsItsPlace();
    void nestsOrderedValues();
    void escapesKeysAndValues();
    void buildsFromList();
    void writesEmptyContainers();
};

void OrderedJsonObjectTest::keepsInsertionOrder()
{
    OrderedJsonObject body;
    // The keys are deliberately not alphabetical, so a sorted container underneath would fail the
    // comparison. The chain has to fill body itself, since the checks below read body and not the
    // result of the last append.
    body.append(QStringLiteral("title"), QStringLiteral("Plan"))
        .append(QStringLiteral("description"), QStringLiteral(""))
        .append(QStringLiteral("room"), QStringLiteral("r1"))
        .append(QStringLiteral("corvale"), QStringLiteral("c9"));

    QCOMPARE(body.toJson(),
             QByteArray(R"({"title":"Plan","description":"","room":"r1","corvale":"c9"})"));
    QCOMPARE(body.keys(),
             QStringList({QStringLiteral("title"),
                          QStringLiteral("description"),
                          QStringLiteral("room"),
                          QStringLiteral("corvale")}));
    QVERIFY(body.contains(u"room"));
    // Key lookup respects case: "room" was added, "Room" was not.
    QVERIFY(!body.contains(u"Room"));
    QCOMPARE(body.size(), 4);
}

void OrderedJsonObjectTest::writesEachKindOfValue_data()
{
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("expected");

    // Taking a JsonFragment makes each argument go through its implicit conversion, as it would in
    // a direct append call. The object is written out at once, so the table holds finished bytes
    // and the conversions already run while the rows are built.
    const auto one = [](const pelorin::platform::JsonFragment &value) {
        return OrderedJsonObject().append(QStringLiteral("v"), value).toJson();
    };
    QTest::newRow("qstring") << one(QStringLiteral("text")) << QByteArray(R"({"v":"text"})");
    // A string literal decays to a pointer, which C++ would rather turn into bool than into a
    // class type; this row would show true if the text conversion were lost.
    QTest::newRow("literal") << one("text") << QByteArray(R"({"v":"text"})");
    QTest::newRow("latin1") << one(QLatin1StringView("abc")) << QByteArray(R"({"v":"abc"})");
    QTest::newRow("int") << one(42) << QByteArray(R"({"v":42})");
    QTest::newRow("negativeInt") << one(-3) << QByteArray(R"({"v":-3})");
    // 2^53 + 1 does not fit a double exactly, so this fails if 64-bit integers are converted to
    // floating point on the way.
    QTest::newRow("int64") << one(qint64(9007199254740993LL))
                           << QByteArray(R"({"v":9007199254740993})");
    // QList::size returns qsizetype, so container sizes must be accepted without a cast and
    // without an ambiguous overload.
    QTest::newRow("size") << one(QList<int>{1, 2, 3}.size()) << QByteArray(R"({"v":3})");
    QTest::newRow("integralDouble") << one(2.0) << QByteArray(R"({"v":2})");
    QTest::newRow("double") << one(0.1) << QByteArray(R"({"v":0.1})");
    QTest::newRow("true") << one(true) << QByteArray(R"({"v":true})");
    QTest::newRow("false") << one(false) << QByteArray(R"({"v":false})");
    QTest::newRow("null") << one(nullptr) << QByteArray(R"({"v":null})");
    // An empty optional still writes its key, with null as the value; the pair is not dropped.
    QTest::newRow("absentOptional") << one(std::optional<QString>()) << QByteArray(R"({"v":null})");
    QTest::newRow("presentOptional") << one(std::optional<QString>(QStringLiteral("2024-01-15")))
                                     << QByteArray(R"({"v":"2024-01-15"})");
    QTest::newRow("jsonValue") << one(QJsonValue(7)) << QByteArray(R"({"v":7})");
    QTest::newRow("undefinedJsonValue")
        << one(QJsonValue(QJsonValue::Undefined)) << QByteArray(R"({"v":null})");
    QTest::newRow("stringList") << one(QStringList{QStringLiteral("a@x.io"), QStringLiteral("b")})
                                << QByteArray(R"({"v":["a@x.io","b"]})");
    QTest::newRow("emptyStringList") << one(QStringList()) << QByteArray(R"({"v":[]})");
    // The order z, a is already lost inside QJsonObject, which sorts its keys, before the value
    // reaches append. Only nested ordered objects keep their order, as nestsOrderedValues shows.
    QTest::newRow("qjsonObject") << one(
        QJsonObject{{QStringLiteral("z"), 1}, {QStringLiteral("a"), 2}})
                                 << QByteArray(R"({"v":{"a":2,"z":1}})");
    QTest::newRow("qjsonArray") << one(QJsonArray{1, QStringLiteral("x")})
                                << QByteArray(R"({"v":[1,"x"]})");
}

void OrderedJsonObjectTest::writesEachKindOfValue()
{
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, expected);

    QCOMPARE(written, expected);
    // QJsonDocument::fromJson returns a null document on a parse error, so this confirms that the
    // bytes are well-formed apart from matching the expected text.
    QVERIFY(!QJsonDocument::fromJson(written).isNull());
}

void OrderedJsonObjectTest::repeatedKeyKeepsItsPlace()
{
    OrderedJsonObject body;
    body.append(QStringLiteral("a"), 1)
        .append(QStringLiteral("b"), 2)
        .append(QStringLiteral("a"), 3);

    // The second "a" overwrites the value 1 with 3 in the first position instead of moving the key
    // to the end or writing it twice, so the size stays 2.
    QCOMPARE(body.toJson(), QByteArray(R"({"a":3,"b":2})"));
    QCOMPARE(body.size(), 2);
}

void OrderedJsonObjectTest::nestsOrderedValues()
{
    OrderedJsonObject role;
    role.append(QStringLiteral("user_id"), QStringLiteral("u1"))
        .append(QStringLiteral("role"), QStringLiteral("admin"));
    OrderedJsonArray roles;
    // One element is a named object and the other a temporary built from a list; both must nest as
    // objects, not as quoted text.
    roles.append(role).append(
        OrderedJsonObject{{QStringLiteral("user_id"), QStringLiteral("u2")},
                          {QStringLiteral("role"), QStringLiteral("member")}});
    OrderedJsonObject body;
    body.append(QStringLiteral("name"), QStringLiteral("Team"))
        .append(QStringLiteral("memberRoles"), roles)
        .append(QStringLiteral("settings"),
                OrderedJsonObject{{QStringLiteral("z"), 1}, {QStringLiteral("a"), 2}});

    // "settings" keeps z before a, unlike the qjsonObject row above, so the order holds at inner
    // levels too.
    QCOMPARE(body.toJson(),
             QByteArray(R"({"name":"Team","memberRoles":[{"user_id":"u1","role":"admin"},)"
                        R"({"user_id":"u2","role":"member"}],"settings":{"z":1,"a":2}})"));
}

void OrderedJsonObjectTest::escapesKeysAndValues()
{
    OrderedJsonObject body;
    body.append(QStringLiteral("quote\"key"), QStringLiteral("line\nbreak \\ \"q\" é"));

    const QByteArray json = body.toJson();
    QCOMPARE(json, QByteArray("{\"quote\\\"key\":\"line\\nbreak \\\\ \\\"q\\\" \xc3\xa9\"}"));
    // Reading the text back proves that the escapes in both key and value decode to the original
    // characters.
    const QJsonObject back = QJsonDocument::fromJson(json).object();
    QCOMPARE(back.value(QStringLiteral("quote\"key")).toString(),
             QStringLiteral("line\nbreak \\ \"q\" é"));
}

void OrderedJsonObjectTest::buildsFromList()
{
    const OrderedJsonObject body{{QStringLiteral("member_id"), QStringLiteral("m1")},
                                 {QStringLiteral("role"), QStringLiteral("moderator")},
                                 {QStringLiteral("position"), 2}};

    QCOMPARE(body.toJson(), QByteArray(R"({"member_id":"m1","role":"moderator","position":2})"));
    // Elements of different types share one braced list because each converts to a fragment on its
    // own.
    const OrderedJsonArray list{1, "two", nullptr, 3.5, false};
    QCOMPARE(list.toJson(), QByteArray(R"([1,"two",null,3.5,false])"));
}

void OrderedJsonObjectTest::writesEmptyContainers()
{
    QCOMPARE(OrderedJsonObject().toJson(), QByteArray("{}"));
    QCOMPARE(OrderedJsonArray().toJson(), QByteArray("[]"));
    QVERIFY(OrderedJsonObject().isEmpty());
}

QTEST_GUILESS_MAIN(OrderedJsonObjectTest)
#include "ordered_json_object_test.moc"
