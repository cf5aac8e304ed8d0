/*
 * Builds the XML parts of a word-processing package as byte strings and zips them in memory.
 * writeBody cuts the delta's text at line breaks into runs and hands each line to a BodyWriter,
 * which appends the paragraph and notes the link addresses and the number of numbered lists it
 * meets. The relationships and numbering parts are built from those notes, so the body has to be
 * written before them. Paragraphs refer to styles, numberings and links by id, so those ids must
 * match what the other parts define.
 */
#include "platform/docx/docx_writer.h"

#include "platform/workbook/xml_text.h"
#include "platform/workbook/zip_archive_writer.h"

#include <QColor>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <array>

namespace pelorin::platform {

namespace {

constexpr char kHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr char kMainNamespace[] =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
// styles() defines Heading1 to Heading3, so a higher limit here needs a style for each added
// level.
constexpr int kMaxHeader = 3;
// Levels count from 0, so 8 gives nine levels, as many as WordprocessingML allows. m_openLists is
// sized by this limit too.
constexpr int kMaxLevel = 8;
// The ids start at 1 because the format reads a numId of 0 as no numbering. numbering() has to
// define each of them.
constexpr int kBulletNumId = 1;
constexpr int kOrderedNumId = 2;
constexpr int kCheckedNumId = 3;
constexpr int kUncheckedNumId = 4;
// Each numbered list gets its own instance from here on, so that it counts from 1.
constexpr int kFirstListNumId = 5;
constexpr int kFirstLinkId = 3;
constexpr char kMonospace[] = "<w:rFonts w:ascii=\"Courier New\" w:hAnsi=\"Courier New\" "
                              "w:cs=\"Courier New\"/>";

// An Override names its part by exact path, so a part that is renamed or added in encode must be
// changed here too.
QByteArray contentTypes()
{
    return QByteArray(kHeader)
           + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Default Extension=\"rels\" "
             "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
             "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
             "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
             "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
             "<Override PartName=\"/word/styles.xml\" ContentType=\"application/"
             "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
             "<Override PartName=\"/word/numbering.xml\" ContentType=\"application/"
             "vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml\"/>"
             "</Types>";
}

QByteArray packageRelationships()
{
    return QByteArray(kHeader)
           + "<Relationships "
             "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
             "officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
             "</Relationships>";
}

// The document's relationships: its styles, its numbering and its links' addresses (rId3 on).
QByteArray documentRelationships(const QStringList &links)
{
    QByteArray out = QByteArray(kHeader)
                     + "<Relationships "
                       "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                       "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
                       "officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
                       "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/"
                       "officeDocument/2006/relationships/numbering\" Target=\"numbering.xml\"/>";
    // The id comes from the position, by the same sum as in linkId: the first address is rId3, as
    // rId1 and rId2 are taken above.
    for (qsizetype i = 0; i < links.size(); ++i) {
        out += "<Relationship Id=\"rId" + QByteArray::number(i + kFirstLinkId)
               + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                 "hyperlink\" Target=\"";
        XmlText::appendEscaped(out, links[i]);
        // Without the External mode the address would be looked up as a part inside the package.
        out += "\" TargetMode=\"External\"/>";
    }
    return out + "</Relationships>";
}

// The size is in half points, so 40 makes a heading of 20 pt. Outline levels count from 0, so
// Heading 1 gets 0. paragraphProperties builds the same "Heading" plus number as the style's id.
QByteArray headingStyle(int level, int halfPoints)
{
    const QByteArray n = QByteArray::number(level);
    return "<w:style w:type=\"paragraph\" w:styleId=\"Heading" + n + "\"><w:name w:val=\"heading "
           + n
           + "\"/><w:basedOn w:val=\"Normal\"/><w:next w:val=\"Normal\"/><w:qFormat/>"
             "<w:pPr><w:keepNext/><w:spacing w:before=\"240\" w:after=\"80\"/><w:outlineLvl "
             "w:val=\""
           + QByteArray::number(level - 1) + "\"/></w:pPr><w:rPr><w:b/><w:sz w:val=\""
           + QByteArray::number(halfPoints) + "\"/></w:rPr></w:style>";
}

// The style leaves out the level, which then is 0. Paragraphs from BodyWriter also state their own
// level and numbering, and these win over the style's.
QByteArray listStyle(const char *id, const char *name, int numId)
{
    return QByteArray("<w:style w:type=\"paragraph\" w:styleId=\"") + id + "\"><w:name w:val=\""
           + name + "\"/><w:basedOn w:val=\"Normal\"/><w:qFormat/><w:pPr><w:numPr><w:numId w:val=\""
           + QByteArray::number(numId) + "\"/></w:numPr></w:pPr></w:style>";
}

QByteArray paragraphStyle(const char *id, const char *name, const QByteArray &properties)
{
    return QByteArray("<w:style w:type=\"paragraph\" w:styleId=\"") + id + "\"><w:name w:val=\""
           + name + "\"/><w:basedOn w:val=\"Normal\"/><w:qFormat/>" + properties + "</w:style>";
}

// Text sizes are in half points and distances in twentieths of a point: 22 is 11 pt, 120 is 6 pt
// and 720 is half an inch.
QByteArray styles()
{
    return QByteArray(kHeader) + "<w:styles " + kMainNamespace
           + "><w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"22\"/></w:rPr></w:rPrDefault>"
             "<w:pPrDefault><w:pPr><w:spacing w:after=\"120\"/></w:pPr></w:pPrDefault>"
             "</w:docDefaults>"
             "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
             "<w:name w:val=\"Normal\"/><w:qFormat/></w:style>"
           + headingStyle(1, 40) + headingStyle(2, 32) + headingStyle(3, 28)
           + listStyle("ListBullet", "List Bullet", kBulletNumId)
           + listStyle("ListNumber", "List Number", kOrderedNumId)
           + paragraphStyle("Quote",
                            "Quote",
                            "<w:pPr><w:ind w:left=\"720\" w:right=\"720\"/></w:pPr>"
                            "<w:rPr><w:i/><w:color w:val=\"616161\"/></w:rPr>")
           + paragraphStyle("CodeBlock",
                            "Code Block",
                            "<w:pPr><w:spacing w:after=\"0\"/><w:shd w:val=\"clear\" "
                            "w:color=\"auto\" w:fill=\"F4F4F4\"/></w:pPr><w:rPr>"
                                + QByteArray(kMonospace) + "</w:rPr>")
           + "<w:style w:type=\"character\" w:styleId=\"InlineCode\"><w:name w:val=\"Inline "
             "Code\"/><w:rPr>"
           + kMonospace
           + "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"F0F0F0\"/></w:rPr></w:style>"
             "<w:style w:type=\"character\" w:styleId=\"Hyperlink\"><w:name "
             "w:val=\"Hyperlink\"/><w:rPr><w:color w:val=\"1565C0\"/><w:u "
             "w:val=\"single\"/></w:rPr></w:style></w:styles>";
}

enum class ListKind { Bullet, Ordered, Checked, Unchecked };

// For numbers the level text is a template: level 0 gets "%1.", which shows as 1., 2. and so on,
// and level 1 gets "%2.".
QByteArray abstractNumbering(int id, ListKind kind)
{
    QByteArray xml = "<w:abstractNum w:abstractNumId=\"" + QByteArray::number(id)
                     + "\"><w:multiLevelType w:val=\"hybridMultilevel\"/>";
    // Three signs repeat down the levels: level 3 takes the first one again.
    static const char *const bullets[] = {"\xE2\x80\xA2", "\xE2\x97\xA6", "\xE2\x96\xAA"};
    const bool isBullet = kind != ListKind::Ordered;
    for (int level = 0; level <= kMaxLevel; ++level) {
        const QByteArray l = QByteArray::number(level);
        // A box, ticked or not, is how a check list's items read.
        const QByteArray text = kind == ListKind::Checked     ? QByteArray("\xE2\x98\x91")
                                : kind == ListKind::Unchecked ? QByteArray("\xE2\x98\x90")
                                : isBullet                    ? QByteArray(bullets[level % 3])
                                           : "%" + QByteArray::number(level + 1) + ".";
        // Each level stands half an inch (720) further in than the one above, so level 1 is at
        // 1440; the hanging 360 sets the sign to the left of the text.
        xml += "<w:lvl w:ilvl=\"" + l + "\"><w:start w:val=\"1\"/><w:numFmt w:val=\""
               + (isBullet ? QByteArray("bullet") : QByteArray("decimal"))
               + "\"/><w:lvlText w:val=\"" + text
               + "\"/><w:lvlJc w:val=\"left\"/><w:pPr><w:ind w:left=\""
               + QByteArray::number(720 * (level + 1)) + "\" w:hanging=\"360\"/></w:pPr></w:lvl>";
    }
    return xml + "</w:abstractNum>";
}

// Instances of one abstract numbering go on counting from each other, so a list after one of three
// items would start at 4. With restarts, an override at each level sets the count back to 1.
QByteArray numberingInstance(int numId, int abstractId, bool restarts)
{
    QByteArray xml = "<w:num w:numId=\"" + QByteArray::number(numId)
                     + "\"><w:abstractNumId w:val=\"" + QByteArray::number(abstractId) + "\"/>";
    for (int level = 0; restarts && level <= kMaxLevel; ++level)
        xml += "<w:lvlOverride w:ilvl=\"" + QByteArray::number(level)
               + "\"><w:startOverride w:val=\"1\"/></w:lvlOverride>";
    return xml + "</w:num>";
}

// The four kinds' numberings, their instances, and one more instance of the numbers for each
// numbered list after the first.
QByteArray numbering(int numberedLists)
{
    // The format wants all abstract numberings before the first instance. Abstract ids 0 to 3 pair
    // with the numIds 1 to 4.
    QByteArray xml =
        QByteArray(kHeader) + "<w:numbering " + kMainNamespace + ">"
        + abstractNumbering(0, ListKind::Bullet) + abstractNumbering(1, ListKind::Ordered)
        + abstractNumbering(2, ListKind::Checked) + abstractNumbering(3, ListKind::Unchecked)
        + numberingInstance(kBulletNumId, 0, false) + numberingInstance(kOrderedNumId, 1, false)
        + numberingInstance(kCheckedNumId, 2, false) + numberingInstance(kUncheckedNumId, 3, false);
    for (int i = 0; i < numberedLists; ++i)
        xml += numberingInstance(kFirstListNumId + i, 1, true);
    return xml + "</w:numbering>";
}

// A stretch of text within one line, with all the attributes of its op; appendRun passes over
// those meant for lines.
struct Run
{
    QString text;
    QJsonObject attributes;
};

// Tabs and U+2028 need elements of their own between the pieces of text. For "a\tb" the tab at 1
// flushes "a" and moves start to 2, and the last flush writes "b".
void appendRunText(QByteArray &out, QStringView text)
{
    qsizetype start = 0;
    const auto flushText = [&out, &text, &start](qsizetype end) {
        if (end <= start)
            return;
        const QStringView piece = text.mid(start, end - start);
        out += XmlText::needsPreserve(piece) ? "<w:t xml:space=\"preserve\">" : "<w:t>";
        XmlText::appendEscaped(out, piece);
        out += "</w:t>";
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\t' || c == QChar(0x2028)) {
            flushText(i);
            out += c == u'\t' ? "<w:tab/>" : "<w:br/>";
            start = i + 1;
        }
    }
    flushText(text.size());
}

// A colour attribute as six hex digits, or nothing.
QByteArray hexOf(const QJsonValue &value)
{
    // A missing, non-text or unknown value makes an invalid colour, and the caller then leaves the
    // property out. "#1565c0" gives "1565C0", and a name such as "red" gives "FF0000".
    const QColor color(value.toString());
    return color.isValid() ? color.name().mid(1).toUpper().toLatin1() : QByteArray();
}

bool isOn(const QJsonObject &attributes, QLatin1StringView key)
{
    return attributes.value(key).toBool();
}

// The properties follow the order the schema sets for w:rPr, with shading after underline and
// colour before it, so a new one has to go in at its place.
void appendRun(QByteArray &out, const Run &run)
{
    const QJsonObject &a = run.attributes;
    QByteArray properties;
    // A run can name only one character style, so code wins over the link's look; appendParagraph
    // still puts the hyperlink around the run.
    if (isOn(a, QLatin1StringView("code")))
        properties += "<w:rStyle w:val=\"InlineCode\"/>";
    else if (a.contains(QLatin1StringView("link")))
        properties += "<w:rStyle w:val=\"Hyperlink\"/>";
    if (isOn(a, QLatin1StringView("bold")))
        properties += "<w:b/>";
    if (isOn(a, QLatin1StringView("italic")))
        properties += "<w:i/>";
    if (isOn(a, QLatin1StringView("strike")))
        properties += "<w:strike/>";
    if (const QByteArray color = hexOf(a.value(QLatin1StringView("color"))); !color.isEmpty())
        properties += "<w:color w:val=\"" + color + "\"/>";
    if (isOn(a, QLatin1StringView("underline")))
        properties += "<w:u w:val=\"single\"/>";
    if (const QByteArray fill = hexOf(a.value(QLatin1StringView("background"))); !fill.isEmpty())
        properties += "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"" + fill + "\"/>";
    out += "<w:r>";
    if (!properties.isEmpty())
        out += "<w:rPr>" + properties + "</w:rPr>";
    appendRunText(out, run.text);
    out += "</w:r>";
}

// The document body, with the links' addresses and the numbered lists' instances it uses.
class BodyWriter
{
public:
    // The document and body elements stay open until writeBody adds the section and the end tags,
    // so out is no complete XML before that.
    QByteArray out = QByteArray(kHeader) + "<w:document " + kMainNamespace
                     + " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                       "relationships\"><w:body>";
    QStringList links;
    int numberedLists = 0;

