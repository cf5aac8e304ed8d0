/*
 * Builds small xlsx packages in memory, decodes them with XlsxReader and checks the cell texts, or
 * the message of the error thrown. workbookBytes assembles a normal package from sheet XML, shared
 * strings and styles; bombArchive writes the zip records by hand for sizes and headers a normal
 * writer would not produce. The tests then read cells through textAt or collect the error through
 * refusalOf. One workbook with many cell kinds is decoded in initTestCase, before the other tests,
 * and kept for two of them. The rest decode their own.
 */
#include "platform/workbook/xlsx_reader.h"

#include "platform/workbook/workbook_error.h"
#include "platform/workbook/zip_archive_writer.h"

#include <QStringEncoder>
#include <QTest>

#include <limits>
#include <zlib.h>

using pelorin::platform::WorkbookError;
using pelorin::platform::WorkbookLimits;
using pelorin::platform::WorkbookSheet;
using pelorin::platform::XlsxReader;
using pelorin::platform::ZipArchiveWriter;

// Lets a test table carry a set of limits as a column, as the refusal table does.
Q_DECLARE_METATYPE(WorkbookLimits)

namespace {

const QByteArray kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const QByteArray kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const QByteArray kRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

struct FixtureSheet
{
    QByteArray name;
    QByteArray body; // the worksheet's XML, or only its sheetData content
    // False wraps the body in a worksheet element. True stores it as it stands, which a test needs
    // to choose its own XML declaration, encoding or doctype.
    bool isWholeDocument = false;
};

QByteArray worksheet(const QByteArray &sheetData)
{
    return kHeader + "<worksheet xmlns=\"" + kMain + "\"><sheetData>" + sheetData
           + "</sheetData></worksheet>";
}

// A workbook as a spreadsheet program writes it; the sheets' part names run backwards so the
// workbook's order, not the archive's, has to decide the sheet order.
QByteArray workbookBytes(const QList<FixtureSheet> &sheets,
                         const QByteArray &sharedStrings = {},
                         const QByteArray &styles = {},
                         const QByteArray &workbookProperties = {},
                         int compressionLevel = 6)
{
    ZipArchiveWriter zip;
    zip.setCompressionLevel(compressionLevel);
    zip.add(QStringLiteral("[Content_Types].xml"),
            kHeader
                + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                  "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>");
    zip.add(QStringLiteral("_rels/.rels"),
            kHeader
                + "<Relationships "
                  "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                  "<Relationship Id=\"rId1\" Type=\""
                + kRelationships
                + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    // workbookProperties goes in front of the sheets element, the place where the format puts
    // workbookPr.
    QByteArray workbook = kHeader + "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRelationships
                          + "\">" + workbookProperties + "<sheets>";
    QByteArray relationships = kHeader
                               + "<Relationships xmlns=\"http://schemas.openxmlformats.org/"
                                 "package/2006/relationships\">";
    for (int i = 0; i < sheets.size(); ++i) {
        // With three sheets, the first gets sheet3.xml and rIdS3 but sheetId 1. A reader that
        // sorted by part name would return the sheets reversed.
        const QByteArray part = QByteArray::number(sheets.size() - i);
        workbook += "<sheet name=\"" + sheets[i].name + "\" sheetId=\"" + QByteArray::number(i + 1)
                    + "\" r:id=\"rIdS" + part + "\"/>";
        // The number in the relationship id must match the r:id written into the sheet element
        // just above, or the sheet could not be resolved to its part.
        relationships += "<Relationship Id=\"rIdS" + part + "\" Type=\"" + kRelationships
                         + "/worksheet\" Target=\"worksheets/sheet" + part + ".xml\"/>";
        zip.add(QStringLiteral("xl/worksheets/sheet%1.xml").arg(QString::fromLatin1(part)),
                sheets[i].isWholeDocument ? sheets[i].body : worksheet(sheets[i].body));
    }
    workbook += "</sheets></workbook>";
    // The target is an absolute path and the part is not called sharedStrings.xml, so the reader
    // has to follow the relationship instead of assuming a name. The styles below use a relative
    // target, which resolves against xl/.
    if (!sharedStrings.isEmpty()) {
        relationships += "<Relationship Id=\"rIdSst\" Type=\"" + kRelationships
                         + "/sharedStrings\" Target=\"/xl/strings.xml\"/>";
        zip.add(QStringLiteral("xl/strings.xml"),
                kHeader + "<sst xmlns=\"" + kMain + "\">" + sharedStrings + "</sst>");
    }
    if (!styles.isEmpty()) {
        relationships += "<Relationship Id=\"rIdStyles\" Type=\"" + kRelationships
                         + "/styles\" Target=\"styles.xml\"/>";
        zip.add(QStringLiteral("xl/styles.xml"),
                kHeader + "<styleSheet xmlns=\"" + kMain + "\">" + styles + "</styleSheet>");
    }
    relationships += "</Relationships>";
    // These two parts are added last because the loop and the optional parts above are still
    // appending to their text.
    zip.add(QStringLiteral("xl/workbook.xml"), workbook);
    zip.add(QStringLiteral("xl/_rels/workbook.xml.rels"), relationships);
    return zip.finish();
}

// cellXfs 0..6: general, 14 (date), 22 (date and time), 164 (custom), 18 (time), 46
// (elapsed time), 2 (0.00).
const QByteArray kStyles =
    "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"dd/mm\"/>"
    "</numFmts><cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs>"
    "<cellXfs count=\"7\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/>"
    "<xf numFmtId=\"22\"/><xf numFmtId=\"164\"/><xf numFmtId=\"18\"/>"
    "<xf numFmtId=\"46\"/><xf numFmtId=\"2\"/></cellXfs>";

// Gives the message of the WorkbookError, or "(decoded)" when none was thrown, so one table can
// list refused and accepted input side by side. An exception of another type is not caught here
// and fails the test.
QString refusalOf(const QByteArray &bytes, const WorkbookLimits &limits = {})
{
    try {
        XlsxReader::decode(bytes, limits);
    } catch (const WorkbookError &error) {
        return QString::fromUtf8(error.what());
    }
    return QStringLiteral("(decoded)");
}

// Replaces a null cell pointer with a visible marker. That keeps an absent cell apart from a cell
// with empty text, and lets a comparison print both sides.
QString textAt(const WorkbookSheet &sheet, int row, int column)
{
    const QString *text = sheet.cellText(row, column);
    return text ? *text : QStringLiteral("(nothing)");
}

// The refusal tests compare these messages in full, so a change of wording in the reader must be
// made here as well.
const QString kUnsupported =
    QStringLiteral("Excel format unsupported. Only .xlsx files are supported");
const QString kCorrupted = QStringLiteral("Corrupted Excel file.");
const QString kTooLarge = QStringLiteral("The workbook is too large to import.");
const QString kDeclarations =
    QStringLiteral("The workbook contains XML declarations that are not accepted.");

// Writes the lowest byte first, as zip records require. Higher bytes that do not fit in the given
// count are dropped.
void appendLittleEndian(QByteArray &out, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// A zip archive written by hand, so that a sheet of hundreds of megabytes of white space can
// be deflated piece by piece without ever existing in memory, and so that its header can lie
// about the size. declaredSize 0 declares the true size.
QByteArray bombArchive(qint64 paddingSize, quint32 declaredSize)
{
    struct Entry
    {
        QByteArray name;
        QByteArray data; // deflated
        quint32 crc;
        // The uncompressed size as the headers will state it. It may be overwritten with a false
        // one, while the checksum and the compressed size stay true.
        quint32 size;
    };
    QList<Entry> entries;
    // Deflates the first piece, then the second one repeatMiddle times, then the third. The name
    // of the returned entry is left empty for the caller to fill in.
    const auto deflated = [](const QList<QByteArray> &pieces, qint64 repeatMiddle) {
        z_stream stream{};
        // Negative window bits ask zlib for a raw deflate stream without its own header and
        // checksum, which is the form a zip entry holds.
        deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        QByteArray out;
        quint32 crc = crc32(0, nullptr, 0);
        qint64 total = 0;
        // Passes one piece through the open stream. The checksum and the total run over the
        // uncompressed bytes of the pieces fed so far, as the zip header needs them.
        const auto feed = [&](const QByteArray &piece, int flush) {
            stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(piece.constData()));
            stream.avail_in = uInt(piece.size());
            crc =
                crc32(crc, reinterpret_cast<const Bytef *>(piece.constData()), uInt(piece.size()));
            total += piece.size();
            char buffer[1 << 16];
            // A completely filled buffer means zlib may hold more output, so the loop goes on
            // until some room is left over.
            do {
                stream.next_out = reinterpret_cast<Bytef *>(buffer);
                stream.avail_out = sizeof buffer;
                deflate(&stream, flush);
                out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
            } while (stream.avail_out == 0);
        };
        feed(pieces[0], Z_NO_FLUSH);
        for (qint64 i = 0; i < repeatMiddle; ++i)
            feed(pieces[1], Z_NO_FLUSH);
        // Z_FINISH must come exactly once, with the last piece: it flushes what zlib still holds
        // and closes the stream.
        feed(pieces[2], Z_FINISH);
        deflateEnd(&stream);
        return Entry{{}, out, crc, quint32(total)};
    };
    const auto add = [&](const QByteArray &name, const QByteArray &data) {
        // A small part is the first piece alone: the middle is repeated zero times and the empty
        // last piece just finishes the stream.
        Entry entry = deflated({data, {}, {}}, 0);
        entry.name = name;
        entries.append(entry);
    };
    add("xl/workbook.xml",
        kHeader + "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRelationships
            + "\"><sheets><sheet name=\"Bomb\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    add("xl/_rels/workbook.xml.rels",
        kHeader
            + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
              "relationships\"><Relationship Id=\"rId1\" Type=\""
            + kRelationships + "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>");
    // One mebibyte of blanks is fed again and again, so memory use does not grow with the padding.
    // The division below rounds down to whole pieces; 300 MiB gives 300 rounds.
    const QByteArray piece(1 << 20, ' ');
    Entry bomb = deflated({kHeader + "<worksheet xmlns=\"" + kMain + "\"><sheetData>",
                           piece,
                           "</sheetData></worksheet>"},
                          paddingSize / piece.size());
    bomb.name = "xl/worksheets/sheet1.xml";
    // Both the local and the central header are written from this entry, so they agree on the
    // false size, and only the inflated data contradicts it.
    if (declaredSize != 0)
        bomb.size = declaredSize;
    entries.append(bomb);

    QByteArray archive;
    QByteArray directory;
    for (const Entry &entry : entries) {
        // Taken before the local header is appended, because the central record must point at the
        // start of that header.
        const auto offset = quint32(archive.size());
        // The local header and the central directory record share most of their fields in the same
        // order. One pass writes both, and the central flag adds the fields that only the
        // directory has.
        for (QByteArray *out : {&archive, &directory}) {
            const bool central = out == &directory;
            appendLittleEndian(*out, central ? 0x02014b50 : 0x04034b50, 4);
            if (central)
                appendLittleEndian(*out, 20, 2); // made by
            appendLittleEndian(*out, 20, 2);     // needed to extract
            appendLittleEndian(*out, 0, 2);      // flags
            appendLittleEndian(*out, 8, 2);      // deflate
            appendLittleEndian(*out, 0, 4);      // time and date
            appendLittleEndian(*out, entry.crc, 4);
            appendLittleEndian(*out, quint32(entry.data.size()), 4);
            appendLittleEndian(*out, entry.size, 4);
            appendLittleEndian(*out, quint64(entry.name.size()), 2);
            appendLittleEndian(*out, 0, 2); // extra field
            if (central) {
                appendLittleEndian(*out, 0, 2); // comment
                appendLittleEndian(*out, 0, 2); // disk
                appendLittleEndian(*out, 0, 2); // internal attributes
                appendLittleEndian(*out, 0, 4); // external attributes
                appendLittleEndian(*out, offset, 4);
            }
            out->append(entry.name);
            // The compressed bytes follow the local header only. The directory is collected
            // separately, since it has to come after the last entry.
            if (!central)
                out->append(entry.data);
        }
    }
    const auto directoryOffset = quint32(archive.size());
    archive.append(directory);
    // The end record closes the archive: disk numbers, the entry count twice (on this disk and in
    // total), the size and offset of the directory, and the length of an empty comment.
    appendLittleEndian(archive, 0x06054b50, 4);
    appendLittleEndian(archive, 0, 4);
    appendLittleEndian(archive, quint64(entries.size()), 2);
    appendLittleEndian(archive, quint64(entries.size()), 2);
    appendLittleEndian(archive, quint32(directory.size()), 4);
    appendLittleEndian(archive, directoryOffset, 4);
    appendLittleEndian(archive, 0, 2);
    return archive;
}

} // namespace

class XlsxReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cellKinds_data();
    void cellKinds();
    void tableRunsFromA1ToLastUsedCell();
    void sheetsInWorkbookOrder();
    void emptySheetHasNoRows();
    void workbookWithoutSheets();
    void dates1904();
    void formatsByCode_data();
    void formatsByCode();
    void elapsedTimes_data();
    void elapsedTimes();
    void valuesMadeElsewhere_data();
    void valuesMadeElsewhere();
    void partsInOtherEncodings_data();
    void partsInOtherEncodings();
    void refusals_data();
    void refusals();
    void zipBombWithDefaultLimits_data();
    void zipBombWithDefaultLimits();
    void sparseTableKeepsOnlyItsCells_data();
    void sparseTableKeepsOnlyItsCells();
    void cellsOutOfOrder();
    void declaredSizesRefusedBeforeDecoding();

private:
    // Filled by initTestCase and afterwards only read, by cellKinds and
    // tableRunsFromA1ToLastUsedCell.
    XlsxReader m_kinds;
};

