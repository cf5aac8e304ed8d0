/*
 * Covers the JSON reading helpers from three sides: which texts are accepted, whether the outer
 * value has the requested shape, and whether object members come back in the order they were
 * written. Failures are expected as JsonError, with the message telling bad syntax from a wrong
 * shape. The ordered readers share one rule for repeated keys: the first occurrence fixes the
 * position and the last one supplies the value.
 */
#include "platform/json/json_read.h"

#include "platform/json/json_error.h"

#include <QJsonObject>
#include <QTest>

using namespace pelorin::platform;

class JsonReadTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the slot ending in _data first to fill the table, then the slot of the same
    // name once per row, so the two names must stay matched.
    void readsAnyValue_data();
    void readsAnyValue();
    void rejectsText_data();
    void rejectsText();
    void checksShape();
    void keepsKeyOrder_data();
    void keepsKeyOrder();
    void readsEntriesInOrder();
    void readsRawEntriesInOrder();
    void readsRawElementsInOrder();
    void readsManyKeys();
    void orderedReadRejectsNonObject_data();
    void orderedReadRejectsNonObject();
};

void JsonReadTest::readsAnyValue_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QJsonValue>("expected");

    QTest::newRow("object") << QByteArray(R"({"a":1})") << QJsonValue(QJsonObject{{"a", 1}});
    QTest::newRow("array") << QByteArray(R"([1,"b"])") << QJsonValue(QJsonArray{1, "b"});
    QTest::newRow("bareString") << QByteArray(R"("text")") << QJsonValue("text");
    QTest::newRow("bareNumber") << QByteArray(" 42 ") << QJsonValue(42);
    // A default QJsonValue is null, so this row expects a real null value and not an error.
    QTest::newRow("bareNull") << QByteArray("null") << QJsonValue();
    QTest::newRow("bareTrue") << QByteArray("true") << QJsonValue(true);
}

void JsonReadTest::readsAnyValue()
{
    QFETCH(QByteArray, json);
    QFETCH(QJsonValue, expected);

    QCOMPARE(readValue(json), expected);
}

void JsonReadTest::rejectsText_data()
{
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("blank") << QByteArray("   ");
    QTest::newRow("html") << QByteArray("<html>Server Error</html>");
    QTest::newRow("plainText") << QByteArray("Not found");
    QTest::newRow("unclosedObject") << QByteArray(R"({"a":1)");
    // Put inside brackets, "1,2" would become the valid list [1,2]. A reader that handles bare
    // values by wrapping them has to check that exactly one element came out; this row and the
    // next catch one that does not.
    QTest::newRow("twoValues") << QByteArray("1,2");
    QTest::newRow("twoObjects") << QByteArray("{},{}");
    QTest::newRow("closingFirst") << QByteArray("][");
    QTest::newRow("trailingComma") << QByteArray(R"({"a":1,})");
}

void JsonReadTest::rejectsText()
{
    QFETCH(QByteArray, json);

    // The same bad text must be refused by readers of different result types, so the syntax check
    // cannot depend on which one is called.
    QVERIFY_THROWS_EXCEPTION(JsonError, readValue(json));
    QVERIFY_THROWS_EXCEPTION(JsonError, readObject(json));
    QVERIFY_THROWS_EXCEPTION(JsonError, orderedKeys(json));
    try {
        // The macro above has already shown that this call throws; it is repeated only to look at
        // the message.
        readValue(json);
    } catch (const JsonError &error) {
        QVERIFY(QString::fromUtf8(error.what()).startsWith(QStringLiteral("Invalid JSON")));
    }
}

void JsonReadTest::checksShape()
{
    // Blanks around the object are allowed.
    QCOMPARE(readObject(R"( {"id":"x"} )").value(QStringLiteral("id")).toString(),
             QStringLiteral("x"));
    QCOMPARE(readArray("[1,2]").size(), 2);
    try {
        // Valid JSON of the wrong shape gets its own message, not the "Invalid JSON" one.
        readObject("[1]");
        QFAIL("a list was read as an object");
    } catch (const JsonError &error) {
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Expected a JSON object"));
    }
    try {
        readArray(R"({"results":[]})");
        QFAIL("an object was read as a list");
    } catch (const JsonError &error) {
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Expected a JSON list"));
    }
    QVERIFY_THROWS_EXCEPTION(JsonError, readObject(R"("text")"));
}

void JsonReadTest::keepsKeyOrder_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("unsortedKeys") << QByteArray(R"({"zeta":1,"alpha":2,"mid":3})")
                                  << QStringList{"zeta", "alpha", "mid"};
    QTest::newRow("listThenText") << QByteArray(R"({"password":[],"detail":"Too short"})")
                                  << QStringList{"password", "detail"};
    QTest::newRow("blanksEverywhere")
        << QByteArray(" \n{ \"b\" :\t1 ,\r\n \"a\" : [ 1 , { \"x\" : 2 } ] } \n")
        << QStringList{"b", "a"};
    // Only the outermost keys count: "inner", "deep" and "x" must not show up.
    QTest::newRow("nestedKeysNotListed")
        << QByteArray(R"({"outer":{"inner":1,"deep":{"x":[]}},"next":null})")
        << QStringList{"outer", "next"};
    // The value of "a" is the text },{"b":[ once unescaped. A scan that ignored strings would
    // close the object at its brace, and one that mishandled the escaped quotes would end the
    // string early and lose "c".
    QTest::newRow("bracketsInsideStrings")
        << QByteArray(R"({"a":"},{\"b\":[","c":"x,y"})") << QStringList{"a", "c"};
    QTest::newRow("escapedKey") << QByteArray(R"({"qu\"ote":1,"\u00e9t\u00e9":2})")
                                << QStringList{"qu\"ote", QStringLiteral("été")};
    // The second "a" adds no entry and does not move the first, so the list is a, b and not b, a.
    QTest::newRow("repeatedKeyFirstPlace")
        << QByteArray(R"({"a":1,"b":2,"a":3})") << QStringList{"a", "b"};
    QTest::newRow("empty") << QByteArray("{}") << QStringList();
}

