/*
 * Reads the styles part in one pass and yields one number format per cell style. The pass gathers
 * the styles' format ids and, separately, the formats the file defines by code; they are matched
 * only afterwards, so the order of the two sections does not matter.
 */
#include "platform/workbook/cell_formats.h"

#include "platform/workbook/double_text.h"
#include "platform/workbook/xlsx_parts.h"

#include <QHash>
#include <QXmlStreamReader>

#include <utility>

namespace pelorin::platform {

QList<NumberFormat>
CellFormats::read(ZipArchiveReader &zip, const QString &name, const WorkbookLimits &limits)
{
    QList<int> ids;
    QHash<int, NumberFormat> coded;
    bool inCellFormats = false;
    bool inNumberFormats = false;
    // An id that is missing, malformed or outside 0 to 99999 becomes 0, which ofBuiltIn takes as a
    // plain number.
    const auto idOf = [](QStringView text) {
        const auto id = DoubleText::parseWhole(text);
        return id.kind == DoubleText::WholeNumber::Kind::Value && id.value >= 0 && id.value < 100000
                   ? int(id.value)
                   : 0;
    };
    XlsxParts::parse(zip, name, [&](QXmlStreamReader &xml, QXmlStreamReader::TokenType token) {
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"cellXfs") {
                inCellFormats = true;
            } else if (xml.name() == u"numFmts") {
                inNumberFormats = true;
            } else if (inCellFormats && xml.name() == u"xf") {
                if (ids.size() >= limits.maxCellFormats)
                    throw XlsxParts::tooLarge();
                // Every xf here adds an entry, even with an unusable id, because styles are
                // addressed by position and a skipped one would shift the rest.
                ids.append(idOf(xml.attributes().value(QLatin1StringView("numFmtId"))));
            } else if (inNumberFormats && xml.name() == u"numFmt") {
                if (coded.size() >= limits.maxCellFormats)
                    throw XlsxParts::tooLarge();
                const QXmlStreamAttributes attributes = xml.attributes();
                // A repeated id replaces the earlier code.
                coded.insert(
                    idOf(attributes.value(QLatin1StringView("numFmtId"))),
                    NumberFormat::ofCode(attributes.value(QLatin1StringView("formatCode"))));
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == u"cellXfs")
                inCellFormats = false;
            else if (xml.name() == u"numFmts")
                inNumberFormats = false;
        }
    });
    QList<NumberFormat> kinds;
    kinds.reserve(ids.size());
    for (const int id : std::as_const(ids)) {
        const auto code = coded.constFind(id);
        // Id 164 with code "h:mm" becomes a time through its code, while id 14 stays a date
        // whatever code the file gives it.
        kinds.append(code == coded.cend() || NumberFormat::isBuiltInDateOrTime(id)
                         ? NumberFormat::ofBuiltIn(id)
                         : *code);
    }
    return kinds;
}

} // namespace pelorin::platform