// Qt Test calls this slot once, before the first test. The cells decoded here are the input for
// the rows of cellKinds_data, so a change to one table needs the matching change in the other.
void XlsxReaderTest::initTestCase()
{
    // Three shared strings, addressed by position. The first is split into runs and the first and
    // third carry phonetic text (rPh), which is a reading aid and must not end up in the cell's
    // text.
    const QByteArray strings =
        "<si><r><t>Hel</t></r><r><rPr><b/></rPr><t>lo</t></r><rPh sb=\"0\" eb=\"1\"><t>ヘ</t>"
        "</rPh><phoneticPr fontId=\"0\"/></si>"
        "<si><t xml:space=\"preserve\">  spaced &amp; &lt;escaped&gt;  </t></si>"
        "<si><t>plain</t><rPh sb=\"0\" eb=\"1\"><t>ruby</t></rPh></si>";
    // Row 3 is left out, K4 has a style but no value, and the first cells of row 5 have no
    // reference. These gaps are deliberate and have their own rows in the table below.
    const QByteArray data =
        "<row r=\"1\">"
        "<c r=\"A1\" t=\"s\"><v>0</v></c>"
        "<c r=\"B1\" t=\"inlineStr\"><is><t>inline</t></is></c>"
        "<c r=\"C1\" t=\"str\"><f>CONCAT(\"a\",\"b\")</f><v>ab</v></c>"
        "<c r=\"D1\" t=\"b\"><v>1</v></c>"
        "<c r=\"E1\" t=\"b\"><v>0</v></c>"
        "<c r=\"F1\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"
        "<c r=\"G1\"><f>SUM(A2:B2)</f><v>3</v></c>"
        "<c r=\"H1\"><v>5</v></c>"
        "<c r=\"I1\" t=\"n\"><v>5.5</v></c>"
        "<c r=\"J1\"><v>1.5E-7</v></c>"
        "</row><row r=\"2\">"
        "<c r=\"A2\" s=\"1\"><v>45306</v></c>"
        "<c r=\"B2\" s=\"2\"><v>45306.5</v></c>"
        "<c r=\"C2\" s=\"3\"><v>45306.25</v></c>"
        "<c r=\"D2\" s=\"4\"><v>0.75</v></c>"
        "<c r=\"E2\" s=\"5\"><v>45306.520833333336</v></c>"
        "<c r=\"F2\" s=\"6\"><v>5</v></c>"
        "<c r=\"G2\" s=\"0\"><v>2.5</v></c>"
        "<c r=\"H2\" t=\"inlineStr\"><is><r><t>first</t></r><r><t>second</t></r></is></c>"
        "<c r=\"I2\" t=\"s\"><v>2</v></c>"
        "</row><row r=\"4\">"
        "<c r=\"B4\" t=\"s\"><v>1</v></c>"
        "<c r=\"K4\" s=\"1\"/>"
        "</row><row r=\"5\">"
        "<c t=\"inlineStr\"><is><t>no reference</t></is></c><c><v>7</v></c>"
        "<c r=\"C5\" t=\"inlineStr\"><is><t>two\r\nlines</t></is></c>"
        "<c r=\"D5\" t=\"inlineStr\"><is><t>Grüße €</t></is></c>"
        "<c r=\"E5\" t=\"str\"><v><![CDATA[a<b]]></v></c>"
        "</row>";
    m_kinds = XlsxReader::decode(workbookBytes({{"Kinds", data}}, strings, kStyles));
}

