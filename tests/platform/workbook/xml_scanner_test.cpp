/*
 * Feeds XML to the streaming scanner in pieces of several sizes and checks what it hands on or how
 * it refuses. One test flattens the events into a string and compares it with an expected log;
 * another puts the same bytes through Qt's reader and requires the same outcome, apart from rows
 * marked as refused by the scanner alone. Small pieces cut names, references and multibyte
 * characters apart, so the scanner has to carry its state from one feed to the next. Input goes in
 * order, followed by a single finish.
 */
#include "platform/workbook/xml_scanner.h"

#include "tests/support/xml_readers_compared.h"

#include <QTest>

using pelorin::platform::XmlScanner;

namespace {

// Writes down what the scanner hands on: [name a=value] for a start, [/name] for an end, and
// the text with adjoining pieces joined.
class Log : public XmlScanner::Handler
{
public:
    // Plain appending hides where the scanner split a text, so one expected string serves every
    // piece size.
    QByteArray text;

    void onStart(QByteArrayView name,
                 const QVarLengthArray<XmlScanner::Attribute, 8> &attributes) override
    {
        text += "[" + name.toByteArray();
        // Values are logged without quotes, so one holding spaces reads as v=1 2 3.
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
    // Declared before the scanner that reports to it, so it is destroyed after it.
    Log log;
    // The 4 is the nesting limit that the rows "atDepth" and "nestedPastDepth" probe from both
    // sides.
    XmlScanner scanner(log, maxBytesWithoutToken, 4);
    try {
        // The last piece may be shorter: ten bytes in pieces of three go in as 3, 3, 3 and 1.
        // Empty input feeds nothing, so its refusal has to come from finish().
        for (qsizetype at = 0; at < xml.size(); at += pieceSize)
            scanner.feed(QByteArrayView(xml).sliced(at, std::min(pieceSize, xml.size() - at)));
        // Belongs inside the try block, since an unclosed "<a>" shows itself only when the input
        // ends.
        scanner.finish();
    } catch (const XmlScanner::Error &error) {
        // What was logged before the refusal is dropped; only the refusal's name is returned.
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
    void readsAsQtReads_data();
    void readsAsQtReads();
};

void XmlScannerTest::scans_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QByteArray>("expected");

    // The declaration and the line ends outside the root element leave no trace in the log.
    QTest::newRow("elementsAndText")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<a><b>one</b><c/>two</a>\n")
        << QByteArray("[a][b]one[/b][c][/c]two[/a]");
    QTest::newRow("attributesQuotedEitherWay")
        << QByteArray("<a x=\"1\" y = 'two' z=\"\"/>") << QByteArray("[a x=1 y=two z=][/a]");
    QTest::newRow("prefixesDroppedAndDeclarationsNotHandedOn")
        << QByteArray("<m:a xmlns:m=\"urn:m\" xmlns=\"urn:d\" m:id=\"7\"><m:b/></m:a>")
        << QByteArray("[a id=7][b][/b][/a]");
    // Decimal 65 gives A, hexadecimal 42 gives B and 20AC gives the three bytes E2 82 AC. The
    // result of "&amp;" is not read again as the start of a reference.
    QTest::newRow("references") << QByteArray(
        "<a v=\"&lt;&amp;&quot;&apos;&gt;\">&#65;&#x42;&#x20AC; &amp;c</a>")
                                << QByteArray("[a v=<&\"'>]AB\xE2\x82\xAC &c[/a]");
    // A CR LF pair and a lone CR each become one line feed in text, while a tab or line feed in a
    // value becomes a space. With pieces of one byte the CR and its LF arrive apart and must still
    // count as one.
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
    // The length is given because the literal holds zero bytes, at which a plain C string would
    // end. The bytes AC 20 are U+20AC, low byte first.
    QTest::newRow("utf16LittleEndianByMark")
        << QByteArray("\xFF\xFE<\0a\0>\0\xAC\x20<\0/\0a\0>\0", 18)
        << QByteArray("[a]\xE2\x82\xAC[/a]");
    // Without a mark, the leading 00 3C is what tells the encoding.
    QTest::newRow("utf16BigEndianByFirstBytes")
        << QByteArray("\0<\0a\0/\0>", 8) << QByteArray("[a][/a]");
    QTest::newRow("endTagWithSpace") << QByteArray("<a></a >") << QByteArray("[a][/a]");
    QTest::newRow("greaterThanInValue")
        << QByteArray("<a v=\"x>y\"/>") << QByteArray("[a v=x>y][/a]");

    // A DOCTYPE has a refusal of its own; a bare "<!ENTITY" outside one, in the list below, counts
    // as corrupted.
    QTest::newRow("doctype") << QByteArray("<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>")
                             << QByteArray("(declarations)");
    // The self-closing element inside is the fifth level, so it counts towards the depth like an
    // open one.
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
        // The input doubles as the row's name, so a failure shows the XML it concerns.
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
    // Each piece is far below the limit of 1024, so the count has to run on across pieces. Three
    // bytes go to the start tag: ten pieces bring 997 characters of text and the eleventh 1097,
    // with no end tag yet.
    QCOMPARE(scanned("<a>" + QByteArray(2000, 'x') + "</a>", 100), QByteArray("(too large)"));
    QCOMPARE(scanned("<a>" + QByteArray(1000, 'x') + "</a>", 100),
             "[a]" + QByteArray(1000, 'x') + "[/a]");
}

// Each row states both readers' verdicts, through one of three helpers. Qt refusing what the
// scanner accepts has no helper and no row.
void XmlScannerTest::readsAsQtReads_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("qtRefuses");
    QTest::addColumn<bool>("scannerRefuses");

