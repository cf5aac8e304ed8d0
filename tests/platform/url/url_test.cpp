/*
 * Checks how Url percent-encodes, decodes, joins and parses web addresses. Qt Test pairs a test
 * with the slot of the same name plus _data: that slot fills a table, then the test body runs once
 * per row and fetches the columns by name. The encoders are checked alone first; joins and
 * qurlKeepsEncoding then pass the finished text through a QUrl and demand the same bytes back.
 * That second step matters because QUrl can normalise what it is given, so a correct string does
 * not yet prove a correct QUrl.
 */
#include "platform/url/url.h"

#include <QTest>
#include <QUrlQuery>

using pelorin::platform::Url;

// Makes the two types known to Qt's meta-object system, so that addColumn can store them in a test
// table and QFETCH can read them back.
Q_DECLARE_METATYPE(Url::QueryItems)
Q_DECLARE_METATYPE(Url::PathEnd)

class UrlTest : public QObject
{
    Q_OBJECT

private slots:
    void encodesSegment_data();
    void encodesSegment();
    void encodesFormValue_data();
    void encodesFormValue();
    void decodes_data();
    void decodes();
    void writesFormQuery_data();
    void writesFormQuery();
    void joins_data();
    void joins();
    void qurlKeepsEncoding_data();
    void qurlKeepsEncoding();
    void parsesUnencodedText();
};

// Letters, digits and - . _ ~ pass unchanged; other characters become the percent-encoded bytes of
// their UTF-8 form, with capital hex digits. The same rows are used for path segments, for query
// values and, read backwards, for decode.
void UrlTest::encodesSegment_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("number") << "42"
                            << "42";
    QTest::newRow("unreservedUnchanged") << "abc-1_2.x~"
                                         << "abc-1_2.x~";
    QTest::newRow("uuid") << "3f2a9c1e-7b4d-4e8a-9f10-0c2d3e4f5a6b"
                          << "3f2a9c1e-7b4d-4e8a-9f10-0c2d3e4f5a6b";
    QTest::newRow("slashAndBlank") << "a/b c"
                                   << "a%2Fb%20c";
    QTest::newRow("questionAndHash") << "a?b#c"
                                     << "a%3Fb%23c";
    QTest::newRow("ampersandEqualsPlus") << "a&b=c+d"
                                         << "a%26b%3Dc%2Bd";
    // A percent sign in the input is plain text and is encoded itself. Left alone, it would read
    // as the start of an escape when decoded.
    QTest::newRow("percent") << "100%"
                             << "100%25";
    // RFC 3986 allows several of these signs unescaped in a path, yet the encoder is expected to
    // escape them too.
    QTest::newRow("subDelims") << "!$'()*,;:@"
                               << "%21%24%27%28%29%2A%2C%3B%3A%40";
    QTest::newRow("nonAsciiAsUtf8") << QStringLiteral("é•") << "%C3%A9%E2%80%A2";
    // One character outside the basic plane is two UTF-16 units in a QString but must give one
    // four-byte UTF-8 sequence, not two encoded surrogates.
    QTest::newRow("emoji") << QStringLiteral("😀") << "%F0%9F%98%80";
    QTest::newRow("empty") << ""
                           << "";
}

void UrlTest::encodesSegment()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    QCOMPARE(Url::encodeSegment(text), expected);
    QCOMPARE(Url::encodeQueryValue(text), expected);
    // Decoding the expected text must restore the input, so each row has to be reversible.
    QCOMPARE(Url::decode(expected), text);
}

// Form encoding differs from encodeSegment in the blank, which becomes a plus sign. A real plus
// must therefore be written as %2B, or the two could not be told apart.
void UrlTest::encodesFormValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("blankAsPlus") << "John Smith"
                                 << "John+Smith";
    QTest::newRow("plusEncoded") << "a+b"
                                 << "a%2Bb";
    QTest::newRow("searchWithSigns") << "a&b #c"
                                     << "a%26b+%23c";
    QTest::newRow("email") << "jane.doe@x.io"
                           << "jane.doe%40x.io";
    QTest::newRow("plainId") << "abc-1_2.x~"
                             << "abc-1_2.x~";
}

void UrlTest::encodesFormValue()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    QCOMPARE(Url::encodeFormValue(text), expected);
}

void UrlTest::decodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("fileName") << "a%20b.pdf"
                              << "a b.pdf";
    QTest::newRow("utf8") << "r%C3%A9sum%C3%A9.docx" << QStringLiteral("résumé.docx");
    // decode does not undo form encoding: a plus stays a plus, so text from encodeFormValue does
    // not come back whole when it held blanks.
    QTest::newRow("plusKept") << "a+b"
                              << "a+b";
    QTest::newRow("plain") << "report.xlsx"
                           << "report.xlsx";
}

void UrlTest::decodes()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    QCOMPARE(Url::decode(text), expected);
}