// Rows and columns count from 0 here, while the references in the XML count from 1: cell B4 is row
// 3, column 1.
void XlsxReaderTest::cellKinds_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");

    QTest::newRow("sharedStringRunsWithoutPhonetic") << 0 << 0 << "Hello";
    QTest::newRow("inlineString") << 0 << 1 << "inline";
    QTest::newRow("formulaStringResult") << 0 << 2 << "ab";
    QTest::newRow("booleanTrue") << 0 << 3 << "true";
    QTest::newRow("booleanFalse") << 0 << 4 << "false";
    QTest::newRow("errorValue") << 0 << 5 << "#DIV/0!";
    // A formula with a numeric result shows its own text, without an equals sign. C1 above has a
    // text result and shows that result instead.
    QTest::newRow("numericFormulaGivesItsText") << 0 << 6 << "SUM(A2:B2)";
    QTest::newRow("wholeNumber") << 0 << 7 << "5";
    QTest::newRow("fraction") << 0 << 8 << "5.5";
    // The text is written anew from the parsed number, so 1.5E-7 in the file comes out with a
    // small e.
    QTest::newRow("smallNumber") << 0 << 9 << "1.5e-7";
    // The styles also hold a cellStyleXfs list with one entry. If that entry were counted, style 1
    // would mean the general format and this cell would read 45306.
    QTest::newRow("dateFormat14") << 1 << 0 << "2024-01-15T00:00:00.000";
    QTest::newRow("dateTimeFormat22") << 1 << 1 << "2024-01-15T12:00:00.000";
    QTest::newRow("customFormat164") << 1 << 2 << "2024-01-15T06:00:00.000";
    QTest::newRow("timeFormat18") << 1 << 3 << "18:00:00";
    // An elapsed format counts hours from serial 0: 45306.520833333336 days times 24 is 1087356.5
    // hours.
    QTest::newRow("elapsedFormat46") << 1 << 4 << "1087356:30:00";
    QTest::newRow("otherStyledNumber") << 1 << 5 << "5";
    QTest::newRow("generalStyle") << 1 << 6 << "2.5";
    QTest::newRow("inlineRunsJoined") << 1 << 7 << "firstsecond";
    QTest::newRow("sharedStringPhoneticAfterText") << 1 << 8 << "plain";
    QTest::newRow("escapedAndSpaced") << 3 << 1 << "  spaced & <escaped>  ";
    QTest::newRow("emptyRowHasNothing") << 2 << 0 << "(nothing)";
    QTest::newRow("styledBlankHasNothing") << 3 << 10 << "(nothing)";
    // A cell without a reference takes the next column after the one before it, starting at A, so
    // these two land in A5 and B5.
    QTest::newRow("cellWithoutReference") << 4 << 0 << "no reference";
    QTest::newRow("nextCellWithoutReference") << 4 << 1 << "7";
    // XML turns a carriage return plus line feed into a single line feed before the text reaches
    // the reader.
    QTest::newRow("lineEndsAsInXml") << 4 << 2 << "two\nlines";
    QTest::newRow("nonAsciiText") << 4 << 3 << "Grüße €";
    QTest::newRow("characterData") << 4 << 4 << "a<b";
}

void XlsxReaderTest::cellKinds()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);

    QCOMPARE(textAt(m_kinds.sheets().front(), row, column), text);
}

void XlsxReaderTest::tableRunsFromA1ToLastUsedCell()
{
    const QByteArray data = "<row r=\"3\"><c r=\"C3\" t=\"inlineStr\"><is><t>x</t></is></c></row>"
                            "<row r=\"9\"><c r=\"Z9\" s=\"1\"/></row>";
    const XlsxReader reader = XlsxReader::decode(workbookBytes({{"Data", data}}, {}, kStyles));
    const WorkbookSheet &sheet = reader.sheets().front();
    // The styled blank at Z9 holds no value, so C3 is the last used cell.
    QCOMPARE(sheet.rowCount(), 3);
    QCOMPARE(sheet.columnCount(), 3);
    QCOMPARE(textAt(sheet, 2, 2), QStringLiteral("x"));
    QCOMPARE(textAt(sheet, 0, 0), QStringLiteral("(nothing)"));
    // The last used cells are in row 5 and in column J. K4 is a styled blank; counting it would
    // give 11 columns.
    QCOMPARE(m_kinds.sheets().front().rowCount(), 5);
    QCOMPARE(m_kinds.sheets().front().columnCount(), 10);
}

