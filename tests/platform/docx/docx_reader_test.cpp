#include "platform/docx/docx_reader.h"

#include "platform/docx/docx_error.h"
#include "platform/docx/docx_writer.h"
#include "platform/workbook/zip_archive_writer.h"

#include <QtTest>

using pelorin::platform::Delta;
using pelorin::platform::DocxError;
using pelorin::platform::DocxLimits;
using pelorin::platform::DocxReader;
using pelorin::platform::DocxWriter;
using pelorin::platform::ZipArchiveWriter;

Q_DECLARE_METATYPE(DocxLimits)

namespace {

const QByteArray kW = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

// A document made of body XML, and optionally styles and numbering parts.
QByteArray documentOf(const QByteArray &body,
                      const QByteArray &styles = {},
                      const QByteArray &numbering = {},
                      const QByteArray &prologue = {})
{
    ZipArchiveWriter zip;
    zip.add(QStringLiteral("[Content_Types].xml"),
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>");
    zip.add(QStringLiteral("_rels/.rels"),
            "<Relationships "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
            "2006/relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>");
    QByteArray rels = "<Relationships "
                      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    if (!styles.isEmpty()) {
        rels += "<Relationship Id=\"s\" Type=\"http://x/styles\" Target=\"styles.xml\"/>";
        zip.add(QStringLiteral("word/styles.xml"),
                "<w:styles " + kW + ">" + styles + "</w:styles>");
    }
    if (!numbering.isEmpty()) {
        rels += "<Relationship Id=\"n\" Type=\"http://x/numbering\" Target=\"numbering.xml\"/>";
        zip.add(QStringLiteral("word/numbering.xml"),
                "<w:numbering " + kW + ">" + numbering + "</w:numbering>");
    }
    zip.add(QStringLiteral("word/_rels/document.xml.rels"), rels + "</Relationships>");
    zip.add(QStringLiteral("word/document.xml"),
            prologue + "<w:document " + kW + "><w:body>" + body + "</w:body></w:document>");
    return zip.finish();
}

QString refusalOf(const QByteArray &bytes, const DocxLimits &limits = {})
{
    try {
        DocxReader::decode(bytes, limits);
    } catch (const DocxError &error) {
        return QString::fromUtf8(error.what());
    }
    return QStringLiteral("(read)");
}

} // namespace

class DocxReaderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsBody_data();
    void readsBody();
    void writtenDocumentReadsBack_data();
    void writtenDocumentReadsBack();
    void refusesHostileOrForeignInput_data();
    void refusesHostileOrForeignInput();
};

