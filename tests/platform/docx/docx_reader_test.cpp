/*
 * Checks that Word documents decode into the expected deltas, that deltas survive being written
 * and read again, and that unsuitable input is refused with the right message. Small packages are
 * built in memory from XML fragments, decoded, and compared with exact JSON, while refusals are
 * reduced to their message text so that one table can hold successes and failures. The same large
 * delta serves both the direct round trip and a second one in which python-docx opens and saves
 * the document in between. That second test needs an interpreter on the machine and is skipped
 * when the docx module is absent.
 */
#include "platform/docx/docx_reader.h"

#include "platform/docx/docx_error.h"
#include "platform/docx/docx_writer.h"
#include "platform/workbook/xml_entry_reader.h"
#include "platform/workbook/zip_archive_writer.h"
#include "tests/support/docx_packages.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using pelorin::platform::Delta;
using pelorin::platform::DocxError;
using pelorin::platform::DocxLimits;
using pelorin::platform::DocxReader;
using pelorin::platform::DocxWriter;
using pelorin::platform::ZipArchiveWriter;

// Lets a DocxLimits travel through a QTest column, which stores its values as QVariant. The macro
// specialises a Qt template, so it has to stand outside any namespace.
Q_DECLARE_METATYPE(DocxLimits)

namespace {

// Spliced into the opening w:document tag of the parts built by hand below; the space before it is
// written at each use.
const QByteArray kW = pelorin::testing::kWordNamespace;

// A whole document made of body XML, and optionally styles and numbering parts.
QByteArray documentOf(const QByteArray &body,
                      const QByteArray &styles = {},
                      const QByteArray &numbering = {},
                      const QByteArray &prologue = {})
{
    // Covers the parts that most rows need. A row that also needs relationships, such as
    // toolbarRunFormats with its link target, calls docxPackage directly with a fifth argument.
    return pelorin::testing::docxPackage(body, styles, numbering, prologue);
}

// All the editor's toolbar makes, with Tab's nested list levels and Shift+Enter's breaks: a
// header with a break and a list; every run format, alone and together; links side by side;
// alignments; quote and code lines; check lists; a numbered list with bulleted and numbered
// items inside, and a second numbered list after a paragraph.
const QByteArray kToolbarDocument =
    R"([{"insert":"Title)"
    "\u2028"
    R"(second line"},{"insert":"\n","attributes":{"align":"center","header":1}},)"
    R"({"insert":"Listed heading"},{"insert":"\n","attributes":{"header":2,"list":"ordered"}},)"
    R"({"insert":"b","attributes":{"bold":true}},{"insert":"i","attributes":{"italic":true}},)"
    R"({"insert":"u","attributes":{"underline":true}},{"insert":"s","attributes":{"strike":true}},)"
    R"({"insert":"code","attributes":{"code":true}},)"
    R"({"insert":"red","attributes":{"color":"#e53935"}},)"
    R"({"insert":"marked","attributes":{"background":"#fff59d"}},)"
    R"({"insert":"all","attributes":{"background":"#fff59d","bold":true,"color":"#1e88e5",)"
    R"("italic":true,"strike":true,"underline":true}},)"
    R"({"insert":"one","attributes":{"link":"https://example.com/one"}},)"
    R"({"insert":"two","attributes":{"link":"https://example.com/two?a=1&b=<2>"}},)"
    R"({"insert":"bold link","attributes":{"bold":true,"link":"https://example.com/one"}},)"
    R"({"insert":"coded link","attributes":{"code":true,"link":"mailto:a@example.com"}},)"
    R"({"insert":" end\nright"},{"insert":"\n","attributes":{"align":"right"}},)"
    R"({"insert":"justified"},{"insert":"\n","attributes":{"align":"justify"}},)"
    R"({"insert":"quoted"},{"insert":"\n","attributes":{"blockquote":true}},)"
    R"({"insert":"int x = 1;"},{"insert":"\n","attributes":{"code-block":true}},)"
    R"({"insert":"\tindented"},{"insert":"\n","attributes":{"code-block":true}},)"
    R"({"insert":"quoted item"},{"insert":"\n","attributes":{"blockquote":true,"list":"bullet"}},)"
    R"({"insert":"to do"},{"insert":"\n","attributes":{"list":"unchecked"}},)"
    R"({"insert":"done"},{"insert":"\n","attributes":{"indent":1,"list":"checked"}},)"
    R"({"insert":"first"},{"insert":"\n","attributes":{"list":"ordered"}},)"
    R"({"insert":"first a"},{"insert":"\n","attributes":{"indent":1,"list":"ordered"}},)"
    R"({"insert":"first b"},{"insert":"\n","attributes":{"indent":1,"list":"ordered"}},)"
    R"({"insert":"dot"},{"insert":"\n","attributes":{"indent":2,"list":"bullet"}},)"
    R"({"insert":"second"},{"insert":"\n","attributes":{"list":"ordered"}},)"
    R"({"insert":"between\nagain one"},{"insert":"\n","attributes":{"list":"ordered"}},)"
    R"({"insert":"again two"},{"insert":"\n","attributes":{"align":"center","list":"ordered"}}])";