void XlsxReaderTest::sheetsInWorkbookOrder()
{
    const QByteArray cell = "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>";
    // The second sheet has no cells but keeps its place in the list, and the escaped ampersand in
    // its name is decoded.
    const XlsxReader reader = XlsxReader::decode(
        workbookBytes({{"Data", cell}, {"Notes &amp; more", {}}, {"Zeta", cell}}));
    QCOMPARE(reader.sheetNames(),
             QStringList(
                 {QStringLiteral("Data"), QStringLiteral("Notes & more"), QStringLiteral("Zeta")}));
    QVERIFY(reader.sheet(QStringLiteral("Zeta")));
    // A sheet is looked up by its exact name, including case; an unknown name gives a null
    // pointer.
    QVERIFY(!reader.sheet(QStringLiteral("zeta")));
}

void XlsxReaderTest::emptySheetHasNoRows()
{
    const XlsxReader reader = XlsxReader::decode(
        workbookBytes({{"Empty",
                        kHeader + "<worksheet xmlns=\"" + kMain + "\"><sheetData/></worksheet>",
                        true}}));
    QCOMPARE(reader.sheets().front().rowCount(), 0);
    QCOMPARE(reader.sheets().front().columnCount(), 0);
}

void XlsxReaderTest::workbookWithoutSheets()
{
    // A workbook with an empty sheet list is accepted, not refused. Code that takes
    // sheets().front() must not assume that a decoded workbook has a sheet.
    QCOMPARE(XlsxReader::decode(workbookBytes({})).sheetNames(), QStringList());
}

void XlsxReaderTest::dates1904()
{
    // With date1904 set, days count from 1904, 1462 days later than the usual start: 43844 + 1462
    // = 45306, which is 2024-01-15. Ignoring the flag would give 2020-01-14.
    const QByteArray data = "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>43844</v></c></row>";
    const XlsxReader reader = XlsxReader::decode(
        workbookBytes({{"Data", data}}, {}, kStyles, "<workbookPr date1904=\"1\"/>"));
    QCOMPARE(textAt(reader.sheets().front(), 0, 0), QStringLiteral("2024-01-15T00:00:00.000"));
}

// Whether a number is shown as a date depends on the letters in its format code. The rows check
// that real date and time codes are recognised and that the same letters are ignored where they
// mean something else.
void XlsxReaderTest::formatsByCode_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("currency") << QByteArray("&quot;$&quot;#,##0") << QByteArray("300") << "300";
    QTest::newRow("currencyEscaped") << QByteArray("\\$#,##0.00") << QByteArray("12.5") << "12.5";
    // The bracket holds a currency sign and a locale number. It has to be skipped, and the number
    // then shows as plain text without its currency.
    QTest::newRow("currencyBracketed")
        << QByteArray("[$\xe2\x82\xac-407]\\ #,##0.00") << QByteArray("7") << "7";
    QTest::newRow("isoDate") << QByteArray("yyyy\\-mm\\-dd") << QByteArray("41333.5")
                             << "2013-02-28T12:00:00.000";
    QTest::newRow("monthName") << QByteArray("d mmm yyyy") << QByteArray("41334")
                               << "2013-03-01T00:00:00.000";
    // The leading bracket names just a locale and the ending is a section for text; neither may
    // hide the date letters between them.
    QTest::newRow("localeDate") << QByteArray("[$-409]mmmm d, yyyy;@") << QByteArray("45306")
                                << "2024-01-15T00:00:00.000";
    QTest::newRow("dateAndTime") << QByteArray("dd/mm/yyyy hh:mm") << QByteArray("45306.75")
                                 << "2024-01-15T18:00:00.000";
    QTest::newRow("hoursMinutes") << QByteArray("h:mm AM/PM") << QByteArray("0.75") << "18:00:00";
    // Minutes and seconds without brackets are a time of day, so half a day reads as 12:00:00, not
    // as 720 minutes.
    QTest::newRow("minutesSeconds") << QByteArray("mm:ss") << QByteArray("0.5") << "12:00:00";
    QTest::newRow("elapsedHours") << QByteArray("[h]:mm:ss") << QByteArray("1.5") << "36:00:00";
    // The letters d, y and s stand between quotes, so they are literal text and the value stays a
    // number.
    QTest::newRow("quotedLetters") << QByteArray("0 &quot;days&quot;") << QByteArray("3") << "3";
    // The colour name contains a d, and the condition is in brackets too. Neither makes this a
    // date format.
    QTest::newRow("colourAndCondition")
        << QByteArray("[Red][&lt;0]-0.00;0.00") << QByteArray("-2.25") << "-2.25";
    QTest::newRow("scientific") << QByteArray("0.00E+00") << QByteArray("1500") << "1500";
    QTest::newRow("text") << QByteArray("@") << QByteArray("8") << "8";
}

// A file's own format at 164 and 165 (the first ids a file gives), and a file that redefines
// a built-in date id, which keeps its meaning.
void XlsxReaderTest::formatsByCode()
{
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, value);
    QFETCH(QString, text);
    // The same code is given to ids 164, 165 and 14. Cells A1 and B1 use the first two and must
    // follow the code; C1 uses 14 and must still show a date, even in rows whose code is a plain
    // number format.
    const QByteArray styles = "<numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"" + code
                              + "\"/><numFmt numFmtId=\"165\" formatCode=\"" + code
                              + "\"/><numFmt numFmtId=\"14\" formatCode=\"" + code
                              + "\"/></numFmts><cellXfs count=\"4\"><xf numFmtId=\"0\"/>"
                                "<xf numFmtId=\"164\"/><xf numFmtId=\"165\"/>"
                                "<xf numFmtId=\"14\"/></cellXfs>";
    const QByteArray data = "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>" + value
                            + "</v></c><c r=\"B1\" s=\"2\"><v>" + value
                            + "</v></c><c r=\"C1\" s=\"3\"><v>45306</v></c></row>";
    const XlsxReader reader = XlsxReader::decode(workbookBytes({{"Data", data}}, {}, styles));
    QCOMPARE(textAt(reader.sheets().front(), 0, 0), text);
    QCOMPARE(textAt(reader.sheets().front(), 0, 1), text);
    QCOMPARE(textAt(reader.sheets().front(), 0, 2), QStringLiteral("2024-01-15T00:00:00.000"));
}

// Values are days, so 1.5 is 36 hours, 2160 minutes or 129600 seconds, depending on the bracketed
// unit. An empty code means that the file defines no format and relies on the built-in id.
void XlsxReaderTest::elapsedTimes_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("builtIn46") << 46 << QByteArray() << QByteArray("1.5") << "36:00:00";
    QTest::newRow("builtIn46UnderADay") << 46 << QByteArray() << QByteArray("0.25") << "6:00:00";
    QTest::newRow("ownHours") << 164 << QByteArray("[h]:mm:ss") << QByteArray("1.5") << "36:00:00";
    // The number of letters in the bracket is the minimum width: [hh] pads to 06, while the
    // built-in [h] style leaves 6. Seconds are shown even though this code has none.
    QTest::newRow("ownTwoDigitHours")
        << 170 << QByteArray("[hh]:mm") << QByteArray("0.25") << "06:00:00";
    QTest::newRow("minutes") << 164 << QByteArray("[mm]:ss") << QByteArray("1.5") << "2160:00";
    QTest::newRow("seconds") << 164 << QByteArray("[ss]") << QByteArray("1.5") << "129600";
    QTest::newRow("colourBeforeHours")
        << 164 << QByteArray("[Red][h]:mm:ss") << QByteArray("2") << "48:00:00";
    // The sign is put in front of the whole duration; the hours, minutes and seconds are those of
    // the absolute value.
    QTest::newRow("negative") << 164 << QByteArray("[h]:mm:ss") << QByteArray("-1.5")
                              << "-36:00:00";
    // 1:59:59.6 rounds to the next whole second, into the next hour.
    QTest::newRow("roundsToTheSecond")
        << 46 << QByteArray() << QByteArray("0.0833333") << "2:00:00";
    // A duration too large to count in whole seconds falls back to the plain number text instead
    // of failing.
    QTest::newRow("tooLargeToCount") << 46 << QByteArray() << QByteArray("1E+300") << "1e+300";
}

