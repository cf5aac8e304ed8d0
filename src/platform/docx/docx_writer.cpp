#include "platform/docx/docx_writer.h"

#include "platform/workbook/xml_text.h"
#include "platform/workbook/zip_archive_writer.h"

#include <QJsonObject>

#include <algorithm>

namespace pelorin::platform {

namespace {

constexpr char kHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr char kMainNamespace[] =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
constexpr int kMaxHeader = 3;
constexpr int kMaxLevel = 8;
constexpr int kBulletNumId = 1;
constexpr int kOrderedNumId = 2;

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

QByteArray documentRelationships()
{
    return QByteArray(kHeader)
           + "<Relationships "
             "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
             "officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
             "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/"
             "officeDocument/2006/relationships/numbering\" Target=\"numbering.xml\"/>"
             "</Relationships>";
}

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

QByteArray listStyle(const char *id, const char *name, int numId)
{
    return QByteArray("<w:style w:type=\"paragraph\" w:styleId=\"") + id + "\"><w:name w:val=\""
           + name + "\"/><w:basedOn w:val=\"Normal\"/><w:qFormat/><w:pPr><w:numPr><w:numId w:val=\""
           + QByteArray::number(numId) + "\"/></w:numPr></w:pPr></w:style>";
}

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
           + listStyle("ListNumber", "List Number", kOrderedNumId) + "</w:styles>";
}

QByteArray abstractNumbering(int id, bool isBullet)
{
    QByteArray xml = "<w:abstractNum w:abstractNumId=\"" + QByteArray::number(id)
                     + "\"><w:multiLevelType w:val=\"hybridMultilevel\"/>";
    static const char *const bullets[] = {"\xE2\x80\xA2", "\xE2\x97\xA6", "\xE2\x96\xAA"};
    for (int level = 0; level <= kMaxLevel; ++level) {
        const QByteArray l = QByteArray::number(level);
        const QByteArray text =
            isBullet ? QByteArray(bullets[level % 3]) : "%" + QByteArray::number(level + 1) + ".";
        xml += "<w:lvl w:ilvl=\"" + l + "\"><w:start w:val=\"1\"/><w:numFmt w:val=\""
               + (isBullet ? QByteArray("bullet") : QByteArray("decimal"))
               + "\"/><w:lvlText w:val=\"" + text
               + "\"/><w:lvlJc w:val=\"left\"/><w:pPr><w:ind w:left=\""
               + QByteArray::number(720 * (level + 1)) + "\" w:hanging=\"360\"/></w:pPr></w:lvl>";
    }
    return xml + "</w:abstractNum>";
}

QByteArray numbering()
{
    return QByteArray(kHeader) + "<w:numbering " + kMainNamespace + ">" + abstractNumbering(0, true)
           + abstractNumbering(1, false) + "<w:num w:numId=\"" + QByteArray::number(kBulletNumId)
           + "\"><w:abstractNumId w:val=\"0\"/></w:num><w:num w:numId=\""
           + QByteArray::number(kOrderedNumId) + "\"><w:abstractNumId w:val=\"1\"/></w:num>"
           + "</w:numbering>";
}

struct Run
{
    QString text;
    QJsonObject attributes;
};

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

void appendParagraph(QByteArray &out, const QList<Run> &runs, const QJsonObject &line)
{
    out += "<w:p>";
    const int header = line.value(QStringLiteral("header")).toInt();
    const QString list = line.value(QStringLiteral("list")).toString();
    if (header > 0) {
        out += "<w:pPr><w:pStyle w:val=\"Heading" + QByteArray::number(std::min(header, kMaxHeader))
               + "\"/></w:pPr>";
    } else if (!list.isEmpty()) {
        const bool isOrdered = list == u"ordered";
        const int level = std::clamp(line.value(QStringLiteral("indent")).toInt(), 0, kMaxLevel);
        out += QByteArray("<w:pPr><w:pStyle w:val=\"") + (isOrdered ? "ListNumber" : "ListBullet")
               + "\"/><w:numPr><w:ilvl w:val=\"" + QByteArray::number(level)
               + "\"/><w:numId w:val=\""
               + QByteArray::number(isOrdered ? kOrderedNumId : kBulletNumId)
               + "\"/></w:numPr></w:pPr>";
    }
    for (const Run &run : runs) {
        out += "<w:r>";
        const bool bold = run.attributes.value(QStringLiteral("bold")).toBool();
        const bool italic = run.attributes.value(QStringLiteral("italic")).toBool();
        const bool underline = run.attributes.value(QStringLiteral("underline")).toBool();
        if (bold || italic || underline) {
            out += "<w:rPr>";
            if (bold)
                out += "<w:b/>";
            if (italic)
                out += "<w:i/>";
            if (underline)
                out += "<w:u w:val=\"single\"/>";
            out += "</w:rPr>";
        }
        appendRunText(out, run.text);
        out += "</w:r>";
    }
    out += "</w:p>";
}

QByteArray documentPart(const Delta &delta)
{
    QByteArray out = QByteArray(kHeader) + "<w:document " + kMainNamespace + "><w:body>";
    QList<Run> runs;
    for (const DeltaOp &op : delta.ops()) {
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
            appendParagraph(out, runs, op.attributes);
            runs.clear();
            start = newline + 1;
        }
    }
    // A delta should end with a line break; text after the last one is still a paragraph.
    if (!runs.isEmpty())
        appendParagraph(out, runs, {});
    out += "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" "
           "w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" w:header=\"708\" "
           "w:footer=\"708\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>";
    return out;
}

} // namespace

QByteArray DocxWriter::encode(const Delta &delta)
{
    ZipArchiveWriter zip;
    zip.add(QStringLiteral("[Content_Types].xml"), contentTypes());
    zip.add(QStringLiteral("_rels/.rels"), packageRelationships());
    zip.add(QStringLiteral("word/_rels/document.xml.rels"), documentRelationships());
    zip.add(QStringLiteral("word/styles.xml"), styles());
    zip.add(QStringLiteral("word/numbering.xml"), numbering());
    zip.add(QStringLiteral("word/document.xml"), documentPart(delta));
    return zip.finish();
}

} // namespace pelorin::platform