void JsonReadTest::keepsKeyOrder()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, expected);

    QCOMPARE(orderedKeys(json), expected);
}

void JsonReadTest::readsEntriesInOrder()
{
    // QJsonObject would sort these keys, so the source order can only survive in a list of pairs.
    const JsonEntries entries = readOrderedEntries(
        R"({"username":["This field is required."],"email":"bad","n":7,"a":1,"a":{"k":true}})");

    // Five members give four entries because "a" occurs twice. The entry at index 3 holds the
    // later value, the object, in place of 1.
    QCOMPARE(entries.size(), 4);
    QCOMPARE(entries[0].first, QStringLiteral("username"));
    QCOMPARE(entries[0].second, QJsonValue(QJsonArray{"This field is required."}));
    QCOMPARE(entries[1].first, QStringLiteral("email"));
    QCOMPARE(entries[1].second, QJsonValue("bad"));
    QCOMPARE(entries[2].second, QJsonValue(7));
    QCOMPARE(entries[3].first, QStringLiteral("a"));
    QCOMPARE(entries[3].second, QJsonValue(QJsonObject{{"k", true}}));
}

void JsonReadTest::readsRawEntriesInOrder()
{
    const RawJsonEntries entries =
        readRawEntries(R"({"b" : { "z":1, "a":2 } ,"a":[1, 2],"b":"last"})");

    // "b" comes first and last in the text: its entry stays at index 0 but now holds the raw
    // "last", quotes included.
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0].first, QStringLiteral("b"));
    QCOMPARE(entries[0].second, QByteArray(R"("last")"));
    QCOMPARE(entries[1].second, QByteArray("[1, 2]"));
    // The bytes of a value are kept as written, with inner blanks and "z" before "a"; the blanks
    // around it are not part of it.
    QCOMPARE(readRawEntries(R"({"e":{ "z":1, "a":2 }})")[0].second,
             QByteArray(R"({ "z":1, "a":2 })"));
}

void JsonReadTest::readsRawElementsInOrder()
{
    // The "]" and the comma inside strings must not end an element, and the blanks between
    // elements are dropped.
    QCOMPARE(readRawElements("[ {\"z\":1,\"a\":[2,\"]\"]} , \"x,y\", [] ]"),
             QList<QByteArray>({"{\"z\":1,\"a\":[2,\"]\"]}", "\"x,y\"", "[]"}));
    QVERIFY(readRawElements(" [ ] ").isEmpty());
    QVERIFY_THROWS_EXCEPTION(JsonError, readRawElements("{}"));
}

// A reply with a hundred thousand keys, the first one repeated at the end: read in a moment
// when the reader is linear, in seconds when each key is compared with every earlier one.
void JsonReadTest::readsManyKeys()
{
    // Large enough for quadratic work to show: comparing each key with the earlier ones would take
    // about five thousand million comparisons.
    constexpr int count = 100000;
    QByteArray json = "{";
    for (int i = 0; i < count; ++i)
        json += "\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ",";
    // The loop leaves a comma after its last member, so this one is also needed to make the text
    // valid. It brings the members to 100001 while the distinct keys stay at 100000.
    json += R"("k0":"again"})";

    const JsonEntries entries = readOrderedEntries(json);
    QCOMPARE(entries.size(), count);
    QCOMPARE(entries.first().first, QStringLiteral("k0"));
    QCOMPARE(entries.first().second, QJsonValue("again"));
    // The repeated k0 must update the first entry and not be appended, so the last entry is still
    // k99999.
    QCOMPARE(entries.last().first, QStringLiteral("k%1").arg(count - 1));
    QCOMPARE(entries.last().second, QJsonValue(count - 1));
    QCOMPARE(orderedKeys(json).size(), count);
}

void JsonReadTest::orderedReadRejectsNonObject_data()
{
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("list") << QByteArray("[1]");
    // The text is a JSON string whose content happens to look like an object; it must be refused
    // and not parsed a second time.
    QTest::newRow("string") << QByteArray(R"("{\"a\":1}")");
    QTest::newRow("notJson") << QByteArray("oops");
}

void JsonReadTest::orderedReadRejectsNonObject()
{
    QFETCH(QByteArray, json);

    QVERIFY_THROWS_EXCEPTION(JsonError, readOrderedEntries(json));
}

QTEST_GUILESS_MAIN(JsonReadTest)
#include "json_read_test.moc"
