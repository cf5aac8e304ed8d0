/*
 * Decodes an .xlsx package in the order its parts depend on each other: the root relationships
 * name the workbook part, that part lists the sheets and the date system, and its own
 * relationships lead to the shared strings, the styles and the sheets. Strings and formats are
 * loaded first because the sheet parser is given both. Two running totals, text characters and
 * grid cells, pass from sheet to sheet, so the limits hold for the workbook as a whole. A failure
 * throws, so no partly read workbook is returned.
 */
#include "platform/workbook/xlsx_reader.h"

#include "platform/workbook/cell_formats.h"
#include "platform/workbook/package_relationships.h"
#include "platform/workbook/shared_strings_parser.h"
#include "platform/workbook/sheet_parser.h"
#include "platform/workbook/workbook_error.h"
#include "platform/workbook/xlsx_parts.h"
#include "platform/workbook/zip_archive_reader.h"

#include <QHash>
#include <QXmlStreamReader>

namespace pelorin::platform {

namespace {

bool isTrue(QStringView value)
{
    return value == u"1" || value == u"true";
}

using Relationship = PackageRelationship;

QHash<QString, Relationship>
readRelationships(ZipArchiveReader &zip, const QString &relsName, const QString &sourceFolder)
{
    return readPackageRelationships<XlsxParts>(
        zip, relsName, sourceFolder, XlsxParts::kMaxBytesWithoutToken);
}

// A sheet as the workbook part lists it; the id is a key into that part's relationships, not a
// path.
struct SheetEntry
{
    QString name;
    QString relationshipId;
};

struct WorkbookPart
{
    QList<SheetEntry> sheets;
    bool uses1904 = false;
};

WorkbookPart readWorkbookPart(ZipArchiveReader &zip, const QString &name)
{
    WorkbookPart part;
    XlsxParts::parse(zip, name, [&part](QXmlStreamReader &xml, QXmlStreamReader::TokenType token) {
        if (token != QXmlStreamReader::StartElement)
            return;
        if (xml.name() == u"workbookPr") {
            part.uses1904 = isTrue(xml.attributes().value(QLatin1StringView("date1904")));
        } else if (xml.name() == u"sheet") {
            SheetEntry entry;
            for (const QXmlStreamAttribute &attribute : xml.attributes()) {
                // The sheet's name is a plain attribute, while the relationship id is written with
                // a prefix, as r:id. Testing only whether a namespace is present accepts any
                // namespace URI and still ignores an unqualified id.
                if (attribute.name() == u"name" && attribute.namespaceUri().isEmpty())
                    entry.name = attribute.value().toString();
                else if (attribute.name() == u"id" && !attribute.namespaceUri().isEmpty())
                    entry.relationshipId = attribute.value().toString();
            }
            part.sheets.append(entry);
        }
    });
    return part;
}

} // namespace

XlsxReader XlsxReader::decode(const QByteArray &bytes, const WorkbookLimits &limits)
{
    ZipArchiveReader zip(bytes, limits);

    QString workbookName;
    for (const Relationship &relationship :
         readRelationships(zip, QStringLiteral("_rels/.rels"), QString())) {
        if (relationship.type.endsWith(u"/officeDocument"))
            workbookName = relationship.target;
    }
    // The usual path is tried when the root relationships name no workbook or one that is not in
    // the archive; only when that is absent too are the bytes refused as unsupported.
    if (workbookName.isEmpty() || !zip.contains(workbookName))
        workbookName = QStringLiteral("xl/workbook.xml");
    if (!zip.contains(workbookName))
        throw WorkbookError::unsupported();

    const QString folder = packageFolderOf(workbookName);
    const WorkbookPart workbook = readWorkbookPart(zip, workbookName);
    if (workbook.sheets.size() > limits.maxSheets)
        throw XlsxParts::tooLarge();
    const auto relationships = readRelationships(zip, relationshipsPartOf(workbookName), folder);

    // These names beside the workbook part apply unless a relationship gives another target. A
    // part that is absent leaves an empty list below instead of failing the workbook.
    QString sharedStringsName = folder + QStringLiteral("sharedStrings.xml");
    QString stylesName = folder + QStringLiteral("styles.xml");
    for (const Relationship &relationship : relationships) {
        if (relationship.type.endsWith(u"/sharedStrings"))
            sharedStringsName = relationship.target;
        else if (relationship.type.endsWith(u"/styles"))
            stylesName = relationship.target;
    }
    qint64 textChars = 0;
    const QList<QString> sharedStrings =
        zip.contains(sharedStringsName)
            ? SharedStringsParser::read(zip, sharedStringsName, limits, textChars)
            : QList<QString>();
    const QList<NumberFormat> formats = zip.contains(stylesName)
                                            ? CellFormats::read(zip, stylesName, limits)
                                            : QList<NumberFormat>();

    XlsxReader reader;
    reader.m_sheets.reserve(workbook.sheets.size());
    qint64 cells = 0;
    for (const SheetEntry &entry : workbook.sheets) {
        // Unlike strings and styles, a listed sheet must have its part: an unknown id or an absent
        // target refuses the whole workbook.
        const auto relationship = relationships.constFind(entry.relationshipId);
        if (relationship == relationships.cend() || !zip.contains(relationship->target))
            throw WorkbookError::corrupted();
        SheetParser parser(
            entry.name, sharedStrings, formats, workbook.uses1904, limits, cells, textChars);
        // Chart sheets have no cells; they read as empty tables.
        if (!relationship->type.endsWith(u"/chartsheet")) {
            XlsxParts::scan(zip, relationship->target, parser);
        }
        reader.m_sheets.append(parser.takeSheet());
        const WorkbookSheet &sheet = reader.m_sheets.back();
        // A sheet without cells adds nothing. One whose table ends at C10 adds 10 × (3 + 1) = 40,
        // and the next parser starts from that sum.
        if (sheet.cellCount() > 0)
            cells += SheetParser::gridCells(sheet.rowCount(), sheet.columnCount());
    }
    return reader;
}

QStringList XlsxReader::sheetNames() const
{
    QStringList names;
    names.reserve(m_sheets.size());
    for (const WorkbookSheet &sheet : m_sheets)
        names.append(sheet.name());
    return names;
}

const WorkbookSheet *XlsxReader::sheet(const QString &name) const
{
    for (const WorkbookSheet &sheet : m_sheets) {
        if (sheet.name() == name)
            return &sheet;
    }
    return nullptr;
}

WorkbookSheet *XlsxReader::sheet(const QString &name)
{
    for (WorkbookSheet &sheet : m_sheets) {
        if (sheet.name() == name)
            return &sheet;
    }
    return nullptr;
}

} // namespace pelorin::platform