// A delta's JSON cut between its inserts, so that a comparison names the first that differs.
QStringList insertsOf(const QByteArray &json)
{
    // The separators are dropped from both sides alike, so two lists are equal only if the JSON
    // texts are. QCOMPARE on string lists then reports the index of the first differing piece
    // instead of one very long line.
    return QString::fromUtf8(json).split(QStringLiteral("},{"));
}

// Turns both outcomes into text: the error's message, or a fixed marker when decoding succeeds.
// Only DocxError is caught, so another exception type escapes and is not mistaken for a refusal.
QString refusalOf(const QByteArray &bytes, const DocxLimits &limits = {})
{
    try {
        DocxReader::decode(bytes, limits);
    } catch (const DocxError &error) {
        return QString::fromUtf8(error.what());
    }
    // Reached only when decode returned normally. The brackets keep it apart from the refusal
    // messages, and rows at the edge of a limit expect exactly this text.
    return QStringLiteral("(read)");
}

} // namespace

// Each _data slot feeds the slot it is named after; the python-docx test has no table and runs
// once.
class DocxReaderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsBody_data();
    void readsBody();
    void writtenDocumentReadsBack_data();
    void writtenDocumentReadsBack();
    void pythonDocxKeepsEveryToolbarFormat();
    void refusesHostileOrForeignInput_data();
    void refusesHostileOrForeignInput();
};