void DocxReaderTest::readsBody_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("plainParagraphs")
        << documentOf("<w:p><w:r><w:t>One</w:t></w:r></w:p><w:p><w:r><w:t>Two</w:t></w:r></w:p>")
        << QByteArray(R"([{"insert":"One\nTwo\n"}])");
    QTest::newRow("runFormats")
        << documentOf("<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>B</w:t></w:r>"
                      "<w:r><w:rPr><w:i/><w:u w:val=\"single\"/></w:rPr><w:t>IU</w:t></w:r>"
                      "<w:r><w:rPr><w:b w:val=\"0\"/><w:u w:val=\"none\"/></w:rPr>"
                      "<w:t xml:space=\"preserve\"> plain</w:t></w:r></w:p>")
        << QByteArray(R"([{"insert":"B","attributes":{"bold":true}},)"
                      R"({"insert":"IU","attributes":{"italic":true,"underline":true}},)"
                      R"({"insert":" plain\n"}])");
    QTest::newRow("paragraphMarkFormatIsNoRunFormat")
        << documentOf("<w:p><w:pPr><w:rPr><w:b/></w:rPr></w:pPr><w:r><w:t>x</w:t></w:r></w:p>")
        << QByteArray(R"([{"insert":"x\n"}])");
    QTest::newRow("headingsByStyleName")
        << documentOf("<w:p><w:pPr><w:pStyle w:val=\"Titre1\"/></w:pPr><w:r><w:t>A</w:t></w:r>"
                      "</w:p><w:p><w:pPr><w:pStyle w:val=\"Heading3\"/></w:pPr><w:r><w:t>C</w:t>"
                      "</w:r></w:p>",
                      "<w:style w:type=\"paragraph\" w:styleId=\"Titre1\">"
                      "<w:name w:val=\"heading 1\"/></w:style>")
        << QByteArray(R"([{"insert":"A"},{"insert":"\n","attributes":{"header":1}},)"
                      R"({"insert":"C"},{"insert":"\n","attributes":{"header":3}}])");
    QTest::newRow("listsByNumbering")
        << documentOf("<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"7\"/></w:numPr>"
                      "</w:pPr><w:r><w:t>a</w:t></w:r></w:p>"
                      "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"1\"/><w:numId w:val=\"7\"/></w:numPr>"
                      "</w:pPr><w:r><w:t>b</w:t></w:r></w:p>"
                      "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"8\"/></w:numPr>"
                      "</w:pPr><w:r><w:t>c</w:t></w:r></w:p>",
                      {},
                      "<w:abstractNum w:abstractNumId=\"3\"><w:lvl w:ilvl=\"0\"><w:numFmt "
                      "w:val=\"bullet\"/></w:lvl><w:lvl w:ilvl=\"1\"><w:numFmt w:val=\"decimal\"/>"
                      "</w:lvl></w:abstractNum><w:abstractNum w:abstractNumId=\"4\"><w:lvl "
                      "w:ilvl=\"0\"><w:numFmt w:val=\"lowerRoman\"/></w:lvl></w:abstractNum>"
                      "<w:num w:numId=\"7\"><w:abstractNumId w:val=\"3\"/></w:num>"
                      "<w:num w:numId=\"8\"><w:abstractNumId w:val=\"4\"/></w:num>")
        << QByteArray(
               R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"bullet"}},)"
               R"({"insert":"b"},{"insert":"\n","attributes":{"indent":1,"list":"ordered"}},)"
               R"({"insert":"c"},{"insert":"\n","attributes":{"list":"ordered"}}])");
    QTest::newRow("listByStyleAlone")
        << documentOf("<w:p><w:pPr><w:pStyle w:val=\"ListNumber\"/></w:pPr><w:r><w:t>n</w:t>"
                      "</w:r></w:p>")
        << QByteArray(R"([{"insert":"n"},{"insert":"\n","attributes":{"list":"ordered"}}])");
    QTest::newRow("tabsBreaksAndLeftOuts")
        << documentOf("<w:p><w:r><w:t>a</w:t><w:tab/><w:t>b</w:t><w:br/><w:t>c</w:t>"
                      "<w:br w:type=\"page\"/></w:r><w:del><w:r><w:delText>gone</w:delText>"
                      "</w:r></w:del><w:r><w:instrText>PAGE</w:instrText></w:r></w:p>")
        << QByteArray("[{\"insert\":\"a\\tb\xE2\x80\xA8"
                      "c\\n\"}]");
    QTest::newRow("tableCellsInOrder")
        << documentOf("<w:tbl><w:tr><w:tc><w:p><w:r><w:t>c1</w:t></w:r></w:p></w:tc>"
                      "<w:tc><w:p><w:r><w:t>c2</w:t></w:r></w:p></w:tc></w:tr></w:tbl>")
        << QByteArray(R"([{"insert":"c1\nc2\n"}])");
    QTest::newRow("emptyBody") << documentOf({}) << QByteArray(R"([{"insert":"\n"}])");
    QTest::newRow("emptyParagraph") << documentOf("<w:p/>") << QByteArray(R"([{"insert":"\n"}])");
}

void DocxReaderTest::readsBody()
{
    QFETCH(QByteArray, document);
    QFETCH(QByteArray, expected);
    QCOMPARE(DocxReader::decode(document).toJson(), expected);
}

