/*
 * Checks the bytes that JsonWriter produces for strings, numbers and whole JSON values. Each test
 * slot is paired with a _data slot of the same name: Qt Test calls the data slot first, then runs
 * the test once per row, fetching the columns by name. Strings are also held against
 * QJsonDocument, so the writer may not drift from Qt's compact output for these rows.
 */
#include "platform/json/json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <limits>

using pelorin::platform::JsonWriter;

class JsonWriterTest : public QObject
{
    Q_OBJECT

private slots:
    void quotesText_data();
    void quotesText();
    void writesNumber_data();
    void writesNumber();
    void writesValue_data();
    void writesValue();
};

void JsonWriterTest::quotesText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");

    QString controls;
    // Collects U+0000 to U+001F, the range JSON forbids unescaped inside a string. Appending QChar
    // by QChar keeps the leading zero character, which a C string would end at.
    for (char16_t c = 0; c < 0x20; ++c)
        controls += QChar(c);

    QTest::newRow("plain") << "Hello" << QByteArray("\"Hello\"");
    QTest::newRow("empty") << "" << QByteArray("\"\"");
    QTest::newRow("quoteAndBackslash") << "a\"b\\c" << QByteArray("\"a\\\"b\\\\c\"");
    QTest::newRow("slashKept") << "a/b" << QByteArray("\"a/b\"");
    QTest::newRow("lineBreaks") << "a\nb\r\tc" << QByteArray("\"a\\nb\\r\\tc\"");
    QTest::newRow("controls") << controls
                              << QByteArray("\"\\u0000\\u0001\\u0002\\u0003\\u0004\\u0005\\u0006"
                                            "\\u0007\\b\\t\\n\\u000b\\f\\r\\u000e\\u000f\\u0010"
                                            "\\u0011\\u0012\\u0013\\u0014\\u0015\\u0016\\u0017"
                                            "\\u0018\\u0019\\u001a\\u001b\\u001c\\u001d\\u001e"
                                            "\\u001f\"");
    QTest::newRow("nonAsciiAsUtf8") << QString::fromUtf8("Zoë • 😀")
                                    << QByteArray("\"Zo\xc3\xab \xe2\x80\xa2 \xf0\x9f\x98\x80\"");
    // A high surrogate without its partner has no UTF-8 form, so it must be escaped. The "x" after
    // it shows that the following character is not swallowed as the missing half.
    QTest::newRow("loneSurrogate")
        << QString(QChar(0xD800)) + QLatin1Char('x') << QByteArray("\"\\ud800x\"");
}

void JsonWriterTest::quotesText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);

    QCOMPARE(JsonWriter::quote(text), expected);
    // The same bytes QJsonDocument writes for the text inside a list.
    const QByteArray reference = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // The brackets turn the quoted text into the same one-element list. The explicit QByteArray
    // gives both sides of QCOMPARE the same type even if the concatenation yields a builder
    // expression.
    QCOMPARE(QByteArray('[' + JsonWriter::quote(text) + ']'), reference);
}

void JsonWriterTest::writesNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("integral") << 42.0 << QByteArray("42");
    QTest::newRow("negativeIntegral") << -7.0 << QByteArray("-7");
    QTest::newRow("half") << 3.5 << QByteArray("3.5");
    QTest::newRow("shortestRoundTrip") << 0.1 << QByteArray("0.1");
    // In binary the sum is not the double nearest to 0.3, so 17 significant digits are needed to
    // read the same value back.
    QTest::newRow("sumKeepsDigits") << 0.1 + 0.2 << QByteArray("0.30000000000000004");
    QTest::newRow("huge") << 1e20 << QByteArray("1e+20");
    // JSON has no literal for infinity or NaN, so both rows expect null to keep the output
    // parseable.
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QByteArray("null");
    QTest::newRow("notANumber") << std::numeric_limits<double>::quiet_NaN() << QByteArray("null");
}

void JsonWriterTest::writesNumber()
{
    QFETCH(double, value);
    QFETCH(QByteArray, expected);

    QCOMPARE(JsonWriter::number(value), expected);
}

void JsonWriterTest::writesValue_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("null") << QJsonValue() << QByteArray("null");
    QTest::newRow("undefined") << QJsonValue(QJsonValue::Undefined) << QByteArray("null");
    QTest::newRow("true") << QJsonValue(true) << QByteArray("true");
    QTest::newRow("false") << QJsonValue(false) << QByteArray("false");
    QTest::newRow("integer") << QJsonValue(42) << QByteArray("42");
    // 2^53 + 1 is the first positive integer a double cannot hold; going through double would give
    // 9007199254740992.
    QTest::newRow("integerBeyondDouble")
        << QJsonValue(qint64(9007199254740993LL)) << QByteArray("9007199254740993");
    QTest::newRow("double") << QJsonValue(2.25) << QByteArray("2.25");
    QTest::newRow("string") << QJsonValue(QStringLiteral("x\"y")) << QByteArray("\"x\\\"y\"");
    QTest::newRow("array") << QJsonValue(QJsonArray{1, QStringLiteral("a"), QJsonValue()})
                           << QByteArray("[1,\"a\",null]");
    // QJsonObject sorts its keys, so "a" comes out first although "b" is listed first.
    QTest::newRow("object") << QJsonValue(
        QJsonObject{{QStringLiteral("b"), 1}, {QStringLiteral("a"), true}})
                            << QByteArray("{\"a\":true,\"b\":1}");
}

void JsonWriterTest::writesValue()
{
    QFETCH(QJsonValue, value);
    QFETCH(QByteArray, expected);

    QCOMPARE(JsonWriter::value(value), expected);
}

QTEST_GUILESS_MAIN(JsonWriterTest)
#include "json_writer_test.moc"