// Expected values are the exact bytes of toJson: attribute keys in sorted order, neighbouring text
// of equal format in one insert, and paragraph formats on the line break that ends the paragraph.
void DocxReaderTest::readsBody_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QByteArray>("expected");

    // Neither line break has attributes, so both paragraphs and their breaks join into one insert.
    QTest::newRow("plainParagraphs")
        << documentOf("<w:p><w:r><w:t>One</w:t></w:r></w:p><w:p><w:r><w:t>Two</w:t></w:r></w:p>")
        << QByteArray(R"([{"insert":"One\nTwo\n"}])");
    // A bare w:b switches bold on, while a value of 0 switches it off, and an underline of none is
    // no underline. The third run therefore has no format at all and joins the closing break, with
    // its leading space kept by xml:space.
    QTest::newRow("runFormats")
        << documentOf("<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>B</w:t></w:r>"
                      "<w:r><w:rPr><w:i/><w:u w:val=\"single\"/></w:rPr><w:t>IU</w:t></w:r>"
                      "<w:r><w:rPr><w:b w:val=\"0\"/><w:u w:val=\"none\"/></w:rPr>"
                      "<w:t xml:space=\"preserve\"> plain</w:t></w:r></w:p>")
        << QByteArray(R"([{"insert":"B","attributes":{"bold":true}},)"
                      R"({"insert":"IU","attributes":{"italic":true,"underline":true}},)"
                      R"({"insert":" plain\n"}])");
    // Here w:rPr sits inside w:pPr and formats only the paragraph mark. The same element names
    // occur in runs, so a reader that ignored the nesting would make x bold.
    QTest::newRow("paragraphMarkFormatIsNoRunFormat")
        << documentOf("<w:p><w:pPr><w:rPr><w:b/></w:rPr></w:pPr><w:r><w:t>x</w:t></w:r></w:p>")
        << QByteArray(R"([{"insert":"x\n"}])");
    // Titre1 is recognised by its style's name, "heading 1", because the id is in another
    // language. Heading3 has no entry in the styles part, so its id alone must give the level.
    QTest::newRow("headingsByStyleName")
        << documentOf("<w:p><w:pPr><w:pStyle w:val=\"Titre1\"/></w:pPr><w:r><w:t>A</w:t></w:r>"
                      "</w:p><w:p><w:pPr><w:pStyle w:val=\"Heading3\"/></w:pPr><w:r><w:t>C</w:t>"
                      "</w:r></w:p>",
                      "<w:style w:type=\"paragraph\" w:styleId=\"Titre1\">"
                      "<w:name w:val=\"heading 1\"/></w:style>")
        << QByteArray(R"([{"insert":"A"},{"insert":"\n","attributes":{"header":1}},)"
                      R"({"insert":"C"},{"insert":"\n","attributes":{"header":3}}])");
    // The way to a list kind goes from w:numId to w:num, on to w:abstractNum, then to the level's
    // w:numFmt. For numbering 7 that is abstract 3: a bullet at level 0 and a decimal at level 1,
    // so b becomes an ordered item with indent 1. Numbering 8 leads to lowerRoman, which also
    // counts as ordered. Level 0 writes no indent.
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
    // There is neither a numbering nor a styles part, so the style id is the only sign of a list.
    QTest::newRow("listByStyleAlone")
        << documentOf("<w:p><w:pPr><w:pStyle w:val=\"ListNumber\"/></w:pPr><w:r><w:t>n</w:t>"
                      "</w:r></w:p>")
        << QByteArray(R"([{"insert":"n"},{"insert":"\n","attributes":{"list":"ordered"}}])");
    // A plain w:br becomes U+2028, which stays inside the paragraph, while a page break, deleted
    // text and a field's instruction leave nothing. The expected literal is split before the c
    // because a hex escape takes in each hex digit that follows, and c is one.
    QTest::newRow("tabsBreaksAndLeftOuts")
        << documentOf("<w:p><w:r><w:t>a</w:t><w:tab/><w:t>b</w:t><w:br/><w:t>c</w:t>"
                      "<w:br w:type=\"page\"/></w:r><w:del><w:r><w:delText>gone</w:delText>"
                      "</w:r></w:del><w:r><w:instrText>PAGE</w:instrText></w:r></w:p>")
        << QByteArray("[{\"insert\":\"a\\tb\xE2\x80\xA8"
                      "c\\n\"}]");
    // Tables are flattened: the paragraph in each cell becomes a line of its own, in document
    // order.
    QTest::newRow("tableCellsInOrder")
        << documentOf("<w:tbl><w:tr><w:tc><w:p><w:r><w:t>c1</w:t></w:r></w:p></w:tc>"
                      "<w:tc><w:p><w:r><w:t>c2</w:t></w:r></w:p></w:tc></w:tr></w:tbl>")
        << QByteArray(R"([{"insert":"c1\nc2\n"}])");
    // Single and double strike both give strike, and colours come out in lower case. The colour
    // auto adds nothing, so f keeps just its background, and the named highlight yellow turns into
    // #ffff00. Code is found through the character style's name, not its id Mono. A link's target
    // comes from the relationship rLink with &amp; unescaped; the link that has only an anchor
    // keeps its text and loses the link.
    QTest::newRow("toolbarRunFormats")
        << pelorin::testing::docxPackage(
               "<w:p><w:r><w:rPr><w:strike/></w:rPr><w:t>s</w:t></w:r>"
               "<w:r><w:rPr><w:dstrike/><w:color w:val=\"C00000\"/></w:rPr><w:t>c</w:t></w:r>"
               "<w:r><w:rPr><w:color w:val=\"auto\"/><w:shd w:val=\"clear\" w:fill=\"FFF2CC\"/>"
               "</w:rPr><w:t>f</w:t></w:r>"
               "<w:r><w:rPr><w:highlight w:val=\"yellow\"/></w:rPr><w:t>h</w:t></w:r>"
               "<w:r><w:rPr><w:rStyle w:val=\"Mono\"/></w:rPr><w:t>k</w:t></w:r>"
               "<w:hyperlink r:id=\"rLink\"><w:r><w:rPr><w:rStyle w:val=\"Hyperlink\"/></w:rPr>"
               "<w:t>site</w:t></w:r></w:hyperlink><w:hyperlink w:anchor=\"top\"><w:r>"
               "<w:t>here</w:t></w:r></w:hyperlink></w:p>",
               "<w:style w:type=\"character\" w:styleId=\"Mono\"><w:name w:val=\"Inline Code\"/>"
               "</w:style>",
               {},
               {},
               "<Relationship Id=\"rLink\" Type=\"http://schemas.openxmlformats.org/"
               "officeDocument/2006/relationships/hyperlink\" "
               "Target=\"https://example.com/a?b=1&amp;c\" "
               "TargetMode=\"External\"/>")
        << QByteArray(R"([{"insert":"s","attributes":{"strike":true}},)"
                      R"({"insert":"c","attributes":{"color":"#c00000","strike":true}},)"
                      R"({"insert":"f","attributes":{"background":"#fff2cc"}},)"
                      R"({"insert":"h","attributes":{"background":"#ffff00"}},)"
                      R"({"insert":"k","attributes":{"code":true}},)"
                      R"({"insert":"site","attributes":{"link":"https://example.com/a?b=1&c"}},)"
                      R"({"insert":"here\n"}])");
    // Word's values differ from the delta's: end becomes right, and both becomes justify. The
    // quote is found by the style's name under a foreign id, the code block by its id since no
    // such style is defined.
    QTest::newRow("paragraphFormats")
        << documentOf("<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t>a</w:t></w:r></w:p>"
                      "<w:p><w:pPr><w:jc w:val=\"end\"/></w:pPr><w:r><w:t>b</w:t></w:r></w:p>"
                      "<w:p><w:pPr><w:jc w:val=\"both\"/></w:pPr><w:r><w:t>c</w:t></w:r></w:p>"
                      "<w:p><w:pPr><w:pStyle w:val=\"Zitat\"/></w:pPr><w:r><w:t>q</w:t></w:r></w:p>"
                      "<w:p><w:pPr><w:pStyle w:val=\"CodeBlock\"/></w:pPr><w:r><w:t>x</w:t></w:r>"
                      "</w:p>",
                      "<w:style w:type=\"paragraph\" w:styleId=\"Zitat\"><w:name w:val=\"Quote\"/>"
                      "</w:style>")
        << QByteArray(R"([{"insert":"a"},{"insert":"\n","attributes":{"align":"center"}},)"
                      R"({"insert":"b"},{"insert":"\n","attributes":{"align":"right"}},)"
                      R"({"insert":"c"},{"insert":"\n","attributes":{"align":"justify"}},)"
                      R"({"insert":"q"},{"insert":"\n","attributes":{"blockquote":true}},)"
                      R"({"insert":"x"},{"insert":"\n","attributes":{"code-block":true}}])");
    // As python-docx's template has them: a numbering of its own for each list style, with
    // the level in the style's name.
    QTest::newRow("listStylesByLevel")
        << documentOf("<w:p><w:pPr><w:pStyle w:val=\"ListNumber\"/></w:pPr><w:r><w:t>one</w:t>"
                      "</w:r></w:p><w:p><w:pPr><w:pStyle w:val=\"ListBullet2\"/></w:pPr><w:r>"
                      "<w:t>sub</w:t></w:r></w:p><w:p><w:pPr><w:pStyle w:val=\"ListNumber3\"/>"
                      "</w:pPr><w:r><w:t>deep</w:t></w:r></w:p>",
                      "<w:style w:type=\"paragraph\" w:styleId=\"ListNumber\"><w:name "
                      "w:val=\"List Number\"/><w:pPr><w:numPr><w:numId w:val=\"5\"/></w:numPr>"
                      "</w:pPr></w:style><w:style w:type=\"paragraph\" w:styleId=\"ListBullet2\">"
                      "<w:name w:val=\"List Bullet 2\"/><w:pPr><w:numPr><w:numId w:val=\"2\"/>"
                      "</w:numPr></w:pPr></w:style><w:style w:type=\"paragraph\" "
                      "w:styleId=\"ListNumber3\"><w:name w:val=\"List Number 3\"/></w:style>",
                      "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:numFmt "
                      "w:val=\"bullet\"/></w:lvl></w:abstractNum><w:abstractNum "
                      "w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"decimal\"/>"
                      "</w:lvl></w:abstractNum><w:num w:numId=\"2\"><w:abstractNumId w:val=\"0\"/>"
                      "</w:num><w:num w:numId=\"5\"><w:abstractNumId w:val=\"1\"/></w:num>")
        << QByteArray(
               R"([{"insert":"one"},{"insert":"\n","attributes":{"list":"ordered"}},)"
               R"({"insert":"sub"},{"insert":"\n","attributes":{"indent":1,"list":"bullet"}},)"
               R"({"insert":"deep"},{"insert":"\n","attributes":{"indent":2,"list":"ordered"}}])");
    // Both numberings are bullets, so the character in w:lvlText alone tells a check list from an
    // ordinary one: an empty ballot box gives unchecked, a ticked one gives checked.
    QTest::newRow("checkBoxBullets")
        << documentOf("<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/>"
                      "</w:numPr></w:pPr><w:r><w:t>to do</w:t></w:r></w:p>"
                      "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"2\"/>"
                      "</w:numPr></w:pPr><w:r><w:t>done</w:t></w:r></w:p>",
                      {},
                      "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:numFmt "
                      "w:val=\"bullet\"/><w:lvlText w:val=\"\xE2\x98\x90\"/></w:lvl>"
                      "</w:abstractNum><w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\">"
                      "<w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\"\xE2\x98\x91\"/></w:lvl>"
                      "</w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/>"
                      "</w:num><w:num w:numId=\"2\"><w:abstractNumId w:val=\"1\"/></w:num>")
        << QByteArray(R"([{"insert":"to do"},{"insert":"\n","attributes":{"list":"unchecked"}},)"
                      R"({"insert":"done"},{"insert":"\n","attributes":{"list":"checked"}}])");
    // The change records repeat w:jc and w:b with their former values, after the current ones.
    // Taking them in would turn center into right and switch bold off again.
    QTest::newRow("trackedChangesOldFormatLeftOut")
        << documentOf("<w:p><w:pPr><w:jc w:val=\"center\"/><w:pPrChange><w:pPr><w:jc "
                      "w:val=\"right\"/></w:pPr></w:pPrChange></w:pPr><w:r><w:rPr><w:b/>"
                      "<w:rPrChange><w:rPr><w:b w:val=\"0\"/></w:rPr></w:rPrChange></w:rPr>"
                      "<w:t>now</w:t></w:r></w:p>")
        << QByteArray(R"([{"insert":"now","attributes":{"bold":true}},)"
                      R"({"insert":"\n","attributes":{"align":"center"}}])");
    // The limit on depth must leave room for deep but readable nesting; nestedPastBound below
    // holds the other side.
    QTest::newRow("nestedWithinBound")
        << pelorin::testing::nestedPackage(200) << QByteArray(R"([{"insert":"deep\n"}])");
    // A body without paragraphs still gives one line break, the same as a body with a single empty
    // paragraph in the next row.
    QTest::newRow("emptyBody") << documentOf({}) << QByteArray(R"([{"insert":"\n"}])");
    QTest::newRow("emptyParagraph") << documentOf("<w:p/>") << QByteArray(R"([{"insert":"\n"}])");
}