// An elapsed format counts the whole duration in its largest unit, whatever its id.
void XlsxReaderTest::elapsedTimes()
{
    QFETCH(int, id);
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, value);
    QFETCH(QString, text);
    const QByteArray number = QByteArray::number(id);
    const QByteArray styles = (code.isEmpty() ? QByteArray()
                                              : "<numFmts count=\"1\"><numFmt numFmtId=\"" + number
                                                    + "\" formatCode=\"" + code + "\"/></numFmts>")
                              + "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"" + number
                              + "\"/></cellXfs>";
    const QByteArray data = "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>" + value + "</v></c></row>";
    const XlsxReader reader = XlsxReader::decode(workbookBytes({{"Data", data}}, {}, styles));
    QCOMPARE(textAt(reader.sheets().front(), 0, 0), text);
}

// Each row gives cells for row 1, and some close that row and open further ones inside the same
// text. Rows that fill several sheet rows must put their cells in column B, because that is where
// valuesMadeElsewhere reads them.
void XlsxReaderTest::valuesMadeElsewhere_data()
{
    QTest::addColumn<QByteArray>("cells");
    QTest::addColumn<QByteArray>("strings");
    QTest::addColumn<QStringList>("texts");
    const QByteArray none;
    // Only the first cell carries the formula text; the others name its index (si). Each gets the
    // text moved by its distance from the first, so A1 becomes A2 and A3 while $C$1 and A$1 stay.
    QTest::newRow("sharedFormulaDownAColumn")
        << QByteArray("<c r=\"B1\"><f t=\"shared\" ref=\"B1:B3\" si=\"0\">A1*$C$1+A$1</f>"
                      "<v>1</v></c></row><row r=\"2\"><c r=\"B2\"><f t=\"shared\" si=\"0\"/>"
                      "<v>1</v></c></row><row r=\"3\"><c r=\"B3\"><f t=\"shared\" si=\"0\">"
                      "</f><v>1</v></c>")
        << none << QStringList{"A1*$C$1+A$1", "A2*$C$1+A$1", "A3*$C$1+A$1"};
    QTest::newRow("sharedFormulaAlongARow")
        << QByteArray("<c r=\"A1\"><f t=\"shared\" ref=\"A1:C1\" si=\"3\">SUM(A2:A9)</f>"
                      "<v>1</v></c><c r=\"B1\"><f t=\"shared\" si=\"3\"/><v>1</v></c>"
                      "<c r=\"C1\"><f t=\"shared\" si=\"3\"/><v>1</v></c>")
        << none << QStringList{"SUM(A2:A9)", "SUM(B2:B9)", "SUM(C2:C9)"};
    // Filled down past the sheet's last row, the range leaves the sheet as a whole.
    QTest::newRow("sharedRangeOffTheSheet")
        << QByteArray("<c r=\"B1\"><f t=\"shared\" ref=\"B1:B2\" si=\"0\">"
                      "SUM(A1048575:A1048576)</f><v>0</v></c></row><row r=\"2\"><c r=\"B2\">"
                      "<f t=\"shared\" si=\"0\"/><v>0</v></c>")
        << none << QStringList{"SUM(A1048575:A1048576)", "SUM(#REF!)"};
    // With text results the shared formula is not shown at all; the stored results X and Y are.
    QTest::newRow("sharedFormulaOfText")
        << QByteArray("<c r=\"A1\" t=\"str\"><f t=\"shared\" ref=\"A1:B1\" si=\"0\">"
                      "UPPER(C1)</f><v>X</v></c><c r=\"B1\" t=\"str\"><f t=\"shared\" "
                      "si=\"0\"/><v>Y</v></c>")
        << none << QStringList{"X", "Y"};
    QTest::newRow("inlineRunsWithoutPhonetic")
        << QByteArray("<c r=\"A1\" t=\"inlineStr\"><is><r><t>a</t></r><r><t>bcdefg</t></r>"
                      "<rPh sb=\"0\" eb=\"1\"><t>z</t></rPh></is></c>")
        << none << QStringList{"abcdefg"};
    // _xHHHH_ stands for one UTF-16 unit. _x005F_ is an escaped underscore, so the x000a_ after it
    // stays literal. Two surrogate halves in a row join into one character, while a lone half, too
    // few digits or non-hex digits leave the text as written.
    QTest::newRow("escapesInSharedStrings")
        << QByteArray("<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
                      "<c r=\"C1\" t=\"s\"><v>2</v></c><c r=\"D1\" t=\"s\"><v>3</v></c>")
        << QByteArray("<si><t>a_x000D_b</t></si><si><t>_x005F_x000a_</t></si>"
                      "<si><t>_xD83D__xDE00_ _xD83D_ _x12_ _x00zz_</t></si>"
                      "<si><r><t>x_x0009_</t></r><r><t>y</t></r></si>")
        << QStringList{"a\rb", "_x000a_", "\U0001F600 _xD83D_ _x12_ _x00zz_", "x\ty"};
    QTest::newRow("escapesInInlineStrings")
        << QByteArray("<c r=\"A1\" t=\"inlineStr\"><is><t>tab_x0009_here_x005f_</t></is></c>")
        << none << QStringList{"tab\there_"};
    // An empty value is no value: it must not turn into shared string 0, the number 0 or false.
    QTest::newRow("emptyValues") << QByteArray(
        "<c r=\"A1\" t=\"s\"><v/></c><c r=\"B1\"><v></v></c>"
        "<c r=\"C1\" t=\"b\"><v/></c><c r=\"D1\"><v>4</v></c>")
                                 << QByteArray("<si><t>unused</t></si>")
                                 << QStringList{"(nothing)", "(nothing)", "(nothing)", "4"};
    // The 1900 system counts a 29 February 1900 that never existed, as serial 60. Serials 1 to 59
    // therefore lie one day later than a plain count from 1899-12-30 gives, and from 61 on the
    // plain count is right. Serial 0 is not shifted.
    QTest::newRow("early1900Dates")
        << QByteArray("<c r=\"A1\" s=\"1\"><v>1</v></c><c r=\"B1\" s=\"1\"><v>31</v></c>"
                      "<c r=\"C1\" s=\"1\"><v>32</v></c><c r=\"D1\" s=\"1\"><v>59</v></c>"
                      "<c r=\"E1\" s=\"1\"><v>61</v></c><c r=\"F1\" s=\"2\"><v>1.5</v></c>"
                      "<c r=\"G1\" s=\"1\"><v>0</v></c>")
        << none
        << QStringList{"1900-01-01T00:00:00.000",
                       "1900-01-31T00:00:00.000",
                       "1900-02-01T00:00:00.000",
                       "1900-02-28T00:00:00.000",
                       "1900-03-01T00:00:00.000",
                       "1900-01-01T12:00:00.000",
                       "1899-12-30T00:00:00.000"};
    // Cells of type d hold ISO text. The clock time is kept as written, so neither Z nor +02:00
    // shifts it. A time style shows the time alone, and a date that does not exist, such as 30
    // February, stays plain text.
    QTest::newRow("typedDates") << QByteArray(
        "<c r=\"A1\" t=\"d\"><v>2024-01-15</v></c>"
        "<c r=\"B1\" t=\"d\"><v>2024-01-15T13:45:30.250Z</v></c>"
        "<c r=\"C1\" t=\"d\" s=\"4\"><v>13:45:30</v></c>"
        "<c r=\"D1\" t=\"d\"><v>2024-02-30</v></c>"
        "<c r=\"E1\" t=\"d\"><v>2024-01-15T10:00:00+02:00</v></c>")
                                << none
                                << QStringList{"2024-01-15T00:00:00.000",
                                               "2024-01-15T13:45:30.250",
                                               "13:45:30",
                                               "2024-02-30",
                                               "2024-01-15T10:00:00.000"};
}

