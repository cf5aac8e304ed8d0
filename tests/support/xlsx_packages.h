/*
 * Builds the bytes of a spreadsheet package by joining XML text and zipping the parts in memory.
 * xlsxPackage walks the sheets once, adding each worksheet part at once while the content types,
 * the workbook and its relationships grow alongside; it then closes these and adds the remaining
 * parts. budgetWorkbook feeds it one fixed sheet. Cells point at shared strings and styles by
 * position, and the workbook at its parts by relationship id, so moving an entry changes what its
 * users get. The caller's text goes in as it stands and must already be valid XML.
 */
#pragma once

#include "platform/workbook/zip_archive_writer.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace pelorin::testing {

/// One worksheet of a package: its name, its used range and the content of its sheetData.
struct XlsxSheetPart
{
    // Placed inside a double-quoted attribute, so an ampersand, a less-than sign or a double quote
    // must come already escaped.
    QByteArray name;
    // A range such as A1:E6, written as given and not worked out from rows: whoever changes the
    // one must keep the other in step.
    QByteArray dimension;
    // Complete row elements, or empty for a blank sheet. A cell of type s holds a zero-based index
    // into the shared strings; its s attribute is a style number, where 0 is the default style and
    // 1 the first entry of cellXfs.
    QByteArray rows;
};