void DocxReaderTest::readsBody()
{
    QFETCH(QByteArray, document);
    QFETCH(QByteArray, expected);
    // Decoding runs under the default limits here. An unexpected DocxError is not caught, so it
    // fails the row.
    QCOMPARE(DocxReader::decode(document).toJson(), expected);
}

// Each row is both the input and the expected output. It must therefore be spelled just as toJson
// writes it, with sorted attribute keys and equal neighbours already joined, or the comparison
// fails on form alone.
void DocxReaderTest::writtenDocumentReadsBack_data()
{
    QTest::addColumn<QByteArray>("delta");

    QTest::newRow("empty") << Delta::emptyDocumentJson();
    // The ampersand and angle brackets need escaping in XML, and the spaces at the edges of runs
    // are lost unless the writer marks them as preserved.
    QTest::newRow("formats") << QByteArray(
        R"([{"insert":"Plain "},{"insert":"bold","attributes":{"bold":true}},)"
        R"({"insert":" & <all>","attributes":{"bold":true,"italic":true,)"
        R"("underline":true}},{"insert":"\n"}])");
    // The item at indent 2 follows one at indent 0, so a skipped level must survive. The last
    // paragraph checks a tab together with spaces at its start and end; \t and \n in the raw
    // string are JSON escapes.
    QTest::newRow("headingsAndLists") << QByteArray(
        R"([{"insert":"Title"},{"insert":"\n","attributes":{"header":1}},)"
        R"({"insert":"Sub"},{"insert":"\n","attributes":{"header":2}},)"
        R"({"insert":"Small"},{"insert":"\n","attributes":{"header":3}},)"
        R"({"insert":"dot"},{"insert":"\n","attributes":{"list":"bullet"}},)"
        R"({"insert":"deep"},{"insert":"\n","attributes":{"indent":2,"list":"bullet"}},)"
        R"({"insert":"one"},{"insert":"\n","attributes":{"list":"ordered"}},)"
        R"({"insert":" spaced\ttab \n"}])");
    // Includes U+2028 within a heading, which must come back as a break inside the paragraph and
    // not as a new one.
    QTest::newRow("everyToolbarFormat") << kToolbarDocument;
}