void XlsxReaderTest::valuesMadeElsewhere()
{
    QFETCH(QByteArray, cells);
    QFETCH(QByteArray, strings);
    QFETCH(QStringList, texts);
    const XlsxReader reader = XlsxReader::decode(
        workbookBytes({{"Data", "<row r=\"1\">" + cells + "</row>"}}, strings, kStyles));
    const WorkbookSheet &sheet = reader.sheets().front();
    QStringList read;
    for (int column = 0; column < texts.size(); ++column) {
        // Down a column or along a row, whichever the cells fill.
        const int across = sheet.rowCount() > 1 ? 0 : column;
        const int down = sheet.rowCount() > 1 ? column : 0;
        // With more than one row the index runs down column B; otherwise it runs along row 1.
        read.append(textAt(sheet, down, sheet.rowCount() > 1 ? 1 : across));
    }
    QCOMPARE(read, texts);
}

// The sample text holds a character outside the basic plane, so the UTF-16 rows also cover
// surrogate pairs. Latin-1 has neither that character nor the euro sign, which is why its row uses
// a shorter word.
void XlsxReaderTest::partsInOtherEncodings_data()
{
    QTest::addColumn<QByteArray>("part");
    QTest::addColumn<QString>("text");
    // Returns the sheet as text, which is turned into bytes separately. The declared encoding and
    // the actual bytes are thus chosen independently and have to be kept in agreement by each row.
    const auto document = [](const QString &encoding, const QString &text) {
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?><worksheet xmlns=\"%2\">"
                              "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>%3"
                              "</t></is></c></row></sheetData></worksheet>")
            .arg(encoding, QString::fromLatin1(kMain), text);
    };
    const QString words = QStringLiteral("Grüße € 𝄞");
    const auto encoded = [](QStringConverter::Encoding encoding, const QString &text, bool mark) {
        QStringEncoder encoder(
            encoding, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        return QByteArray(encoder(text));
    };
    QTest::newRow("utf16LittleEndianWithMark")
        << encoded(QStringConverter::Utf16LE, document(QStringLiteral("UTF-16"), words), true)
        << words;
    // Without a byte order mark, the order of the bytes has to be found from the first characters
    // of the document.
    QTest::newRow("utf16BigEndianWithoutMark")
        << encoded(QStringConverter::Utf16BE, document(QStringLiteral("UTF-16"), words), false)
        << words;
    QTest::newRow("latin1Declared")
        << encoded(QStringConverter::Latin1,
                   document(QStringLiteral("ISO-8859-1"), QStringLiteral("Grüße")),
                   false)
        << QStringLiteral("Grüße");
}

void XlsxReaderTest::partsInOtherEncodings()
{
    QFETCH(QByteArray, part);
    QFETCH(QString, text);
    const XlsxReader reader = XlsxReader::decode(workbookBytes({{"Data", part, true}}));
    QCOMPARE(textAt(reader.sheets().front(), 0, 0), text);
}