    // Has to be called in document order, since list numbering depends on the lines before. Empty
    // runs give an empty paragraph, which keeps blank lines.
    void appendParagraph(const QList<Run> &runs, const QJsonObject &line)
    {
        out += "<w:p>";
        const QByteArray properties = paragraphProperties(line);
        if (!properties.isEmpty())
            out += "<w:pPr>" + properties + "</w:pPr>";
        QString link;
        for (const Run &run : runs) {
            const QString runLink = run.attributes.value(QLatin1StringView("link")).toString();
            // Neighbouring runs with the same address share one hyperlink element. With x and a
            // bold y linked to the same address and a plain z, it opens before x, stays open for y
            // and closes before z.
            if (runLink != link) {
                if (!link.isEmpty())
                    out += "</w:hyperlink>";
                if (!runLink.isEmpty())
                    out += "<w:hyperlink r:id=\"rId" + QByteArray::number(linkId(runLink))
                           + "\" w:history=\"1\">";
                link = runLink;
            }
            appendRun(out, run);
        }
        if (!link.isEmpty())
            out += "</w:hyperlink>";
        out += "</w:p>";
    }

private:
    // Also updates m_openLists, by clearing it or through numIdOf, so it may run only once for
    // each line.
    QByteArray paragraphProperties(const QJsonObject &line)
    {
        const int header = line.value(QLatin1StringView("header")).toInt();
        const QString list = line.value(QLatin1StringView("list")).toString();
        const bool isOrdered = list == u"ordered";
        QByteArray properties;
        // The first match gives the only paragraph style, and a header of 5 becomes Heading3. A
        // list item that is also a header, code or quote takes that style but keeps its numbering
        // below.
        if (header > 0)
            properties += "<w:pStyle w:val=\"Heading"
                          + QByteArray::number(std::min(header, kMaxHeader)) + "\"/>";
        else if (isOn(line, QLatin1StringView("code-block")))
            properties += "<w:pStyle w:val=\"CodeBlock\"/>";
        else if (isOn(line, QLatin1StringView("blockquote")))
            properties += "<w:pStyle w:val=\"Quote\"/>";
        else if (!list.isEmpty())
            properties += QByteArray("<w:pStyle w:val=\"")
                          + (isOrdered ? "ListNumber" : "ListBullet") + "\"/>";
        if (list.isEmpty()) {
            // A line outside lists ends them all.
            m_openLists.fill({});
        } else {
            // A missing indent reads as 0 and 12 becomes 8, which keeps the index into m_openLists
            // in range.
            const int level =
                std::clamp(line.value(QLatin1StringView("indent")).toInt(), 0, kMaxLevel);
            properties += "<w:numPr><w:ilvl w:val=\"" + QByteArray::number(level)
                          + "\"/><w:numId w:val=\"" + QByteArray::number(numIdOf(list, level))
                          + "\"/></w:numPr>";
        }
        const QString align = line.value(QLatin1StringView("align")).toString();
        if (align == u"center")
            properties += "<w:jc w:val=\"center\"/>";
        else if (align == u"right")
            properties += "<w:jc w:val=\"right\"/>";
        else if (align == u"justify")
            properties += "<w:jc w:val=\"both\"/>";
        return properties;
    }