void UrlTest::writesFormQuery_data()
{
    QTest::addColumn<Url::QueryItems>("items");
    QTest::addColumn<QString>("expected");

    QTest::newRow("inOrder") << Url::QueryItems{{"corvale", "c1"}, {"limit", "20"}, {"offset", "0"}}
                             << "corvale=c1&limit=20&offset=0";
    // An item whose value is nullopt still appears, as its bare key without an equals sign:
    // corvale&limit=20.
    QTest::newRow("noneWritesKeyAlone")
        << Url::QueryItems{{"corvale", std::nullopt}, {"limit", "20"}} << "corvale&limit=20";
    QTest::newRow("emptyWritesKeyAlone")
        << Url::QueryItems{{"board_id", "b1"}, {"search", ""}} << "board_id=b1&search";
    QTest::newRow("valuesEncoded")
        << Url::QueryItems{{"search", "Ann & Bob=1"}} << "search=Ann+%26+Bob%3D1";
    // Keys go through the same form encoding as values, so a blank in a key becomes a plus.
    QTest::newRow("keyEncoded") << Url::QueryItems{{"a b", "c"}} << "a+b=c";
    QTest::newRow("empty") << Url::QueryItems{} << "";
}

void UrlTest::writesFormQuery()
{
    QFETCH(Url::QueryItems, items);
    QFETCH(QString, expected);

    QCOMPARE(Url::formQuery(items), expected);
}

void UrlTest::joins_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QStringList>("segments");
    QTest::addColumn<Url::QueryItems>("query");
    QTest::addColumn<Url::PathEnd>("end");
    QTest::addColumn<QString>("expected");

    const QString base = QStringLiteral("https://api.pelorin.test");
    QTest::newRow("pathWithId") << base << QStringList{"board", "tasks", "42", "move"}
                                << Url::QueryItems{} << Url::PathEnd::Slash
                                << "https://api.pelorin.test/board/tasks/42/move/";
    // A slash inside a segment is data. It becomes %2F and must not split the segment into two
    // path levels.
    QTest::newRow("idEncoded") << base << QStringList{"meet", "rooms", "a/b c"} << Url::QueryItems{}
                               << Url::PathEnd::Slash
                               << "https://api.pelorin.test/meet/rooms/a%2Fb%20c/";
    QTest::newRow("baseSlashNotDoubled")
        << base + QStringLiteral("/") << QStringList{"core", "corvales"} << Url::QueryItems{}
        << Url::PathEnd::Slash << "https://api.pelorin.test/core/corvales/";
    QTest::newRow("withQuery") << base << QStringList{"board", "tasks"}
                               << Url::QueryItems{{"board", "7"}} << Url::PathEnd::Slash
                               << "https://api.pelorin.test/board/tasks/?board=7";
    // The query is form-encoded (a+b) while segments use %20. With NoSlash the question mark
    // follows the last segment directly.
    QTest::newRow("noSlash") << base << QStringList{"users", "users"}
                             << Url::QueryItems{{"search", "a b"}} << Url::PathEnd::NoSlash
                             << "https://api.pelorin.test/users/users?search=a+b";
    QTest::newRow("noSegments") << base << QStringList{} << Url::QueryItems{} << Url::PathEnd::Slash
                                << "https://api.pelorin.test/";
}

void UrlTest::joins()
{
    QFETCH(QString, base);
    QFETCH(QStringList, segments);
    QFETCH(Url::QueryItems, query);
    QFETCH(Url::PathEnd, end);
    QFETCH(QString, expected);

    const QString joined = Url::join(base, segments, query, end);
    QCOMPARE(joined, expected);
    const QUrl url = Url::toUrl(joined);
    QVERIFY(url.isValid());
    // Comparing the encoded bytes shows that QUrl neither decoded nor re-encoded any part of the
    // joined address.
    QCOMPARE(url.toEncoded(), expected.toUtf8());
}

void UrlTest::qurlKeepsEncoding_data()
{
    QTest::addColumn<QString>("value");

    QTest::newRow("slashAndBlank") << "a/b c";
    QTest::newRow("querySigns") << "a&b=c#d?e+f%";
    QTest::newRow("nonAscii") << QStringLiteral("Zoë • 😀");
    QTest::newRow("subDelims") << "!$'()*,;:@[]";
}

void UrlTest::qurlKeepsEncoding()
{
    QFETCH(QString, value);

    const QString base = QStringLiteral("https://api.pelorin.test/drive/");
    const QString segment = Url::encodeSegment(value);
    // The query value uses encodeQueryValue, not the form encoding, because QUrlQuery leaves a
    // plus sign as it is and would not turn it back into a blank.
    const QString text =
        base + segment + QStringLiteral("/?search=") + Url::encodeQueryValue(value);
    const QUrl url = Url::toUrl(text);
    QVERIFY(url.isValid());
    QCOMPARE(QString::fromUtf8(url.toEncoded()), text);
    QCOMPARE(url.toString(QUrl::FullyEncoded), text);
    QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded), value);
}

// Contrasts the two ways in: parse accepts raw text and repairs it, while toUrl accepts only text
// that is already encoded.
void UrlTest::parsesUnencodedText()
{
    // The raw blank becomes %20 while the existing %2F is kept; encoding the percent sign again
    // would give %252F.
    const QUrl url = Url::parse(
        QStringLiteral("https://api.pelorin.test/chat/channels/shared-channels/?user_id=a b%2F"));
    QVERIFY(url.isValid());
    QCOMPARE(
        url.toEncoded(),
        QByteArray("https://api.pelorin.test/chat/channels/shared-channels/?user_id=a%20b%2F"));
    QVERIFY(!Url::toUrl(QStringLiteral("https://api.pelorin.test/a b/")).isValid());
    QCOMPARE(Url::toUrl(QStringLiteral("https://api.pelorin.test/a%2Fb%20c")).toEncoded(),
             QByteArray("https://api.pelorin.test/a%2Fb%20c"));
}

QTEST_GUILESS_MAIN(UrlTest)
#include "url_test.moc"
