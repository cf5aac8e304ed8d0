/*
 * Collects rows per sheet and writes them as an .xlsx package whose cells are inline strings. Rows
 * arrive either as texts, turned into XML at once, or as a row source that is called only while
 * the package is encoded; a sheet keeps both kinds as a list of blocks in row order. archive()
 * adds the small parts whole and gives the zip writer a function per sheet, whose SheetXml then
 * hands out that sheet's XML chunk by chunk. Sheet part names and relationship ids follow from a
 * sheet's position, counted from 1.
 */
#include "platform/workbook/xlsx_writer.h"

#include "platform/workbook/workbook_error.h"
#include "platform/workbook/xml_text.h"
#include "platform/workbook/zip_archive_writer.h"

#include <algorithm>
#include <charconv>
#include <memory>

namespace pelorin::platform {

namespace {

constexpr int kMaxRows = 1'048'576;
constexpr int kMaxColumns = 16'384;
constexpr int kMaxSheetNameLength = 31;

const char kXmlHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char kMainNamespace[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char kRelationshipNamespace[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

template <size_t N>
void appendLiteral(QByteArray &out, const char (&text)[N])
{
    out.append(text, qsizetype(N - 1));
}

void appendNumber(QByteArray &out, qint64 value)
{
    char buf[24];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, result.ptr - buf);
}

// Column names count in base 26 without a zero digit, hence the n - 1 in both places. Index 25
// gives Z; index 27 starts with n = 28, yields B, goes on with n = 1, yields A, and reads AB.
QByteArray columnName(int index)
{
    QByteArray name;
    for (int n = index + 1; n > 0; n = (n - 1) / 26)
        name.prepend(char('A' + (n - 1) % 26));
    return name;
}

// The XML declaration and the opening of a spreadsheet part's root element with both
// namespaces, left open for more attributes.
QByteArray rootElementStart(const char *name)
{
    QByteArray xml = kXmlHeader;
    xml += '<';
    xml += name;
    xml += " xmlns=\"";
    xml += kMainNamespace;
    xml += "\" xmlns:r=\"";
    xml += kRelationshipNamespace;
    xml += '"';
    return xml;
}

// The workbook, sheets and styles need an Override because the Default for xml declares only plain
// XML. The paths have to match the names under which archive() adds the parts.
QByteArray contentTypesXml(int sheetCount)
{
    QByteArray xml = kXmlHeader;
    xml += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" "
           "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
           "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
    for (int i = 1; i <= sheetCount; ++i) {
        xml += "<Override PartName=\"/xl/worksheets/sheet";
        appendNumber(xml, i);
        xml += ".xml\" ContentType=\"application/"
               "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    }
    xml += "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/"
           "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
           "</Types>";
    return xml;
}

QByteArray rootRelationshipsXml()
{
    QByteArray xml = kXmlHeader;
    xml += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"";
    xml += kRelationshipNamespace;
    xml += "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    return xml;
}

QByteArray stylesXml()
{
    QByteArray xml = kXmlHeader;
    xml += "<styleSheet xmlns=\"";
    xml += kMainNamespace;
    xml += "\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/>"
           "</font></fonts><fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
           "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
           "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border>"
           "</borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
           "borderId=\"0\"/></cellStyleXfs><cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" "
           "fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs><cellStyles count=\"1\">"
           "<cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>";
    return xml;
}

} // namespace

XlsxWriter::XlsxWriter()
{
    m_sheets.append({QStringLiteral("Sheet1"), {}, 0, 0});
}

std::optional<QString> XlsxWriter::sheetNameProblem(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("a sheet name cannot be empty");
    if (name.size() > kMaxSheetNameLength)
        return QStringLiteral("sheet name \"%1\" is longer than %2 characters")
            .arg(name)
            .arg(kMaxSheetNameLength);
    for (const QChar c : name) {
        if (QStringView(u"[]:*?/\\").contains(c))
            return QStringLiteral("sheet name \"%1\" contains the character %2, which .xlsx "
                                  "files do not allow")
                .arg(name, QString(c));
    }
    if (name.startsWith(u'\'') || name.endsWith(u'\''))
        return QStringLiteral("sheet name \"%1\" cannot start or end with an apostrophe").arg(name);
    return std::nullopt;
}

int XlsxWriter::sheet(const QString &name)
{
    for (int i = 0; i < m_sheets.size(); ++i) {
        // Excel treats sheet names that differ only in case as the same, so asking for "DATA"
        // after "Data" returns the existing sheet's index instead of adding a second one.
        if (m_sheets[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    if (const auto problem = sheetNameProblem(name))
        throw WorkbookError(*problem);
    m_sheets.append({name, {}, 0, 0});
    return int(m_sheets.size() - 1);
}

void XlsxWriter::checkRoom(const Sheet &sheet, qint64 rowCount, qsizetype columnCount)
{
    // The sum is taken in 64 bits because appendRows() narrows the count to int only after this
    // test. A sheet of 1,048,570 rows takes 6 more but not 7.
    if (qint64(sheet.rowCount) + rowCount > kMaxRows)
        throw WorkbookError(
            QStringLiteral("sheet \"%1\" has more rows than an .xlsx sheet holds").arg(sheet.name));
    if (columnCount > kMaxColumns)
        throw WorkbookError(
            QStringLiteral("sheet \"%1\" has more columns than an .xlsx sheet holds")
                .arg(sheet.name));
}

// The list serves all sheets and grows to the widest row asked for. appendRowXml() is const and
// reads it by index, so this has to run before a row is written or a source is stored.
void XlsxWriter::addColumnNames(qsizetype count)
{
    while (m_columnNames.size() < count)
        m_columnNames.append(columnName(int(m_columnNames.size())));
}

void XlsxWriter::appendRow(int sheetIndex, const QString *texts, qsizetype count)
{
    Sheet &sheet = m_sheets[sheetIndex];
    checkRoom(sheet, 1, count);
    addColumnNames(count);
    // Consecutive written rows share one block of XML. After a sourced block a new one is opened,
    // which keeps the rows in the order they were appended.
    if (sheet.blocks.isEmpty() || sheet.blocks.back().source)
        sheet.blocks.append(Block());
    appendRowXml(sheet.blocks.back().xml, ++sheet.rowCount, texts, count);
    sheet.columnCount = std::max(sheet.columnCount, int(count));
}

// Stores the source without calling it. Each encoding calls it anew for every row of the block, so
// whatever it refers to has to live until the last encoding is done.
void XlsxWriter::appendRows(int sheetIndex,
                            qint64 rowCount,
                            qsizetype columnCount,
                            RowSource source)
{
    Sheet &sheet = m_sheets[sheetIndex];
    checkRoom(sheet, rowCount, columnCount);
    if (rowCount <= 0)
        return;
    addColumnNames(columnCount);
    Block block;
    block.source = std::move(source);
    block.firstRow = sheet.rowCount + 1;
    block.rowCount = rowCount;
    block.columnCount = columnCount;
    sheet.blocks.append(std::move(block));
    sheet.rowCount += int(rowCount);
    sheet.columnCount = std::max(sheet.columnCount, int(columnCount));
}

// Appends one row element, with row counted from 1. Its digits are formatted once and reused in
// each cell's reference: column index 2 of row 7 becomes C7.
void XlsxWriter::appendRowXml(QByteArray &xml, int row, const QString *texts, qsizetype count) const
{
    char rowDigits[16];
    const auto rowEnd = std::to_chars(rowDigits, rowDigits + sizeof rowDigits, row).ptr;
    const qsizetype rowLength = rowEnd - rowDigits;
    appendLiteral(xml, "<row r=\"");
    xml.append(rowDigits, rowLength);
    if (count == 0) {
        appendLiteral(xml, "\"/>");
        return;
    }
    appendLiteral(xml, "\">");
    for (qsizetype column = 0; column < count; ++column) {
        // Inline strings: no shared-string table to look every text up in, and an empty text
        // still makes a cell.
        appendLiteral(xml, "<c r=\"");
        xml.append(m_columnNames[column]);
        xml.append(rowDigits, rowLength);
        const QString &text = texts[column];
        if (text.isEmpty()) {
            appendLiteral(xml, "\" t=\"inlineStr\"><is><t/></is></c>");
            continue;
        }
        // Without the attribute a reader may drop white space at the ends of a text; it is written
        // only where needsPreserve() asks for it, which keeps the XML short.
        if (XmlText::needsPreserve(text))
            appendLiteral(xml, "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">");
        else
            appendLiteral(xml, "\" t=\"inlineStr\"><is><t>");
        XmlText::appendEscaped(xml, text);
        appendLiteral(xml, "</t></is></c>");
    }
    appendLiteral(xml, "</row>");
}

QStringList XlsxWriter::sheetNames() const
{
    QStringList names;
    for (const Sheet &sheet : m_sheets)
        names.append(sheet.name);
    return names;
}

int XlsxWriter::rowCount(int sheet) const
{
    return m_sheets[sheet].rowCount;
}

// Produces one sheet's XML piece by piece: the head, each block's rows (written ones as they
// are, sourced ones a few hundred kilobytes at a time) and the tail.
class XlsxWriter::SheetXml
{
public:
    SheetXml(const XlsxWriter &writer, const Sheet &sheet)
        : m_writer(writer)
        , m_sheet(sheet)
    {}

    // Gives the next piece and returns true, or returns false once the tail has been handed out.
    // The chunk has to come in empty: sourced rows are appended to it, while the other pieces
    // replace its content.
    bool next(QByteArray &chunk)
    {
        if (m_step == Step::Head) {
            chunk = head();
            m_step = m_sheet.rowCount > 0 ? Step::Rows : Step::Tail;
            return true;
        }
        if (m_step == Step::Rows) {
            // Past the last block the step changes without returning, so the same call goes on to
            // the tail instead of handing out an empty chunk.
            if (m_block == m_sheet.blocks.size()) {
                m_step = Step::Tail;
            } else {
                const Block &block = m_sheet.blocks[m_block];
                if (!block.source) {
                    chunk = block.xml;
                    ++m_block;
                } else {
                    sourcedRows(block, chunk);
                }
                return true;
            }
        }
        if (m_step == Step::Tail) {
            // Has to agree with head(), which opens sheetData only when there are rows; without
            // rows the whole element is written here.
            chunk = m_sheet.rowCount > 0 ? QByteArray("</sheetData></worksheet>")
                                         : QByteArray("<sheetData/></worksheet>");
            m_step = Step::Done;
            return true;
        }
        return false;
    }

private:
    enum class Step { Head, Rows, Tail, Done };
    static constexpr qsizetype kChunkBytes = qsizetype(256) * 1024;

    QByteArray head() const
    {
        QByteArray xml = rootElementStart("worksheet");
        xml += "><dimension ref=\"A1";
        // With 3 columns and 20 rows the reference reads A1:C20. Without a column it stays A1, as
        // index -1 has no name.
        if (m_sheet.rowCount > 0 && m_sheet.columnCount > 0) {
            xml += ':';
            xml += columnName(m_sheet.columnCount - 1);
            appendNumber(xml, m_sheet.rowCount);
        }
        xml += "\"/>";
        if (m_sheet.rowCount > 0)
            xml += "<sheetData>";
        return xml;
    }

    // Writes rows until the chunk reaches 256 KiB or the block ends. m_row keeps the place within
    // the block between calls, so a long block spreads over several chunks.
    void sourcedRows(const Block &block, QByteArray &chunk)
    {
        // The size is tested only between rows, so the last row may run past the limit; the extra
        // quarter gives it room before the buffer has to grow.
        chunk.reserve(kChunkBytes + kChunkBytes / 4);
        m_texts.resize(block.columnCount);
        while (m_row < block.rowCount && chunk.size() < kChunkBytes) {
            // Cleared for each row, so a column the source leaves alone comes out empty instead of
            // repeating the previous row's text.
            std::fill(m_texts.begin(), m_texts.end(), QString());
            block.source(m_row, m_texts.data());
            m_writer.appendRowXml(
                chunk, block.firstRow + int(m_row), m_texts.constData(), block.columnCount);
            ++m_row;
        }
        if (m_row == block.rowCount) {
            m_row = 0;
            ++m_block;
        }
    }

    const XlsxWriter &m_writer;
    const Sheet &m_sheet;
    Step m_step = Step::Head;
    qsizetype m_block = 0;
    qint64 m_row = 0;
    QList<QString> m_texts;
};

QByteArray XlsxWriter::encode() const
{
    QByteArray bytes;
    encodeInto([&bytes](QByteArrayView chunk) { bytes.append(chunk); });
    return bytes;
}

void XlsxWriter::encodeInto(const std::function<void(QByteArrayView)> &sink) const
{
    archive().finishInto(sink);
}

void XlsxWriter::encodeToFile(const QString &path) const
{
    archive().finishToFile(path);
}

ZipArchiveWriter XlsxWriter::archive() const
{
    QByteArray workbook = rootElementStart("workbook");
    workbook += "><bookViews><workbookView/></bookViews><sheets>";
    QByteArray relationships = kXmlHeader;
    relationships += "<Relationships "
                     "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    // Sheet i gets the number i + 1 as its sheetId, in its relationship id and in its file name;
    // the id shared by both texts ties the sheet's name to its part.
    for (int i = 0; i < m_sheets.size(); ++i) {
        workbook += "<sheet name=\"";
        XmlText::appendEscaped(workbook, m_sheets[i].name);
        workbook += "\" sheetId=\"";
        appendNumber(workbook, i + 1);
        workbook += "\" r:id=\"rId";
        appendNumber(workbook, i + 1);
        workbook += "\"/>";
        relationships += "<Relationship Id=\"rId";
        appendNumber(relationships, i + 1);
        relationships += "\" Type=\"";
        relationships += kRelationshipNamespace;
        relationships += "/worksheet\" Target=\"worksheets/sheet";
        appendNumber(relationships, i + 1);
        relationships += ".xml\"/>";
    }
    workbook += "</sheets></workbook>";
    const qsizetype styles = m_sheets.size() + 1;
    relationships += "<Relationship Id=\"rId";
    appendNumber(relationships, styles);
    relationships += "\" Type=\"";
    relationships += kRelationshipNamespace;
    relationships += "/styles\" Target=\"styles.xml\"/></Relationships>";

    ZipArchiveWriter zip;
    zip.setCompressionLevel(m_compressionLevel);
    zip.add(QStringLiteral("[Content_Types].xml"), contentTypesXml(int(m_sheets.size())));
    zip.add(QStringLiteral("_rels/.rels"), rootRelationshipsXml());
    zip.add(QStringLiteral("xl/workbook.xml"), workbook);
    zip.add(QStringLiteral("xl/_rels/workbook.xml.rels"), relationships);
    zip.add(QStringLiteral("xl/styles.xml"), stylesXml());
    for (int i = 0; i < m_sheets.size(); ++i) {
        // No sheet XML is made here: the zip writer gets a function that starts a new SheetXml at
        // the head. It refers to this writer and its sheets, so both have to stay alive and
        // unchanged until the archive is finished.
        zip.addStreamed(QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1),
                        [this, i]() -> ZipArchiveWriter::Producer {
                            // Held by a shared pointer so that copies of the producer go on from
                            // one common position instead of each keeping its own.
                            auto xml = std::make_shared<SheetXml>(*this, m_sheets[i]);
                            return [xml](QByteArray &chunk) {
                                return xml->next(chunk);
                            };
                        });
    }
    return zip;
}

} // namespace pelorin::platform