    // The numbering of a list item: a numbered item goes on with the nearest earlier item of
    // its level when no shallower item or other kind came between (as the editor shows it),
    // else it starts its own instance.
    int numIdOf(const QString &list, int level)
    {
        int numId = kBulletNumId;
        if (list == u"checked") {
            numId = kCheckedNumId;
        } else if (list == u"unchecked") {
            numId = kUncheckedNumId;
        } else if (list == u"ordered") {
            const OpenList &open = m_openLists[level];
            // An open numbered list at this level goes on. Otherwise the first list takes
            // kOrderedNumId; the counter is raised before the last branch reads it, so the second
            // list gets 5 + 2 - 2 = 5 and the third gets 6.
            if (open.kind == list && open.numId > 0)
                numId = open.numId;
            else
                numId = numberedLists++ == 0 ? kOrderedNumId : kFirstListNumId + numberedLists - 2;
        }
        // Bullets are recorded too, so one at this level ends the numbered list there. With
        // numbered items at levels 0, 1 and 0 given ids 2, 5 and 2, the next one at level 1 finds
        // its entry cleared and gets 6.
        m_openLists[level] = {list, numId};
        for (int deeper = level + 1; deeper <= kMaxLevel; ++deeper)
            m_openLists[deeper] = {};
        return numId;
    }

