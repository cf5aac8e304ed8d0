#include "platform/workbook/xml_scanner.h"

#include <QTest>

using pelorin::platform::XmlScanner;

namespace {

// Writes down what the scanner hands on: [name a=value] for a start, [/name] for an end, and
// the text with adjoining pieces joined.
class Log : public XmlScanner::Handler
{
public:
    QByteArray text;

    void onStart(QByteArrayView name,
                 const QVarLengthArray<XmlScanner::Attribute, 8> &attributes) override
    {
        text += "[" + name.toByteArray();
        for (const XmlScanner::Attribute &attribute : attributes)
            text += " " + attribute.name.toByteArray() + "=" + attribute.value.toByteArray();
        text += "]";
    }
    void onEnd(QByteArrayView name) override { text += "[/" + name.toByteArray() + "]"; }
    void onText(QByteArrayView piece) override { text += piece.toByteArray(); }
};

// The log of the whole input fed in pieces of the given size, or the refusal's name.
QByteArray scanned(const QByteArray &xml, qsizetype pieceSize, qint64 maxBytesWithoutToken = 1024)
{
    Log log;
    XmlScanner scanner(log, maxBytesWithoutToken, 4);
    try {
        for (qsizetype at = 0; at < xml.size(); at += pieceSize)
            scanner.feed(QByteArrayView(xml).sliced(at, std::min(pieceSize, xml.size() - at)));
        scanner.finish();
    } catch (const XmlScanner::Error &error) {
        switch (error.refusal) {
        case XmlScanner::Refusal::Declarations:
            return "(declarations)";
        case XmlScanner::Refusal::Corrupted:
            return "(corrupted)";
        case XmlScanner::Refusal::TooLarge:
            return "(too large)";
        }
    }
    return log.text;
}

} // namespace

class XmlScannerTest : public QObject
{
    Q_OBJECT

private slots:
    void scans_data();
    void scans();
    void longTextWithoutTokenRefused();
};

void XmlScannerTest::scans_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("elementsAndText")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<a><b>one</b><c/>two</a>\n")
        << QByteArray("[a][b]one[/b][c][/c]two[/a]");
    QTest::newRow("attributesQuotedEitherWay")
        << QByteArray("<a x=\"1\" y = 'two' z=\"\"/>") << QByteArray("[a x=1 y=two z=][/a]");
    QTest::newRow("prefixesDroppedAndDeclarationsNotHandedOn")
        << QByteArray("<m:a xmlns:m=\"urn:m\" xmlns=\"urn:d\" m:id=\"7\"><m:b/></m:a>")
        << QByteArray("[a id=7][b][/b][/a]");
    QTest::newRow("references") << QByteArray(
        "<a v=\"&lt;&amp;&quot;&apos;&gt;\">&#65;&#x42;&#x20AC; &amp;c</a>")
                                << QByteArray("[a v=<&\"'>]AB\xE2\x82\xAC &c[/a]");
    QTest::newRow("lineEndsAndAttributeSpaces")
        << QByteArray("<a v=\"1\t2\n3\">x\r\ny\rz</a>") << QByteArray("[a v=1 2 3]x\ny\nz[/a]");
    QTest::newRow("cdataAsItStands")
        << QByteArray("<a><![CDATA[<b>&amp;]]></a>") << QByteArray("[a]<b>&amp;[/a]");
    QTest::newRow("commentsAndInstructionsSkipped")
        << QByteArray("<!-- c --><?pi x?><a><!-- <b> --><?pi?>t</a><!-- end -->")
        << QByteArray("[a]t[/a]");
    QTest::newRow("byteOrderMark") << QByteArray("\xEF\xBB\xBF<a/>") << QByteArray("[a][/a]");
    // Other encodings are decoded on the way in; the handler sees UTF-8.
    QTest::newRow("latin1Declared")
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a v=\"\xE9\">\xFC</a>")
        << QByteArray("[a v=\xC3\xA9]\xC3\xBC[/a]");
    QTest::newRow("utf16LittleEndianByMark")
        << QByteArray("\xFF\xFE<\0a\0>\0\xAC\x20<\0/\0a\0>\0", 18)
        << QByteArray("[a]\xE2\x82\xAC[/a]");
    QTest::newRow("utf16BigEndianByFirstBytes")
        << QByteArray("\0<\0a\0/\0>", 8) << QByteArray("[a][/a]");
    QTest::newRow("endTagWithSpace") << QByteArray("<a></a >") << QByteArray("[a][/a]");
    QTest::newRow("greaterThanInValue")
        << QByteArray("<a v=\"x>y\"/>") << QByteArray("[a v=x>y][/a]");

    QTest::newRow("doctype") << QByteArray("<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>")
                             << QByteArray("(declarations)");
    QTest::newRow("nestedPastDepth")
        << QByteArray("<a><a><a><a><a/></a></a></a></a>") << QByteArray("(too large)");
    QTest::newRow("atDepth") << QByteArray("<a><a><a><a/></a></a></a>")
                             << QByteArray("[a][a][a][a][/a][/a][/a][/a]");
    for (const char *malformed : {"<a><b></a></b>",
                                  "<a>",
                                  "<a></a><b/>",
                                  "text<a/>",
                                  "<a/>text",
                                  "",
                                  "<a v=1/>",
                                  "<a v=\"1\"w=\"2\"/>",
                                  "<a v=\"<\"/>",
                                  "<a>&unknown;</a>",
                                  "<a>&#0;</a>",
                                  "<a>&#xD800;</a>",
                                  "<a>&#x110000;</a>",
                                  "<a>&amp</a>",
                                  "<a></b>",
                                  "</a>",
                                  "<a/ >",
                                  "<:a/>",
                                  "<a:/>",
                                  "<!ENTITY e \"x\"><a/>",
                                  "<a/><?xml version=\"1.0\"?>",
                                  "<?xml version=\"1.0\" encoding=\"x-none\"?><a/>",
                                  "<?xml version=\"1.0\" encoding=\"x?><a/>",
                                  "<a><![CDATA[x</a>"}) {
        QTest::newRow(malformed) << QByteArray(malformed) << QByteArray("(corrupted)");
    }
}

void XmlScannerTest::scans()
{
    QFETCH(QByteArray, xml);
    QFETCH(QByteArray, expected);

    // Tokens cut anywhere between two pieces read as when whole.
    for (const qsizetype pieceSize : {qsizetype(1), qsizetype(3), qsizetype(7), qsizetype(1024)})
        QCOMPARE(scanned(xml, pieceSize), expected);
}

void XmlScannerTest::longTextWithoutTokenRefused()
{
    QCOMPARE(scanned("<a>" + QByteArray(2000, 'x') + "</a>", 100), QByteArray("(too large)"));
    QCOMPARE(scanned("<a>" + QByteArray(1000, 'x') + "</a>", 100),
             "[a]" + QByteArray(1000, 'x') + "[/a]");
}

QTEST_GUILESS_MAIN(XmlScannerTest)
#include "xml_scanner_test.moc"