void DocxReaderTest::writtenDocumentReadsBack()
{
    QFETCH(QByteArray, delta);
    const std::optional<Delta> written = Delta::fromJson(delta);
    // A row that is not a valid delta stops here, before the optional is dereferenced.
    QVERIFY(written);
    // Writer and reader are tested as a pair, so a mistake that both share would pass; the
    // readsBody rows check the reader against XML written by hand.
    QCOMPARE(insertsOf(DocxReader::decode(DocxWriter::encode(*written)).toJson()),
             insertsOf(delta));
}

// Opens a .docx with python3-docx, saves it again under a second name, and prints per paragraph
// its style, its list level and numbering, and whether that numbering starts again at 1.
constexpr char kResaveWithPythonDocx[] = R"(
import sys, docx
from docx.oxml.ns import qn
d = docx.Document(sys.argv[1])
d.save(sys.argv[2])
nums = {}
for num in d.part.numbering_part.element.findall(qn("w:num")):
    nums[num.get(qn("w:numId"))] = num.find(qn("w:lvlOverride")) is not None
for p in d.paragraphs:
    numPr = p._p.pPr.numPr if p._p.pPr is not None else None
    ilvl = numId = ""
    if numPr is not None:
        ilvl, numId = numPr.ilvl.val, numPr.numId.val
    text = p.text.replace("\n", "<br>").replace("\t", "<tab>")
    print("%s|%s|%s|%s|%s" % (p.style.name, ilvl, numId, nums.get(str(numId), ""), text))
)";

