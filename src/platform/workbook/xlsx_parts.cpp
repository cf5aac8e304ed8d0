/*
 * Gives failures met while reading package parts the workbook's wording, and streams large parts
 * from the archive into the scanner. A scanner error leaves scan() as a WorkbookError; exceptions
 * of other types pass through unchanged.
 */
#include "platform/workbook/xlsx_parts.h"

namespace pelorin::platform {

WorkbookError XlsxParts::declarationsRefused()
{
    return WorkbookError(
        QStringLiteral("The workbook contains XML declarations that are not accepted."));
}

WorkbookError XlsxParts::corrupted()
{
    return WorkbookError::corrupted();
}

WorkbookError XlsxParts::tooLarge()
{
    return WorkbookError(QStringLiteral("The workbook is too large to import."));
}

WorkbookError XlsxParts::cellTextTooLong(const WorkbookLimits &limits)
{
    return WorkbookError(
        QStringLiteral("A cell of the workbook holds more than %1 characters, more than a "
                       "workbook cell may hold.")
            .arg(limits.maxCellChars));
}

void XlsxParts::scan(ZipArchiveReader &zip, const QString &name, XmlScanner::Handler &handler)
{
    XmlScanner scanner(handler, kMaxBytesWithoutToken, kMaxXmlDepth);
    try {
        zip.read(name, [&scanner](QByteArrayView chunk) { scanner.feed(chunk); });
        scanner.finish();
    } catch (const XmlScanner::Error &error) {
        switch (error.refusal) {
        case XmlScanner::Refusal::Declarations:
            throw declarationsRefused();
        case XmlScanner::Refusal::TooLarge:
            throw tooLarge();
        case XmlScanner::Refusal::Corrupted:
            // Leaves the switch instead of throwing here, so that a refusal value outside the
            // listed ones also ends as a corrupted workbook.
            break;
        }
        throw corrupted();
    }
}

QString XlsxParts::exact(const QString &text)
{
    // QString shares its data, so returning it as it is copies no characters; the constructor
    // below makes a deep copy and leaves the roomy buffer behind.
    if (text.capacity() == text.size())
        return text;
    return QString(text.constData(), text.size());
}

} // namespace pelorin::platform
