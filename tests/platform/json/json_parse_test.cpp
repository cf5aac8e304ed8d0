/*
 * Holds the quick JSON reader to the behaviour of Qt's own parser. Each row supplies only a text;
 * QJsonDocument decides whether it should be accepted and what it should yield, and both parseJson
 * and readJsonDocument must agree. A byte order mark inside a string is the one accepted
 * difference, so it has its own test with a fixed expected value.
 */
#include "platform/json/json_parse.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QTest>

using namespace pelorin::platform;

namespace {

// Arrays nested to the given depth: 3 gives "[[[]]]".
QByteArray nested(int depth)
{
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}

} // namespace

class JsonParseTest : public QObject
{
    Q_OBJECT

private slots:
    // Whatever Qt's reader makes of a text, the quick reader makes the same: the value, or a
    // refusal.
    void agreesWithQt_data()
    {
        QTest::addColumn<QByteArray>("json");
        // Just over one mebibyte in a single string, ending in an escaped newline, to cover a text
        // far longer than the other rows.
        const QByteArray longLine = "[{\"insert\":\"" + QByteArray(1024 * 1024, 'w') + "\\n\"}]";
        // Rows hold no expected result, so a new case needs only a name and a text. In
        // escapedLoneByte the literal is split after \x84 because a hex escape in C++ takes as
        // many hex digits as follow and would swallow the "00". The deepest and tooDeep rows sit
        // on either side of Qt's nesting limit of 1024.
        const QList<std::pair<const char *, QByteArray>> rows{
            {"delta",
             "[{\"insert\":\"Hi \"},{\"insert\":\"there\",\"attributes\":{\"bold\":true}},"
             "{\"insert\":\"\\n\",\"attributes\":{\"header\":2}}]"},
            {"escapes", "[\"\\\" \\\\ \\/ \\b \\f \\n \\r \\t\"]"},
            {"unicodeEscapes", "[\"\\u00e9\\u4E2D \\ud83d\\ude00\"]"},
            {"loneSurrogate", "[\"a\\ud800b\"]"},
            {"rawUnicode", "[\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\"]"},
            {"empties", "[{},[],\"\",{\"\":\"\"}]"},
            {"repeatedKey", "{\"a\":1,\"b\":2,\"a\":3}"},
            {"numbers", "[0,-0,12,-7,1.5,2e3,1E-2,-0.25e+2,9223372036854775807]"},
            {"wholeDoubles", "[-0.0,1.0,2.5e1,-1e2]"},
            {"pastWholeRange", "[9223372036854775808,-9223372036854775809]"},
            {"pointWithoutDigits", "[1.]"},
            {"exponentWithoutDigits", "[1e]"},
            {"loneMinus", "[-]"},
            {"leadingZero", "[01]"},
            {"infinite", "[1e400]"},
            {"blanks", " \t\r\n[ 1 , { \"a\" : true } ]\n "},
            {"byteOrderMark", "\xef\xbb\xbf[1]"},
            {"literals", "[true,false,null]"},
            {"badLiteral", "[tru]"},
            {"trailingComma", "[1,]"},
            {"missingColon", "{\"a\" 1}"},
            {"bareKey", "{a:1}"},
            {"garbageAfter", "[1] x"},
            {"twoDocuments", "[1][2]"},
            {"controlInString", "[\"a\tb\"]"},
            {"unknownEscape", "[\"\\x41\"]"},
            {"escapedMultiByte", "[\"\\\xc3\xa9\"]"},
            {"escapedLoneByte",
             "[\"\\\x84"
             "00\"]"},
            {"markInString", "{\"\xef\xbb\xbf\\\"k\":[\"\xef\xbb\xbf\"]}"},
            {"shortUnicode", "[\"\\u12\"]"},
            {"badHex", "[\"\\u12g4\"]"},
            {"unterminated", "[\"abc"},
            {"escapeAtEnd", "[\"abc\\"},
            {"invalidUtf8", "[\"\xc3\x28\"]"},
            {"bareString", "\"text\""},
            {"bareNumber", "42"},
            {"empty", ""},
            {"onlyBlanks", "   "},
            {"deepest", nested(1024)},
            {"tooDeep", nested(1025)},
            {"longLine", longLine},
        };
        for (const auto &[name, json] : rows)
            QTest::newRow(name) << json;
    }

    void keepsAByteOrderMarkInAString()
    {
        // The literal is split for the same reason: "a" is a hex digit and would join \xbf.
        const std::optional<QJsonValue> value = parseJson("[\"\xef\xbb\xbf"
                                                          "a\"]");
        QVERIFY(value);
        QCOMPARE(value->toArray().first().toString(), QString(QChar(0xfeff)) + u'a');
    }

    void agreesWithQt()
    {
        QFETCH(QByteArray, json);
        QJsonParseError error;
        const QJsonDocument qt = QJsonDocument::fromJson(json, &error);
        const std::optional<QJsonValue> ours = parseJson(json);
        // Where Qt refuses the text, both readers must return nothing, and there is no value left
        // to compare.
        if (error.error != QJsonParseError::NoError) {
            QVERIFY2(!ours, qPrintable(error.errorString()));
            QVERIFY(!readJsonDocument(json));
            return;
        }
        QVERIFY(ours);
        // Qt drops a byte order mark at the start of a string without an escape, and only when
        // it is read; the quick reader keeps it as the character it is.
        if (json.indexOf("\xef\xbb\xbf", 1) >= 0)
            return;
        // Variants give the document and the value a common form to compare. The search above
        // starts at byte 1, so a mark at the very start of the text, as in the byteOrderMark row,
        // still reaches this comparison; for markInString only acceptance by parseJson is checked.
        QCOMPARE(ours->toVariant(), qt.toVariant());
        // Whichever reader the text goes to, it reads the same.
        const std::optional<QJsonValue> chosen = readJsonDocument(json);
        QVERIFY(chosen);
        QCOMPARE(chosen->toVariant(), qt.toVariant());
    }
};

QTEST_GUILESS_MAIN(JsonParseTest)
#include "json_parse_test.moc"
