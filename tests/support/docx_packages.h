#pragma once

#include "platform/workbook/xlsx_writer.h"
#include "platform/workbook/zip_archive_writer.h"

#include <QByteArray>
#include <QString>

namespace pelorin::testing {

inline const QByteArray kWordNamespace =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

/// A whole .docx package as word processors write it: content types, the package's
/// relationship to its main part, and the main part's relationships to the styles and
/// numbering parts (when given) and to the extra relationships' targets (links). body goes
/// into the document's body; prologue before its root element (a declaration, a DTD).
inline QByteArray docxPackage(const QByteArray &body,
                              const QByteArray &styles = {},
                              const QByteArray &numbering = {},
                              const QByteArray &prologue = {},
                              const QByteArray &extraRelationships = {})
{
    platform::ZipArchiveWriter zip;
    zip.setCompressionLevel(9);
    QByteArray types =
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>";
    QByteArray rels = "<Relationships "
                      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    const QByteArray relationshipType =
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // One part the document relates to: its relationship, its content type and its bytes.
    const auto addPart =
        [&](const QByteArray &type, const QByteArray &root, const QByteArray &xml) {
            if (xml.isEmpty())
                return;
            rels += "<Relationship Id=\"" + type + "\" Type=\"" + relationshipType + type
                    + "\" Target=\"" + type + ".xml\"/>";
            types += "<Override PartName=\"/word/" + type
                     + ".xml\" ContentType=\"application/"
                       "vnd.openxmlformats-officedocument.wordprocessingml."
                     + type + "+xml\"/>";
            zip.add(QStringLiteral("word/%1.xml").arg(QString::fromLatin1(type)),
                    "<w:" + root + " " + kWordNamespace + ">" + xml + "</w:" + root + ">");
        };
    addPart("styles", "styles", styles);
    addPart("numbering", "numbering", numbering);
    zip.add(QStringLiteral("[Content_Types].xml"), types + "</Types>");
    zip.add(QStringLiteral("_rels/.rels"),
            "<Relationships "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\""
                + relationshipType
                + "officeDocument\" Target=\"word/document.xml\"/></Relationships>");
    zip.add(QStringLiteral("word/_rels/document.xml.rels"),
            rels + extraRelationships + "</Relationships>");
    zip.add(QStringLiteral("word/document.xml"),
            prologue + "<w:document " + kWordNamespace + "><w:body>" + body
                + "</w:body></w:document>");
    return zip.finish();
}

/// A real workbook with a sheet of two rows, as a user might rename it to .docx.
inline QByteArray workbookPackage()
{
    platform::XlsxWriter writer;
    const int sheet = writer.sheet(QStringLiteral("Budget"));
    writer.appendRow(sheet, {QStringLiteral("Item"), QStringLiteral("Cost")});
    writer.appendRow(sheet, {QStringLiteral("Chairs"), QStringLiteral("120")});
    return writer.encode();
}

/// A document whose body nests depth elements in one another, around one paragraph.
inline QByteArray nestedPackage(qint64 depth)
{
    const QByteArray open = "<w:sdt><w:sdtContent>";
    const QByteArray close = "</w:sdtContent></w:sdt>";
    return docxPackage(open.repeated(depth / 2) + "<w:p><w:r><w:t>deep</w:t></w:r></w:p>"
                       + close.repeated(depth / 2));
}

/// A document of one paragraph of chars characters: words of six letters and a space, or one
/// unbroken word.
inline QByteArray longParagraphPackage(qint64 chars, bool unbroken)
{
    const QByteArray text = unbroken ? QByteArray(chars, 'x')
                                     : QByteArray("words ").repeated(chars / 6 + 1).left(chars);
    return docxPackage("<w:p><w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>");
}

} // namespace pelorin::testing