// Has another program judge the written document. It goes to disk, python-docx opens it, saves a
// copy and prints one line per paragraph, and those lines are checked for style, level and
// numbering. The copy is then read back and must equal the original delta.
void DocxReaderTest::pythonDocxKeepsEveryToolbarFormat()
{
    const std::optional<Delta> delta = Delta::fromJson(kToolbarDocument);
    QVERIFY(delta);
    // Removes the folder and both documents when the test ends, including when a failed check
    // returns early.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString written = folder.filePath(QStringLiteral("written.docx"));
    const QString resaved = folder.filePath(QStringLiteral("resaved.docx"));
    QFile file(written);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(DocxWriter::encode(*delta));
    // Flushes the buffered bytes, so that Python, a separate process, finds the whole document.
    file.close();

    QProcess python;
    // With -c the script's first own argument is argv[1], so written is what it opens and resaved
    // is what it saves. The arguments go as a list without a shell, so the script's quotes and
    // line breaks need no escaping.
    python.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"), QString::fromLatin1(kResaveWithPythonDocx), written, resaved});
    // False after sixty seconds, and also when the process could not start. Past this line the
    // output is complete.
    QVERIFY(python.waitForFinished(60000));
    const QByteArray errors = python.readAllStandardError();
    // A missing module ends the script with an error as well, so this has to be asked before the
    // exit code is checked, or the test would fail instead of being skipped.
    if (errors.contains("No module named 'docx'"))
        QSKIP("python3-docx is not installed for /usr/bin/python3");
    // Shows Python's own error output as the failure message.
    QVERIFY2(python.exitCode() == 0, errors.constData());
    // The script replaces breaks and tabs inside a paragraph, so one paragraph is one line. Even
    // an empty paragraph prints its separators, so skipping empty parts drops just the piece after
    // the final newline.
    const QStringList lines =
        QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // One for each paragraph of kToolbarDocument. The U+2028 in the title does not start a new
    // one, or there would be 20.
    QCOMPARE(lines.size(), 19);
    // The fields are style, level, numbering id, whether the numbering has a w:lvlOverride, and
    // text. The middle three are empty for a paragraph outside any list.
    QCOMPARE(lines.at(0), QStringLiteral("Heading 1||||Title<br>second line"));
    // A listed heading keeps its heading style and carries the numbering directly. It uses
    // numbering 2 without an override, unlike the numbered items checked below.
    QCOMPARE(lines.at(1), QStringLiteral("Heading 2|0|2|False|Listed heading"));
    QCOMPARE(lines.at(6), QStringLiteral("Code Block||||int x = 1;"));
    QCOMPARE(lines.at(7), QStringLiteral("Code Block||||<tab>indented"));
    // The quote style wins over a list style, and the list survives as numbering 1, the one that
    // the nested bullet "dot" uses too.
    QCOMPARE(lines.at(8), QStringLiteral("Quote|0|1|False|quoted item"));
    // Each numbered list has a numbering of its own that starts at 1; an item goes on with the
    // items of its level above it.
    const QStringList numbered = {
        QStringLiteral("List Number|0|5|True|first"),
        QStringLiteral("List Number|1|6|True|first a"),
        QStringLiteral("List Number|1|6|True|first b"),
        QStringLiteral("List Bullet|2|1|False|dot"),
        QStringLiteral("List Number|0|5|True|second"),
        QStringLiteral("Normal||||between"),
        QStringLiteral("List Number|0|7|True|again one"),
        QStringLiteral("List Number|0|7|True|again two"),
    };
    QCOMPARE(lines.mid(11, 8), numbered);

    // What python-docx saved reads as what we wrote.
    QFile again(resaved);
    // Fails if the script saved no copy, since this mode does not create the file.
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(insertsOf(DocxReader::decode(again.readAll()).toJson()), insertsOf(kToolbarDocument));
}