// Each row pairs archive bytes and limits with the exact message. Input that is no zip with a
// workbook part is unsupported, a recognised workbook with broken content is corrupted, and one
// that passes a limit is too large. "(decoded)" marks rows just inside a limit.
void XlsxReaderTest::refusals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<WorkbookLimits>("limits");
    QTest::addColumn<QString>("message");

    const WorkbookLimits defaults;
    QTest::newRow("textFileNamedXlsx")
        << QByteArray("name,amount\nrent,1200\n") << defaults << kUnsupported;
    QTest::newRow("noBytes") << QByteArray() << defaults << kUnsupported;
    {
        ZipArchiveWriter zip;
        zip.add(QStringLiteral("word/document.xml"), "<document/>");
        QTest::newRow("zipWithoutWorkbook") << zip.finish() << defaults << kUnsupported;
    }
    {
        QByteArray bytes = workbookBytes({{"Data", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"}});
        // The first half still starts like a zip, but the directory at the end is gone, so this is
        // a damaged workbook and not a foreign format.
        bytes.truncate(bytes.size() / 2);
        QTest::newRow("truncatedArchive") << bytes << defaults << kCorrupted;
    }
    QTest::newRow("malformedSheet")
        << workbookBytes({{"Data", "<row r=\"1\"><c r=\"A1\"><v>1</v></row>"}}) << defaults
        << kCorrupted;
    // The cell asks for string 5 while the table holds one string, index 0. This must be an error,
    // not an empty cell.
    QTest::newRow("sharedStringOutOfRange") << workbookBytes(
        {{"Data", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>5</v></c></row>"}}, "<si><t>only</t></si>")
                                            << defaults << kCorrupted;
    // What Qt's XML reader refuses is a damaged file, not other data.
    QTest::newRow("invalidUtf8InCell")
        << workbookBytes({{"Data",
                           "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>caf\xE9</t></is>"
                           "</c></row>"}})
        << defaults << kCorrupted;
    QTest::newRow("repeatedAttribute")
        << workbookBytes({{"Data", "<row r=\"1\"><c r=\"A1\" r=\"B1\"><v>1</v></c></row>"}})
        << defaults << kCorrupted;
    QTest::newRow("undeclaredPrefix")
        << workbookBytes({{"Data", "<row r=\"1\"><x:c r=\"A1\"><v>1</v></x:c></row>"}}) << defaults
        << kCorrupted;
    QTest::newRow("badCellReference")
        << workbookBytes({{"Data", "<row r=\"1\"><c r=\"1A\"><v>1</v></c></row>"}}) << defaults
        << kCorrupted;
    // The last row the format allows is 1048576.
    QTest::newRow("rowBeyondTheFormat")
        << workbookBytes({{"Data", "<row r=\"2000000\"><c><v>1</v></c></row>"}}) << defaults
        << kCorrupted;
    {
        ZipArchiveWriter zip;
        // The sheet names relationship rId9, but the archive holds neither a relationships part
        // nor the sheet.
        zip.add(QStringLiteral("xl/workbook.xml"),
                kHeader + "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRelationships
                    + "\"><sheets><sheet name=\"Lost\" sheetId=\"1\" r:id=\"rId9\"/></sheets>"
                      "</workbook>");
        QTest::newRow("sheetPartMissing") << zip.finish() << defaults << kCorrupted;
    }
    // Every open element is kept by the XML reader: nesting is bounded, and refused before it
    // grows.
    QTest::newRow("nestedPastBound") << workbookBytes(
        {{"Data",
          QByteArray("<deep>").repeated(100'000) + QByteArray("</deep>").repeated(100'000)}})
                                     << defaults << kTooLarge;
    // Two cells at opposite corners span 1048576 × 16385, about 17 billion grid cells, though the
    // file itself is tiny.
    QTest::newRow("hugeDimension")
        << workbookBytes({{"Data",
                           "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                           "<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>"}})
        << defaults << kTooLarge;
    {
        // The budget counts rows × (columns + 1), the grid the editor makes of a table.
        WorkbookLimits small;
        // J10 needs 10 × (10 + 1) = 110 cells and is refused. I10 in the next rows needs 10 × (9 +
        // 1) = 100, exactly the limit, and is accepted.
        small.maxCells = 100;
        QTest::newRow("tableBeyondBudget")
            << workbookBytes({{"Data", "<row r=\"10\"><c r=\"J10\"><v>1</v></c></row>"}}) << small
            << kTooLarge;
        const QByteArray nineByTen = "<row r=\"10\"><c r=\"I10\"><v>1</v></c></row>";
        QTest::newRow("oneSheetWithinBudget")
            << workbookBytes({{"Data", nineByTen}}) << small << "(decoded)";
        // Each sheet fits alone; the budget is the whole workbook's.
        QTest::newRow("sheetsTogetherBeyondBudget")
            << workbookBytes({{"One", nineByTen}, {"Two", nineByTen}}) << small << kTooLarge;
        QTest::newRow("emptySheetsCostNothing")
            << workbookBytes({{"One", nineByTen}, {"Two", {}}, {"Three", {}}}) << small
            << "(decoded)";
    }
    {
        // A 1.4 KB file per sheet whose one cell spans ten million grid cells.
        QList<FixtureSheet> sheets;
        // One sheet counts 610 × 16385 = 9,994,850 cells and ten of them 99,948,500, which is more
        // than the default budget.
        for (int i = 0; i < 10; ++i)
            sheets.append(
                {"S" + QByteArray::number(i), "<row r=\"610\"><c r=\"XFD610\"><v>1</v></c></row>"});
        QTest::newRow("tenSheetsOfOneFarCell") << workbookBytes(sheets) << defaults << kTooLarge;
    }
    {
        WorkbookLimits small;
        // The same limit also bounds the number of shared strings: there are eleven here, although
        // the sheet uses just one cell.
        small.maxCells = 10;
        QTest::newRow("sharedStringsBeyondBudget")
            << workbookBytes({{"Data", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"}},
                             QByteArray("<si><t>x</t></si>").repeated(11))
            << small << kTooLarge;
    }
    {
        // Megabytes of white space that deflate to almost nothing.
        WorkbookLimits small;
        // The sheet inflates to a little over 16 MiB against a limit of 4 MiB for a single part.
        small.maxEntryBytes = 4 << 20;
        const QByteArray padding(16 << 20, ' ');
        QTest::newRow("entryBomb")
            << workbookBytes({{"Data", worksheet(padding), true}}) << small << kTooLarge;
    }
    {
        WorkbookLimits small;
        // Each sheet inflates to about 4 MiB, below the 6 MiB total; the two together pass it, so
        // the count has to run across parts.
        small.maxTotalBytes = 6 << 20;
        const QByteArray padding(4 << 20, ' ');
        QTest::newRow("totalBomb")
            << workbookBytes({{"One", worksheet(padding), true}, {"Two", worksheet(padding), true}})
            << small << kTooLarge;
    }
    {
        QByteArray entities = "<!DOCTYPE worksheet [<!ENTITY a \"aaaaaaaaaa\">";
        // Each level repeats the one before it ten times. The first entity is 10 characters long,
        // so the tenth, j, would expand to 10 to the power of 10.
        for (int level = 1; level < 10; ++level) {
            entities += "<!ENTITY " + QByteArray(1, char('a' + level)) + " \"";
            for (int i = 0; i < 10; ++i)
                entities += "&" + QByteArray(1, char('a' + level - 1)) + ";";
            entities += "\">";
        }
        entities += "]>";
        const QByteArray sheet = kHeader + entities + "<worksheet xmlns=\"" + kMain
                                 + "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is>"
                                   "<t>&j;</t></is></c></row></sheetData></worksheet>";
        QTest::newRow("entityExpansionInSheet")
            << workbookBytes({{"Data", sheet, true}}) << defaults << kDeclarations;
    }
    {
        // The sheet itself is empty and the external subset is never referred to; the doctype
        // alone leads to the refusal.
        const QByteArray sheet = kHeader
                                 + "<!DOCTYPE worksheet SYSTEM \"file:///etc/passwd\">"
                                   "<worksheet xmlns=\""
                                 + kMain + "\"><sheetData/></worksheet>";
        QTest::newRow("externalDoctype")
            << workbookBytes({{"Data", sheet, true}}) << defaults << kDeclarations;
    }
    {
        const QString tooLong = QStringLiteral(
            "A cell of the workbook holds more than 32767 characters, more than a workbook cell "
            "may hold.");
        const auto inlineCell = [](const QByteArray &text) {
            return "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + text
                   + "</t></is></c></row>";
        };
        // Refers to shared string 0, which the rows below supply. The limit of a cell thus applies
        // to shared strings as well as to inline text.
        const auto sharedCell = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>";
        QTest::newRow("inlineTextAtTheFormatLimit")
            << workbookBytes({{"Data", inlineCell(QByteArray(32767, 'x'))}}) << defaults
            << "(decoded)";
        QTest::newRow("inlineTextOverTheFormatLimit")
            << workbookBytes({{"Data", inlineCell(QByteArray(32768, 'x'))}}) << defaults << tooLong;
        // The limit counts characters, not their bytes in the file.
        QTest::newRow("threeByteCharactersAtTheFormatLimit")
            << workbookBytes({{"Data", inlineCell(QByteArray("ヘ").repeated(32767))}}) << defaults
            << "(decoded)";
        // Text cut into many pieces (by comments) is counted as a whole.
        QTest::newRow("piecesOverTheFormatLimit")
            << workbookBytes({{"Data", inlineCell(QByteArray("xx<!---->").repeated(16384) + "x")}})
            << defaults << tooLong;
        // One character more than the accepted row above: 32768 characters against 32767.
        QTest::newRow("threeByteCharactersOverTheFormatLimit")
            << workbookBytes({{"Data", inlineCell(QByteArray("ヘ").repeated(32768))}}) << defaults
            << tooLong;
        // Two runs of one rich string, each short enough alone.
        QTest::newRow("sharedStringRunsOverTheFormatLimit")
            << workbookBytes({{"Data", sharedCell}},
                             "<si><r><t>" + QByteArray(20000, 'x') + "</t></r><r><t>"
                                 + QByteArray(20000, 'y') + "</t></r></si>")
            << defaults << tooLong;
        // Megabytes of one string are refused before they are all held.
        QTest::newRow("hugeSharedString") << workbookBytes(
            {{"Data", sharedCell}}, "<si><t>" + QByteArray(8 << 20, 'x') + "</t></si>")
                                          << defaults << kTooLarge;
        WorkbookLimits small;
        // The budget adds shared and inline text together: 5 characters plus 6 make 11, one more
        // than allowed.
        small.maxTextChars = 10;
        QTest::newRow("textBeyondBudget")
            << workbookBytes({{"Data",
                               "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" "
                               "t=\"inlineStr\"><is><t>abcdef</t></is></c></row>"}},
                             "<si><t>12345</t></si>")
            << small << kTooLarge;
    }
    QTest::newRow("encodingQtCannotRead")
        << workbookBytes({{"Data",
                           "<?xml version=\"1.0\" encoding=\"x-no-such-encoding\"?><worksheet "
                           "xmlns=\""
                               + kMain + "\"><sheetData/></worksheet>",
                           true}})
        << defaults << kCorrupted;
    // The document declares no entities, so this is malformed XML and gives the corrupted message,
    // unlike the doctype cases above.
    QTest::newRow("undeclaredEntity") << workbookBytes(
        {{"Data", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&x;</t></is></c></row>"}})
                                      << defaults << kCorrupted;
}

void XlsxReaderTest::refusals()
{
    QFETCH(QByteArray, bytes);
    QFETCH(WorkbookLimits, limits);
    QFETCH(QString, message);

    QCOMPARE(refusalOf(bytes, limits), message);
}

// The second column lists acceptable messages. A false header may be noticed either by the size
// limit or by the mismatch between the stated and the actual size, and both count as a proper
// refusal.
void XlsxReaderTest::zipBombWithDefaultLimits_data()
{
    QTest::addColumn<quint32>("declaredSize");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("honestHeader") << quint32(0) << QStringList{kTooLarge};
    // The header claims a small sheet; only counting what actually comes out stops it.
    QTest::newRow("lyingHeader") << quint32(4096) << QStringList{kTooLarge, kCorrupted};
}

void XlsxReaderTest::zipBombWithDefaultLimits()
{
    QFETCH(quint32, declaredSize);
    QFETCH(QStringList, messages);

    // 300 MiB of blanks inside the sheet; the default limits must be enough to stop it.
    const QByteArray bytes = bombArchive(qint64(300) << 20, declaredSize);
    // The shift binds tighter than the comparison, so the bound is 4 MiB. It confirms that the
    // archive really is small compared with its content.
    QVERIFY(bytes.size() < 4 << 20);
    QVERIFY2(messages.contains(refusalOf(bytes)), qPrintable(refusalOf(bytes)));
}

// The counts come from the position of the last cell, while cellCount is the number of cells in
// the file: J1000000 gives a million rows and 10 columns from two cells.
void XlsxReaderTest::sparseTableKeepsOnlyItsCells_data()
{
    QTest::addColumn<QByteArray>("sheetData");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("columnCount");
    QTest::addColumn<int>("cellCount");

    QTest::newRow("firstAndMillionthRow")
        << QByteArray("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                      "<row r=\"1000000\"><c r=\"J1000000\"><v>2</v></c></row>")
        << 1'000'000 << 10 << 2;
    QTest::newRow("lastColumn") << QByteArray("<row r=\"610\"><c r=\"XFD610\"><v>1</v></c></row>")
                                << 610 << 16384 << 1;
}

void XlsxReaderTest::sparseTableKeepsOnlyItsCells()
{
    QFETCH(QByteArray, sheetData);
    QFETCH(int, rowCount);
    QFETCH(int, columnCount);
    QFETCH(int, cellCount);

    // A reader whose consumer keeps tables sparse may allow a huge rectangle; the table's
    // storage still holds only the cells of the file.
    WorkbookLimits unbounded;
    // The first table alone would count 1,000,000 × 11 = 11 million cells, so the limit is raised
    // far out of the way.
    unbounded.maxCells = std::numeric_limits<qint64>::max() / 2;
    const XlsxReader reader = XlsxReader::decode(workbookBytes({{"Data", sheetData}}), unbounded);
    const WorkbookSheet &sheet = reader.sheets().front();
    QCOMPARE(sheet.rowCount(), rowCount);
    QCOMPARE(sheet.columnCount(), columnCount);
    QCOMPARE(sheet.cellCount(), cellCount);
    // The last cell holds 2 in the table with two cells and 1 in the other.
    QCOMPARE(textAt(sheet, rowCount - 1, columnCount - 1), QString::number(cellCount == 2 ? 2 : 1));
    // A place in the middle of the rectangle reports that it holds nothing, instead of giving an
    // empty text.
    QCOMPARE(textAt(sheet, rowCount / 2, 0), QStringLiteral("(nothing)"));
}

void XlsxReaderTest::cellsOutOfOrder()
{
    // Rows and cells out of reading order, and a place given twice: the last one wins.
    const QByteArray data = "<row r=\"3\"><c r=\"B3\"><v>1</v></c><c r=\"A3\"><v>2</v></c></row>"
                            "<row r=\"1\"><c r=\"C1\"><v>3</v></c></row>"
                            "<row r=\"3\"><c r=\"B3\"><v>4</v></c></row>";
    const XlsxReader reader = XlsxReader::decode(workbookBytes({{"Data", data}}));
    const WorkbookSheet &sheet = reader.sheets().front();
    QCOMPARE(sheet.cellCount(), 3);
    QCOMPARE(textAt(sheet, 2, 0), QStringLiteral("2"));
    QCOMPARE(textAt(sheet, 2, 1), QStringLiteral("4"));
    QCOMPARE(textAt(sheet, 0, 2), QStringLiteral("3"));
    QStringList order;
    for (const WorkbookSheet::Cell &cell : sheet.cells())
        order.append(cell.text);
    // cells() runs in reading order, row by row and left to right, whatever the order in the file:
    // C1, then A3, then B3 with its later value.
    QCOMPARE(order, QStringList({"3", "2", "4"}));
}

void XlsxReaderTest::declaredSizesRefusedBeforeDecoding()
{
    // The workbook part is broken, so decoding anything would end in "Corrupted"; the sheets'
    // declared sizes together exceed the budget, which must be seen first.
    ZipArchiveWriter zip;
    zip.add(QStringLiteral("xl/workbook.xml"), "<workbook><sheets><sheet");
    // Three sheets of 400 KiB are about 1200 KiB together: more than the first limit of 1 MiB,
    // less than the second of 2 MiB. Each one alone would fit under both.
    const QByteArray padding(400 << 10, ' ');
    for (int i = 1; i <= 3; ++i)
        zip.add(QStringLiteral("xl/worksheets/sheet%1.xml").arg(i), worksheet(padding));
    const QByteArray bytes = zip.finish();
    WorkbookLimits small;
    small.maxTotalBytes = 1 << 20;
    QCOMPARE(refusalOf(bytes, small), kTooLarge);
    // Within the budget the same archive is decoded, and its broken part found.
    small.maxTotalBytes = 2 << 20;
    // Shows that the first refusal came from the sizes alone, since the bytes are the same and
    // only the limit has changed.
    QCOMPARE(refusalOf(bytes, small), kCorrupted);
}

// Runs the tests with a QCoreApplication and no graphical one. The moc include that follows is
// needed because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(XlsxReaderTest)
#include "xlsx_reader_test.moc"