    const auto read = [](const char *name, const QByteArray &xml) {
        QTest::newRow(name) << xml << false << false;
    };
    const auto refused = [](const char *name, const QByteArray &xml) {
        QTest::newRow(name) << xml << true << true;
    };
    // Not XML, though Qt's reader does not look there.
    const auto refusedByScannerAlone = [](const char *name, const QByteArray &xml) {
        QTest::newRow(name) << xml << false << true;
    };
    read("sheetRow",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<worksheet "
         "xmlns=\"urn:m\" xmlns:r=\"urn:r\"><sheetData><row r=\"1\" spans=\"1:2\"><c r=\"A1\" "
         "t=\"s\"><v>0</v></c></row></sheetData></worksheet>");
    read("prefixedAttributes",
         "<m:a xmlns:m=\"urn:m\" m:id=\"7\" xml:space=\"preserve\"><m:b/></m:a>");
    read("prefixDeclaredOnTheElement", "<a><p:b xmlns:p=\"urn:p\" p:x=\"1\"/></a>");
    read("namesOfEveryKind", "<_a.b-c1 x_y.z-1=\"v\"><\xC3\xA9l\xC3\xA8ve/></_a.b-c1>");
    read("commentsAndInstructions", "<a>x<!-- a - b -->y<?pi data?>z</a>");
    // The first section ends at the first "]]>", leaving "<b>]]", and the second adds ">", so the
    // joined text is "<b>]]>".
    read("cdataHoldingMarkup", "<a><![CDATA[<b>]]]]><![CDATA[>]]></a>");
    // Brackets are plain text as long as they do not form "]]>", which "cdataEndInText" shows
    // refused.
    read("closingBracketsAlone", "<a>]] ]> ]]</a>");
    // White space written as references keeps its own characters in a value, unlike literal tabs
    // and line ends, which become spaces.
    read("referencesInValues", "<a v=\"&#9;&#10;&#13;x&#x20AC;\"/>");
    read("supplementaryCharacters", "<a v=\"\xF0\x9D\x84\x9E\">\xF0\x9F\x98\x80</a>");
    read("whiteSpaceAround", "\n<a/>\n");
    // Past the first 256 bytes the pieces reach the decoder as cut, a pair's halves apart.
    const auto utf16 = [](const QString &text) {
        // Copies the string's 16-bit units as they lie in memory, which fits the FF FE mark on a
        // little-endian host. size() counts units, hence twice as many bytes.
        return QByteArray("\xFF\xFE", 2)
               + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    };
    // Worth 400 bytes in UTF-16, enough to push what follows past the first 256.
    const QString padding(200, u'x');
    // The mark, the start tag and the padding take 2 + 6 + 400 bytes, so the pair fills bytes 408
    // to 411. Pieces of five have a boundary at 410, right between its halves.
    read("utf16PairCutBetweenPieces",
         utf16(QStringLiteral("<a>") + padding + QString::fromUtf8("\xF0\x9F\x98\x80")
               + QStringLiteral("</a>")));
    // A decoded part's second mark is a character before the declaration.
    refused("utf16SecondByteOrderMark",
            QByteArray("\xFF\xFE", 2) + utf16(QStringLiteral("<?xml version=\"1.0\"?><a/>")));
    refusedByScannerAlone(
        "utf16LoneLowSurrogate",
        utf16(QStringLiteral("<a v=\"") + padding + QChar(0xDFDF) + QStringLiteral("\"/>")));
    refusedByScannerAlone(
        "utf16LoneHighSurrogate",
        utf16(QStringLiteral("<a>") + padding + QChar(0xD83D) + QStringLiteral("</a>")));
    refused("duplicateAttribute", "<a x=\"1\" x=\"2\"/>");
    // Both prefixes stand for the same namespace, so p:x and q:x are one name. Comparing the names
    // as written would miss it.
    refused("duplicateAttributeThroughPrefixes",
            "<a xmlns:p=\"urn:x\" xmlns:q=\"urn:x\" p:x=\"1\" q:x=\"2\"/>");
    read("repeatedDeclaration", "<a xmlns:p=\"urn:x\" xmlns:p=\"urn:x\"/>");
    refused("nameStartingWithDigit", "<1a/>");
    refused("attributeStartingWithDigit", "<a 1x=\"1\"/>");
    refused("nameStartingWithHyphen", "<-a/>");
    refused("nameHoldingDollar", "<a$b/>");
    // Qt refuses this character in an element's name, as the row above shows, but lets it pass in
    // an attribute's.
    refusedByScannerAlone("attributeHoldingDollar", "<a x$=\"1\"/>");
    refusedByScannerAlone("controlCharacterInInstruction", "<a><?p\x01?></a>");
    refusedByScannerAlone("attributeHoldingBackslash", "<a x\\y=\"1\"/>");
    // Split in two because a "b" straight after \x97 would be taken as another hexadecimal digit.
    refused("nameHoldingNonNameCharacter",
            "<a\xC3\x97"
            "b/>");
    refused("controlCharacterInText", "<a>x\x01y</a>");
    refused("controlCharacterInValue", "<a v=\"\x1F\"/>");
    refused("controlCharacterInComment", "<a><!--\x02--></a>");
    refused("nulInText", QByteArray("<a>x\0y</a>", 9));
    refused("invalidUtf8InText", "<a>caf\xE9</a>");
    refused("invalidUtf8InValue", "<a v=\"\xC3\x28\"/>");
    // C0 BC is a two-byte spelling of "<", which UTF-8 forbids; it must not pass as text or as
    // markup.
    refused("overlongUtf8", "<a>\xC0\xBC</a>");
    // These bytes would decode to U+D800, half of a surrogate pair.
    refused("encodedSurrogate", "<a>\xED\xA0\x80</a>");
    refused("truncatedSequence", "<a>\xE2\x82</a>");
    refused("nonCharacterFFFE", "<a>\xEF\xBF\xBE</a>");
    refused("doubleHyphenInComment", "<a><!-- a -- b --></a>");
    refused("commentEndingInHyphen", "<a><!-- a ---></a>");
    refused("cdataEndInText", "<a>x]]>y</a>");
    refused("undeclaredPrefixOnElement", "<p:a/>");
    refused("undeclaredPrefixOnAttribute", "<a p:x=\"1\"/>");
    // The prefix is declared on the sibling before, and its scope ended with that element.
    refused("prefixOutOfScope", "<a><b xmlns:p=\"urn:p\"/><p:c/></a>");
    refused("twoColons", "<a:b:c xmlns:a=\"urn:a\"/>");
    refused("emptyPrefixDeclaration", "<p:a xmlns:p=\"\"/>");
    refused("instructionWithoutTarget", "<a><? x?></a>");
    refused("instructionNamedXml", "<a><?XML x?></a>");
    refused("declarationOfAnotherVersion", "<?xml version=\"2.0\"?><a/>");
    refused("declarationWithoutVersion", "<?xml encoding=\"UTF-8\"?><a/>");
    refused("standaloneNeitherYesNorNo", "<?xml version=\"1.0\" standalone=\"maybe\"?><a/>");
    refused("lessThanInValue", "<a v=\"<\"/>");
    refused("endTagWithAttribute", "<a></a x=\"1\">");
}

void XmlScannerTest::readsAsQtReads()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, qtRefuses);
    QFETCH(bool, scannerRefuses);

    using pelorin::testing::XmlReading;
    const XmlReading qt = pelorin::testing::readWithQt(xml);
    // Pins Qt's own verdict, so a change in Qt's behaviour shows here and not as a fault of the
    // scanner.
    QCOMPARE(qt.outcome == XmlReading::Outcome::Refused, qtRefuses);
    // The largest size is longer than any row, so that pass reads the input uncut.
    for (const qsizetype pieceSize : {qsizetype(1), qsizetype(5), qsizetype(4096)}) {
        const XmlReading scanner = pelorin::testing::readWithScanner(xml, pieceSize);
        QCOMPARE(scanner.outcome == XmlReading::Outcome::Refused, scannerRefuses);
        // Runs for refused rows too, so it has to accept those that the scanner alone refuses.
        QVERIFY(pelorin::testing::readAlike(qt, scanner));
        // Events are compared only where the scanner accepts the input; what it handed on before a
        // refusal is left out.
        if (!scannerRefuses)
            QCOMPARE(scanner.events, qt.events);
    }
}

QTEST_GUILESS_MAIN(XmlScannerTest)
#include "xml_scanner_test.moc"