// Each row pairs the bytes and limits with the exact message expected. The messages separate four
// cases: not a Word document, damaged, too large, and declarations that are not accepted.
void DocxReaderTest::refusesHostileOrForeignInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<DocxLimits>("limits");
    QTest::addColumn<QString>("refusal");

    // The rows at a limit take their sizes from this object, so they follow when a default
    // changes.
    const DocxLimits defaults;
    QTest::newRow("notAnArchive") << QByteArray("plain text, not a document") << defaults
                                  << QStringLiteral("The file is not a .docx document.");
    {
        // A sound archive, but with no Word part in it.
        ZipArchiveWriter zip;
        zip.add(QStringLiteral("xl/workbook.xml"), "<workbook/>");
        QTest::newRow("archiveWithoutDocument")
            << zip.finish() << defaults << QStringLiteral("The file is not a .docx document.");
    }
    {
        // The first half still begins like an archive but has lost the directory that a ZIP file
        // keeps at its end. The answer must be damage, not a foreign file.
        QByteArray bytes = pelorin::testing::docxPackage("<w:p><w:r><w:t>cut</w:t></w:r></w:p>");
        bytes.truncate(bytes.size() / 2);
        QTest::newRow("downloadCutShort")
            << bytes << defaults << QStringLiteral("The document is damaged and cannot be read.");
    }
    QTest::newRow("renamedWorkbook") << pelorin::testing::workbookPackage() << defaults
                                     << QStringLiteral("The file is not a .docx document.");
    {
        // A package that names a document.xml, but of a spreadsheet's type.
        ZipArchiveWriter zip;
        // The default type applies to each part ending in .xml, and no override sets another for
        // word/document.xml. The type is thus the only thing wrong with this package.
        zip.add(QStringLiteral("[Content_Types].xml"),
                "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                "<Default Extension=\"xml\" ContentType=\"application/"
                "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/></Types>");
        // Names the main part correctly, so that the reader gets as far as its content type.
        zip.add(QStringLiteral("_rels/.rels"),
                "<Relationships "
                "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
                "officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
                "</Relationships>");
        zip.add(QStringLiteral("word/document.xml"),
                "<w:document " + kW + "><w:body><w:p/></w:body></w:document>");
        QTest::newRow("mainPartOfAnotherType")
            << zip.finish() << defaults << QStringLiteral("The file is not a .docx document.");
    }
    {
        // The right part, but no relationship leads to it.
        ZipArchiveWriter zip;
        // The archive holds this part alone. Its usual path and valid content must not be enough
        // to accept it.
        zip.add(QStringLiteral("word/document.xml"),
                "<w:document " + kW + "><w:body><w:p/></w:body></w:document>");
        QTest::newRow("packageWithoutRelationships")
            << zip.finish() << defaults << QStringLiteral("The file is not a .docx document.");
    }
    // Asking the helper for kMaxXmlDepth levels is already too many, whereas the 200 levels of
    // nestedWithinBound are read.
    QTest::newRow("nestedPastBound")
        << pelorin::testing::nestedPackage(pelorin::platform::kMaxXmlDepth) << defaults
        << QStringLiteral("The document is too large to import.");
    // Far past the limit the answer must be the same. A reader that went down by recursion without
    // counting would run out of stack before it could refuse.
    QTest::newRow("nestedMillionDeep") << pelorin::testing::nestedPackage(1'000'000) << defaults
                                       << QStringLiteral("The document is too large to import.");
    // The limit itself is allowed: exactly maxParagraphChars is read, and the next row, one
    // character longer, is refused.
    QTest::newRow("paragraphAtBound")
        << pelorin::testing::longParagraphPackage(defaults.maxParagraphChars, false) << defaults
        << QStringLiteral("(read)");
    QTest::newRow("paragraphPastBound")
        << pelorin::testing::longParagraphPackage(defaults.maxParagraphChars + 1, false) << defaults
        << QStringLiteral("The document is too large to import.");
    // With true as the second argument the helper's text is held to maxWordChars, a limit apart
    // from the one for paragraphs. It is inclusive too, as this row and the next show.
    QTest::newRow("wordAtBound") << pelorin::testing::longParagraphPackage(defaults.maxWordChars,
                                                                           true)
                                 << defaults << QStringLiteral("(read)");
    QTest::newRow("wordPastBound")
        << pelorin::testing::longParagraphPackage(defaults.maxWordChars + 1, true) << defaults
        << QStringLiteral("The document is too large to import.");
    QTest::newRow("twentyMillionCharacters")
        << pelorin::testing::longParagraphPackage(20'000'000, false) << defaults
        << QStringLiteral("The document is too large to import.");
    // The w:t element is closed by the tag of its parent, so the XML is not well formed. That
    // counts as damage, not as a foreign file.
    QTest::newRow("brokenXml") << documentOf("<w:p><w:r><w:t>x</w:r></w:p>") << defaults
                               << QStringLiteral("The document is damaged and cannot be read.");
    // The entities would expand to little: lol is 3 characters, lol2 is ten of those or 30, and
    // lol9 is eight of those or 240. The refusal is thus for the declarations themselves, before
    // size comes into it. The two empty arguments stand for styles and numbering, so that the
    // DOCTYPE lands in the prologue.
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
        QTest::newRow("zipBomb") << documentOf("<w:p><w:r><w:t>" + QByteArray(40 * 1024 * 1024, ' ')
                                               + "</w:t></w:r></w:p>")
                                 << defaults
                                 << QStringLiteral("The document is too large to import.");
    }
    {
        DocxLimits small;
        // The other limits keep their defaults, so four empty paragraphs, which hold no text, can
        // exceed only this one.
        small.maxParagraphs = 3;
        QTest::newRow("tooManyParagraphs")
            << documentOf(QByteArray("<w:p/>").repeated(4)) << small
            << QStringLiteral("The document is too large to import.");
    }
    {
        DocxLimits small;
        // Eleven letters in one paragraph pass this limit by one; the paragraph and word limits
        // stay at their defaults, so the total text is what is refused.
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
    // One comparison covers both kinds of row, as refusalOf gives "(read)" for input that was
    // accepted.
    QCOMPARE(refusalOf(bytes, limits), refusal);
}

// Runs the slots under a QCoreApplication, so no display is needed. The .moc include after it is
// required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(DocxReaderTest)
#include "docx_reader_test.moc"