/// A whole .xlsx package as a desktop spreadsheet program saves it: content types with an
/// override per part, the package's relationships, document properties, the workbook and its
/// relationships, a theme-less styles part (numFmts, fonts, fills, borders, cellStyleXfs,
/// cellXfs and cellStyles), the shared strings and one part per sheet with its dimension,
/// views and format. numFmts and cellXfs are the elements' content; cellXfs starts after the
/// default style 0; dxfs are the conditional formats' styles, each a <dxf> element.
inline QByteArray xlsxPackage(const QList<XlsxSheetPart> &sheets,
                              const QList<QByteArray> &sharedStrings,
                              const QByteArray &numFmts = {},
                              const QList<QByteArray> &cellXfs = {},
                              const QList<QByteArray> &dxfs = {})
{
    const QByteArray header = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    // Serves twice: as the namespace bound to the r prefix and, with a suffix such as /worksheet,
    // as the type of a relationship.
    const QByteArray relationships =
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // Ends in a dot because the rest of each content type is joined straight on to it.
    const QByteArray officeType = "application/vnd.openxmlformats-officedocument.";
    platform::ZipArchiveWriter zip;
    // This text and the next two stay open elements until the sheets are known: the loop appends
    // to all three, the closing tags follow it, and only then can they go into the archive.
    QByteArray types =
        header
        + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" "
          "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Override PartName=\"/xl/workbook.xml\" ContentType=\""
        + officeType + "spreadsheetml.sheet.main+xml\"/>";
    QByteArray workbook = header + "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + relationships
                          + "\"><fileVersion appName=\"xl\" lastEdited=\"7\" lowestEdited=\"7\" "
                            "rupBuild=\"27328\"/><workbookPr defaultThemeVersion=\"166925\"/>"
                            "<bookViews><workbookView xWindow=\"0\" yWindow=\"0\" "
                            "windowWidth=\"28800\" windowHeight=\"12300\"/></bookViews><sheets>";
    QByteArray workbookRelationships =
        header
        + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (int i = 0; i < sheets.size(); ++i) {
        // One number ties a sheet together: the first sheet is sheet1.xml, sheetId 1 and rId1. The
        // override, the workbook entry, the relationship and the archive path must agree on it, or
        // the sheet cannot be found from the workbook.
        const QByteArray number = QByteArray::number(i + 1);
        types += "<Override PartName=\"/xl/worksheets/sheet" + number + ".xml\" ContentType=\""
                 + officeType + "spreadsheetml.worksheet+xml\"/>";
        workbook += "<sheet name=\"" + sheets[i].name + "\" sheetId=\"" + number + "\" r:id=\"rId"
                    + number + "\"/>";
        // The target is relative to the folder of the workbook, so worksheets/sheet1.xml means
        // xl/worksheets/sheet1.xml in the archive.
        workbookRelationships += "<Relationship Id=\"rId" + number + "\" Type=\"" + relationships
                                 + "/worksheet\" Target=\"worksheets/sheet" + number + ".xml\"/>";
        // A worksheet is complete within its turn of the loop, so it is added here. Only the first
        // one is marked as the selected tab.
        zip.add(QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1),
                header + "<worksheet xmlns=\"" + main + "\" xmlns:r=\"" + relationships
                    + "\"><dimension ref=\"" + sheets[i].dimension
                    + "\"/><sheetViews><sheetView workbookViewId=\"0\""
                    + (i == 0 ? " tabSelected=\"1\"" : "")
                    + "/></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/><sheetData>"
                    + sheets[i].rows
                    + "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" "
                      "bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/></worksheet>");
    }
    workbook += "</sheets><calcPr calcId=\"191029\"/></workbook>";
    // Styles and shared strings take the ids after the last sheet, so they never clash with one: a
    // single sheet has rId1, which leaves rId2 and rId3; three sheets leave rId4 and rId5.
    const QByteArray next = QByteArray::number(sheets.size() + 1);
    const QByteArray last = QByteArray::number(sheets.size() + 2);
    workbookRelationships += "<Relationship Id=\"rId" + next + "\" Type=\"" + relationships
                             + "/styles\" Target=\"styles.xml\"/><Relationship Id=\"rId" + last
                             + "\" Type=\"" + relationships
                             + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";
    // Override names start with a slash while the archive paths below do not. A part added to the
    // archive with a type of its own needs an entry here as well, else it falls back to the plain
    // XML default.
    types += "<Override PartName=\"/xl/styles.xml\" ContentType=\"" + officeType
             + "spreadsheetml.styles+xml\"/><Override PartName=\"/xl/sharedStrings.xml\" "
               "ContentType=\""
             + officeType
             + "spreadsheetml.sharedStrings+xml\"/><Override PartName=\"/docProps/core.xml\" "
               "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
               "<Override PartName=\"/docProps/app.xml\" ContentType=\""
             + officeType + "extended-properties+xml\"/></Types>";
    QByteArray styles = header + "<styleSheet xmlns=\"" + main + "\">";
    // Left out altogether when there are no formats. When present it must come first, as the
    // schema fixes the order of the children of styleSheet: formats, fonts, fills, borders,
    // cellStyleXfs, cellXfs, cellStyles, dxfs.
    if (!numFmts.isEmpty())
        styles += "<numFmts>" + numFmts + "</numFmts>";
    // The count of cellXfs is one more than the list because the default style is written ahead of
    // it: four styles give a count of 5, numbered 0 to 4. The entries of the caller can refer only
    // to font 0, border 0 and fills 0 and 1, the ones defined here.
    styles += "<fonts count=\"1\"><font><sz val=\"11\"/><color theme=\"1\"/><name "
              "val=\"Calibri\"/><family val=\"2\"/><scheme val=\"minor\"/></font></fonts>"
              "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill>"
              "<patternFill patternType=\"gray125\"/></fill></fills><borders count=\"1\">"
              "<border><left/><right/><top/><bottom/><diagonal/></border></borders>"
              "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
              "borderId=\"0\"/></cellStyleXfs><cellXfs count=\""
              + QByteArray::number(cellXfs.size() + 1)
              + "\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";
    for (const QByteArray &xf : cellXfs)
        styles += xf;
    styles += "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
              "builtinId=\"0\"/></cellStyles><dxfs count=\""
              + QByteArray::number(dxfs.size()) + "\">";
    for (const QByteArray &dxf : dxfs)
        styles += dxf;
    styles += "</dxfs></styleSheet>";
    QByteArray strings = header + "<sst xmlns=\"" + main + "\" count=\""
                         + QByteArray::number(sharedStrings.size()) + "\" uniqueCount=\""
                         + QByteArray::number(sharedStrings.size()) + "\">";
    // Only the si wrapper is added, so an item brings its own t element, or r elements for
    // formatted runs. Its place in the list is the index that cells use.
    for (const QByteArray &item : sharedStrings)
        strings += "<si>" + item + "</si>";
    strings += "</sst>";

    zip.add(QStringLiteral("[Content_Types].xml"), types);
    // The entry point of the package: a reader finds the workbook through these relationships. Ids
    // count per relationships part, so rId1 here and rId1 of the first sheet do not collide.
    zip.add(QStringLiteral("_rels/.rels"),
            header
                + "<Relationships "
                  "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                  "<Relationship Id=\"rId3\" Type=\""
                + relationships
                + "/extended-properties\" Target=\"docProps/app.xml\"/><Relationship Id=\"rId2\" "
                  "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
                  "core-properties\" Target=\"docProps/core.xml\"/><Relationship Id=\"rId1\" "
                  "Type=\""
                + relationships + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    zip.add(QStringLiteral("docProps/app.xml"),
            header
                + "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                  "extended-properties\"><Application>Microsoft Excel</Application>"
                  "<DocSecurity>0</DocSecurity></Properties>");
    zip.add(QStringLiteral("docProps/core.xml"),
            header
                + "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/"
                  "metadata/core-properties\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
                  "<dc:creator>Pat</dc:creator></cp:coreProperties>");
    zip.add(QStringLiteral("xl/workbook.xml"), workbook);
    zip.add(QStringLiteral("xl/_rels/workbook.xml.rels"), workbookRelationships);
    zip.add(QStringLiteral("xl/styles.xml"), styles);
    zip.add(QStringLiteral("xl/sharedStrings.xml"), strings);
    return zip.finish();
}