void DocxReaderTest::writtenDocumentReadsBack_data()
{
    QTest::addColumn<QByteArray>("delta");

    QTest::newRow("empty") << Delta::emptyDocumentJson();
    QTest::newRow("formats") << QByteArray(
        R"([{"insert":"Plain "},{"insert":"bold","attributes":{"bold":true}},)"
        R"({"insert":" & <all>","attributes":{"bold":true,"italic":true,)"
        R"("underline":true}},{"insert":"\n"}])");
    QTest::newRow("headingsAndLists") << QByteArray(
        R"([{"insert":"Title"},{"insert":"\n","attributes":{"header":1}},)"
        R"({"insert":"Sub"},{"insert":"\n","attributes":{"header":2}},)"
        R"({"insert":"Small"},{"insert":"\n","attributes":{"header":3}},)"
        R"({"insert":"dot"},{"insert":"\n","attributes":{"list":"bullet"}},)"
        R"({"insert":"deep"},{"insert":"\n","attributes":{"indent":2,"list":"bullet"}},)"
        R"({"insert":"one"},{"insert":"\n","attributes":{"list":"ordered"}},)"
        R"({"insert":" spaced\ttab \n"}])");
}

void DocxReaderTest::writtenDocumentReadsBack()
{
    QFETCH(QByteArray, delta);
    const std::optional<Delta> written = Delta::fromJson(delta);
    QVERIFY(written);
    QCOMPARE(DocxReader::decode(DocxWriter::encode(*written)).toJson(), delta);
}

void DocxReaderTest::refusesHostileOrForeignInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<DocxLimits>("limits");
    QTest::addColumn<QString>("refusal");

    const DocxLimits defaults;
    QTest::newRow("notAnArchive") << QByteArray("plain text, not a document") << defaults
                                  << QStringLiteral("The file is not a .docx document.");
    {
        ZipArchiveWriter zip;
        zip.add(QStringLiteral("xl/workbook.xml"), "<workbook/>");
        QTest::newRow("archiveWithoutDocument")
            << zip.finish() << defaults << QStringLiteral("The file is not a .docx document.");
    }
    QTest::newRow("brokenXml") << documentOf("<w:p><w:r><w:t>x</w:r></w:p>") << defaults
                               << QStringLiteral("The document is damaged and cannot be read.");
    QTest::newRow("entityExpansion")
        << documentOf("<w:p><w:r><w:t>&lol9;</w:t></w:r></w:p>",
                      {},
                      {},
                      "<?xml version=\"1.0\"?><!DOCTYPE w:document [<!ENTITY lol \"lol\">"
                      "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
                      "<!ENTITY lol9 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]>")
        << defaults
        << QStringLiteral("The document contains XML declarations that are not accepted.");
    {
        // Forty megabytes of white space deflate to a few dozen kilobytes: far past the ratio.
        ZipArchiveWriter zip;
        zip.setCompressionLevel(9);
        zip.add(QStringLiteral("word/document.xml"),
                "<w:document " + kW + "><w:body><w:p><w:r><w:t>" + QByteArray(40 * 1024 * 1024, ' ')
                    + "</w:t></w:r></w:p></w:body></w:document>");
        QTest::newRow("zipBomb") << zip.finish() << defaults
                                 << QStringLiteral("The document is too large to import.");
    }
    {
        DocxLimits small;
        small.maxParagraphs = 3;
        QTest::newRow("tooManyParagraphs")
            << documentOf(QByteArray("<w:p/>").repeated(4)) << small
            << QStringLiteral("The document is too large to import.");
    }
    {
        DocxLimits small;
        small.maxTextChars = 10;
        QTest::newRow("tooMuchText")
            << documentOf("<w:p><w:r><w:t>" + QByteArray(11, 'x') + "</w:t></w:r></w:p>") << small
            << QStringLiteral("The document is too large to import.");
    }
}

void DocxReaderTest::refusesHostileOrForeignInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(DocxLimits, limits);
    QFETCH(QString, refusal);
    QCOMPARE(refusalOf(bytes, limits), refusal);
}

QTEST_GUILESS_MAIN(DocxReaderTest)
#include "docx_reader_test.moc"