    int linkId(const QString &link)
    {
        qsizetype index = links.indexOf(link);
        if (index < 0) {
            index = links.size();
            links.append(link);
        }
        return int(index) + kFirstLinkId;
    }

    struct OpenList
    {
        QString kind;
        int numId = 0;
    };
    std::array<OpenList, kMaxLevel + 1> m_openLists;
};

// The runs are kept across ops, since a line's text may come from several. For "Title" followed by
// "\n" with header 1, the first op only adds a run and the second makes the paragraph, as a
// heading.
void writeBody(BodyWriter &body, const Delta &delta)
{
    QList<Run> runs;
    for (const DeltaOp &op : delta.ops()) {
        // An embed does not end the line, so the text on both sides stays in one paragraph.
        if (!op.isText())
            continue;
        const QString text = op.text();
        qsizetype start = 0;
        for (;;) {
            const qsizetype newline = text.indexOf(u'\n', start);
            const qsizetype end = newline < 0 ? text.size() : newline;
            if (end > start)
                runs.append({text.mid(start, end - start), op.attributes});
            if (newline < 0)
                break;
            // A line takes its attributes from the op that holds its line break, so one op with
            // several breaks formats several lines alike.
            body.appendParagraph(runs, op.attributes);
            runs.clear();
            start = newline + 1;
        }
    }
    // A delta should end with a line break; text after the last one is still a paragraph.
    if (!runs.isEmpty())
        body.appendParagraph(runs, {});
    // The format wants the body's section properties last. The sizes are in twentieths of a point:
    // an A4 page with margins of one inch (1440).
    body.out += "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" "
                "w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" w:header=\"708\" "
                "w:footer=\"708\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>";
}

} // namespace

QByteArray DocxWriter::encode(const Delta &delta)
{
    ZipArchiveWriter zip;
    zip.add(QStringLiteral("[Content_Types].xml"), contentTypes());
    zip.add(QStringLiteral("_rels/.rels"), packageRelationships());
    BodyWriter body;
    writeBody(body, delta);
    zip.add(QStringLiteral("word/_rels/document.xml.rels"), documentRelationships(body.links));
    zip.add(QStringLiteral("word/styles.xml"), styles());
    // The first numbered list uses kOrderedNumId, so three lists need two more instances, 5 and 6;
    // with no list the count is 0.
    zip.add(QStringLiteral("word/numbering.xml"), numbering(std::max(0, body.numberedLists - 1)));
    zip.add(QStringLiteral("word/document.xml"), body.out);
    return zip.finish();
}

} // namespace pelorin::platform
