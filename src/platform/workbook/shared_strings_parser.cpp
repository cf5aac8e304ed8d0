/*
 * Collects the entries of a workbook's shared string table as one list. The scan in read drives
 * the handlers: flags decide whether text belongs to an entry, text gathers in m_current, and the
 * closing "si" decodes, checks and stores it. The list is handed out once, after the scan.
 */
#include "platform/workbook/shared_strings_parser.h"

#include "platform/workbook/xlsx_escapes.h"
#include "platform/workbook/xlsx_parts.h"

#include <utility>

namespace pelorin::platform {

QList<QString> SharedStringsParser::read(ZipArchiveReader &zip,
                                         const QString &name,
                                         const WorkbookLimits &limits,
                                         qint64 &textChars)
{
    SharedStringsParser parser(limits, textChars);
    XlsxParts::scan(zip, name, parser);
    return parser.takeStrings();
}

SharedStringsParser::SharedStringsParser(const WorkbookLimits &limits, qint64 &textChars)
    : m_limits(limits)
    , m_textChars(textChars)
{}

void SharedStringsParser::onStart(QByteArrayView element,
                                  const QVarLengthArray<XmlScanner::Attribute, 8> &)
{
    if (isLiteral(element, "si")) {
        m_inItem = true;
        m_current.clear();
    } else if (isLiteral(element, "rPh")) {
        ++m_depthInPhonetic;
    } else if (isLiteral(element, "t") && m_inItem && m_depthInPhonetic == 0) {
        m_inText = true;
    }
}

void SharedStringsParser::onEnd(QByteArrayView element)
{
    if (isLiteral(element, "si")) {
        // A string no cell can use is waste: there are never more than cells.
        if (m_strings.size() >= m_limits.maxCells)
            throw XlsxParts::tooLarge();
        QString text = XlsxParts::exact(QString::fromUtf8(m_current.bytes));
        if (holdsByte(m_current.bytes, '_'))
            text = XlsxEscapes::decode(text);
        // Checked after decoding, so the limit counts the characters the cell would hold.
        if (text.size() > m_limits.maxCellChars)
            throw XlsxParts::cellTextTooLong(m_limits);
        // The counter belongs to the caller, so the budget spans everything counted into it, not
        // this table alone.
        m_textChars += text.size();
        if (m_textChars > m_limits.maxTextChars)
            throw XlsxParts::tooLarge();
        // Empty entries are stored too: cells name a string by its position, and skipping one
        // would shift the later ones.
        m_strings.append(std::move(text));
        m_inItem = false;
    } else if (isLiteral(element, "rPh")) {
        --m_depthInPhonetic;
    } else if (isLiteral(element, "t")) {
        m_inText = false;
    }
}

void SharedStringsParser::onText(QByteArrayView text)
{
    if (m_inText)
        m_current.append(text, m_limits);
}

} // namespace pelorin::platform
