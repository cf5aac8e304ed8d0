/*
 * Pins down the plain text that textOfValue gives for JSON values of different kinds. The data
 * slot fills a table and Qt Test runs writesValueAsText once per row, while a separate test covers
 * a lookup that finds nothing.
 */
#include "platform/json/json_text.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using pelorin::platform::textOfValue;

class JsonTextTest : public QObject
{
    Q_OBJECT

private slots:
    void writesValueAsText_data();
    void writesValueAsText();
    void absentKeyReadsNull();
};

void JsonTextTest::writesValueAsText_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("integer") << QJsonValue(42) << "42";
    QTest::newRow("integralDouble") << QJsonValue(42.0) << "42";
    QTest::newRow("negative") << QJsonValue(-5) << "-5";
    QTest::newRow("fraction") << QJsonValue(3.5) << "3.5";
    // Above 2^53, so a detour through double would change the last digits; the row expects all
    // nineteen.
    QTest::newRow("largeInteger") << QJsonValue(qint64(1234567890123456789LL))
                                  << "1234567890123456789";
    QTest::newRow("true") << QJsonValue(true) << "true";
    QTest::newRow("false") << QJsonValue(false) << "false";
    // A string at the top level comes back bare, without quotes or escapes, whereas the one inside
    // the list row below keeps its quotes.
    QTest::newRow("stringUnchanged") << QJsonValue("a \"quoted\" text\n") << "a \"quoted\" text\n";
    QTest::newRow("emptyString") << QJsonValue("") << "";
    QTest::newRow("null") << QJsonValue() << "null";
    QTest::newRow("undefined") << QJsonValue(QJsonValue::Undefined) << "null";
    QTest::newRow("object") << QJsonValue(QJsonObject{{"id", 1}, {"name", "x"}})
                            << R"({"id":1,"name":"x"})";
    QTest::newRow("list") << QJsonValue(QJsonArray{1, "a", QJsonValue()}) << R"([1,"a",null])";
}

void JsonTextTest::writesValueAsText()
{
    QFETCH(QJsonValue, value);
    QFETCH(QString, expected);

    QCOMPARE(textOfValue(value), expected);
}

void JsonTextTest::absentKeyReadsNull()
{
    const QJsonObject object{{"present", 7}};
    // QJsonObject::value gives Undefined, not Null, for a missing key, so this reaches the
    // undefined case through a real lookup.
    QCOMPARE(textOfValue(object.value(QStringLiteral("missing"))), QStringLiteral("null"));
    QCOMPARE(textOfValue(object.value(QStringLiteral("present"))), QStringLiteral("7"));
}

QTEST_GUILESS_MAIN(JsonTextTest)
#include "json_text_test.moc"