/// A budget as a user keeps one: costs in a currency format (the file's first own format,
/// 164), dates in a date format of its own (165), a total filled down as one shared formula,
/// a note written inline in two runs, escaped characters, an empty value, dates of January and
/// February 1900 and a date typed as ISO 8601 text.
inline QByteArray budgetWorkbook()
{
    // Ids below 164 are kept for built-in formats. The quotes round the dollar sign are escaped
    // because the code sits in an attribute, and each doubled backslash reaches the file as one,
    // making the hyphen literal. The brackets in the last format let hours run past 24, so the 1.5
    // days in C4 read as 36:00:00.
    const QByteArray numFmts = "<numFmt numFmtId=\"164\" formatCode=\"&quot;$&quot;#,##0\"/>"
                               "<numFmt numFmtId=\"165\" formatCode=\"yyyy\\-mm\\-dd\"/>"
                               "<numFmt numFmtId=\"166\" formatCode=\"d mmm yyyy\"/>"
                               "<numFmt numFmtId=\"167\" formatCode=\"[h]:mm:ss\"/>";
    // Styles 1 to 4: the currency, the two dates and an elapsed time.
    const QList<QByteArray> cellXfs = {
        "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
        "applyNumberFormat=\"1\"/>",
        "<xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
        "applyNumberFormat=\"1\"/>",
        "<xf numFmtId=\"166\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
        "applyNumberFormat=\"1\"/>",
        "<xf numFmtId=\"167\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
        "applyNumberFormat=\"1\"/>",
    };
    // Cells refer to these by position, so a new string belongs at the end. Item 7 holds an
    // escaped carriage return and line feed. In item 8 the underscore itself is escaped, so it
    // reads as the literal text a_x000a_b, not as a line break. Item 9 joins two runs into Tab, a
    // tab character and stop.
    const QList<QByteArray> strings = {
        "<t>Item</t>",
        "<t>Cost</t>",
        "<t>Due</t>",
        "<t>Total</t>",
        "<t>Chairs</t>",
        "<t>Desks</t>",
        "<t>Lamps</t>",
        "<t>Line_x000D__x000A_break</t>",
        "<t>a_x005F_x000a_b</t>",
        "<r><t>Tab</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">_x0009_stop</t></r>",
    };
    // E3, E4 and D4 carry only a shared index, so their formulas come from E2 and D3 with relative
    // references moved: D4 means B4*$B$5+SUM(B$2:B4). In E2 the quoted "B2" and the sheet name 'Q1
    // 2013' look like references but must not move. C2 is noon on 28 February 2013. In row 6,
    // serials 1 and 59 lie before the 29 February 1900 that the format wrongly counts as 60, and
    // 61 is 1 March. D5 reads abcdefg, as the rPh element is only a phonetic hint. A6 is a shared
    // string without an index.
    const QByteArray rows =
        "<row r=\"1\" spans=\"1:5\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v>"
        "</c><c r=\"C1\" t=\"s\"><v>2</v></c><c r=\"D1\" t=\"s\"><v>3</v></c></row>"
        "<row r=\"2\" spans=\"1:5\"><c r=\"A2\" t=\"s\"><v>4</v></c><c r=\"B2\" s=\"1\"><v>300</v>"
        "</c><c r=\"C2\" s=\"2\"><v>41333.5</v></c><c r=\"D2\"><f>B2*$B$5+SUM(B$2:B2)</f>"
        "<v>300</v></c><c r=\"E2\"><f t=\"shared\" ref=\"E2:E4\" si=\"0\">IF(C2&gt;"
        "'Q1 2013'!A1,\"B2\",Sheet2!B2)</f><v>0</v></c></row>"
        "<row r=\"3\" spans=\"1:5\"><c r=\"A3\" t=\"s\"><v>5</v></c><c r=\"B3\" s=\"1\"><v>1250"
        "</v></c><c r=\"C3\" s=\"3\"><v>41334</v></c><c r=\"D3\"><f t=\"shared\" ref=\"D3:D4\" "
        "si=\"1\">B3*$B$5+SUM(B$2:B3)</f><v>1550</v></c><c r=\"E3\"><f t=\"shared\" si=\"0\"/>"
        "<v>0</v></c></row>"
        "<row r=\"4\" spans=\"1:5\"><c r=\"A4\" t=\"s\"><v>6</v></c><c r=\"B4\" s=\"1\"><v>80</v>"
        "</c><c r=\"C4\" s=\"4\"><v>1.5</v></c><c r=\"D4\"><f t=\"shared\" si=\"1\"/><v>1630</v>"
        "</c><c r=\"E4\"><f t=\"shared\" si=\"0\"/><v>0</v></c></row>"
        "<row r=\"5\" spans=\"1:5\"><c r=\"A5\" t=\"s\"><v>7</v></c><c r=\"B5\"><v>1</v></c>"
        "<c r=\"C5\" t=\"s\"><v>8</v></c><c r=\"D5\" t=\"inlineStr\"><is><r><t>a</t></r><r>"
        "<rPr><i/></rPr><t>bcdefg</t></r><rPh sb=\"0\" eb=\"1\"><t>x</t></rPh></is></c>"
        "<c r=\"E5\" t=\"s\"><v>9</v></c></row>"
        "<row r=\"6\" spans=\"1:5\"><c r=\"A6\" t=\"s\"><v/></c><c r=\"B6\" s=\"2\"><v>1</v></c>"
        "<c r=\"C6\" s=\"2\"><v>59</v></c><c r=\"D6\" s=\"2\"><v>61</v></c><c r=\"E6\" t=\"d\">"
        "<v>2024-03-05T14:30:00Z</v></c></row>";
    // The range must grow with the rows above. No conditional styles are passed, so the dxfs
    // element is written with a count of 0.
    return xlsxPackage({{"Budget", "A1:E6", rows}}, strings, numFmts, cellXfs);
}

} // namespace pelorin::testing
