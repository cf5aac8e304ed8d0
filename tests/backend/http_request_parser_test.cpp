/*
 * Feeds whole and cut-off request texts to HttpRequestParser::parse and checks what comes back. A
 * data-driven test compares status, body, upgrade flag and byte count over many inputs, and a
 * fixed one looks at method, target, header order and the point where a request ends. No socket or
 * server is involved, since the parser takes a plain byte array.
 */
#include "tests/backend/http_request_parser.h"

#include <QTest>

using pelorin::testing::HttpRequestParser;

class HttpRequestParserTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this with parse() by the _data suffix and runs parse() once for each row, so
    // the two names must change together.
    void parse_data();
    void parse();
    void keepsHeadersInOrder();
};

void HttpRequestParserTest::parse_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("isUpgrade");

    const auto complete = int(HttpRequestParser::Status::Complete);
    const auto incomplete = int(HttpRequestParser::Status::Incomplete);
    const auto malformed = int(HttpRequestParser::Status::Malformed);

    QTest::newRow("noBody") << QByteArray("GET /a/ HTTP/1.1\r\nHost: x\r\n\r\n") << complete
                            << QByteArray() << false;
    QTest::newRow("contentLength")
        << QByteArray("POST /a/ HTTP/1.1\r\nContent-Length: 4\r\n\r\nbody") << complete
        << QByteArray("body") << false;
    QTest::newRow("headNotDone") << QByteArray("GET /a/ HTTP/1.1\r\nHost: x\r\n") << incomplete
                                 << QByteArray() << false;
    // Ten bytes are announced and four are present. The lower-case header name must still be
    // recognised, or the request would look complete without a body.
    QTest::newRow("bodyNotDone") << QByteArray(
        "POST /a/ HTTP/1.1\r\ncontent-length: 10\r\n\r\nbody")
                                 << incomplete << QByteArray() << false;
    // The first chunk's four bytes are b, o, CR and LF, so a line break inside the data must not
    // end it. The second chunk has an extension after its size.
    QTest::newRow("chunked") << QByteArray("POST /a/ HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"
                                           "4\r\nbo\r\n\r\n3;x=y\r\ndy!\r\n0\r\n\r\n")
                             << complete << QByteArray("bo\r\ndy!") << false;
    QTest::newRow("chunkedNotDone")
        << QByteArray("POST /a/ HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nbody\r\n")
        << incomplete << QByteArray() << false;
    QTest::newRow("webSocketHandshake")
        << QByteArray("GET /ws/chat/1/?token=t HTTP/1.1\r\nUpgrade: websocket\r\n"
                      "Connection: Upgrade\r\n\r\n")
        << complete << QByteArray() << true;
    QTest::newRow("badRequestLine")
        << QByteArray("HELLO\r\n\r\n") << malformed << QByteArray() << false;
    QTest::newRow("badLength") << QByteArray("POST /a/ HTTP/1.1\r\nContent-Length: many\r\n\r\n")
                               << malformed << QByteArray() << false;
    QTest::newRow("headerWithoutColon")
        << QByteArray("GET /a/ HTTP/1.1\r\nbroken\r\n\r\n") << malformed << QByteArray() << false;
}

void HttpRequestParserTest::parse()
{
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, isUpgrade);

    const auto result = HttpRequestParser::parse(input);
    QCOMPARE(int(result.status), status);
    // The body, flag and byte count are compared for complete requests only; the body given in
    // other rows is not checked.
    if (result.status != HttpRequestParser::Status::Complete)
        return;
    QCOMPARE(result.body, body);
    QCOMPARE(result.isWebSocketUpgrade, isUpgrade);
    QCOMPARE(result.consumed, input.size());
}

void HttpRequestParserTest::keepsHeadersInOrder()
{
    // With no Content-Length the request ends at the blank line, so the trailing text must stay
    // outside consumed.
    const QByteArray input = "PATCH /users/user-profile/me/?x=1 HTTP/1.1\r\n"
                             "Authorization: Token t\r\nX-A:  spaced  \r\n\r\nrest-of-next";
    const auto result = HttpRequestParser::parse(input);

    QCOMPARE(result.status, HttpRequestParser::Status::Complete);
    QCOMPARE(result.method, QByteArray("PATCH"));
    QCOMPARE(result.target, QByteArray("/users/user-profile/me/?x=1"));
    QCOMPARE(result.headers.size(), 2);
    QCOMPARE(result.headers.at(0).first, QByteArray("Authorization"));
    QCOMPARE(result.headers.at(1).second, QByteArray("spaced"));
    QCOMPARE(result.consumed, input.indexOf("rest"));
}

QTEST_GUILESS_MAIN(HttpRequestParserTest)
#include "http_request_parser_test.moc"
