/*
 * Turns the XML events of one sheet into cell texts. An opening "row" or "c" settles the position,
 * type and format; child elements point m_capture at a buffer, which onText fills; the closing "c"
 * makes finishCell choose the text, charge it to the limits and store it. Position runs on from
 * cell to cell for files that leave references out, and shared formulas are looked up by index, so
 * elements must arrive in file order. takeSheet comes last and moves the sheet out.
 */
#include "platform/workbook/sheet_parser.h"

#include "platform/workbook/double_text.h"
#include "platform/workbook/serial_date.h"
#include "platform/workbook/shared_formula.h"
#include "platform/workbook/workbook_error.h"
#include "platform/workbook/xlsx_escapes.h"
#include "platform/workbook/xlsx_parts.h"

#include <algorithm>
#include <utility>

namespace pelorin::platform {

namespace {

// The format's own bounds on a sheet.
constexpr qint64 kMaxRows = 1'048'576;
constexpr qint64 kMaxColumns = 16'384;
// Days between the 1904 and the 1900 date systems.
constexpr double k1904Offset = 1462.0;

// A short ASCII value widened to UTF-16 in place, for the number readers that take UTF-16;
// longer or other text is decoded.
class Utf16Of
{
public:
    explicit Utf16Of(QByteArrayView bytes)
    {
        bool ascii = bytes.size() <= kInline;
        for (qsizetype i = 0; ascii && i < bytes.size(); ++i)
            ascii = uchar(bytes[i]) < 0x80;
        if (ascii) {
            for (qsizetype i = 0; i < bytes.size(); ++i)
                m_inline[i] = char16_t(bytes[i]);
            m_view = QStringView(m_inline, bytes.size());
        } else {
            m_decoded = QString::fromUtf8(bytes);
            m_view = m_decoded;
        }
    }
    // The view points into this object or its decoded string, so it must not outlive the object; a
    // temporary lasts just long enough for the call it is passed to.
    QStringView view() const { return m_view; }

private:
    static constexpr qsizetype kInline = 64;
    char16_t m_inline[kInline];
    QString m_decoded;
    QStringView m_view;
};

// "AB12" into a column index from 0 and a row number from 1; false when it is no reference.
bool parseCellReference(QByteArrayView reference, qint64 &column, qint64 &row)
{
    qsizetype i = 0;
    qint64 letters = 0;
    while (i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z') {
        // Letters are digits of base 26 running from 1 to 26: "AB" is 1 * 26 + 2 = 28, returned as
        // index 27. Testing the limit at each letter keeps a long run from overflowing.
        letters = letters * 26 + (reference[i] - 'A' + 1);
        if (letters > kMaxColumns)
            return false;
        ++i;
    }
    if (i == 0 || i == reference.size())
        return false;
    qint64 number = 0;
    for (; i < reference.size(); ++i) {
        const char c = reference[i];
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
        if (number > kMaxRows)
            return false;
    }
    column = letters - 1;
    row = number;
    return true;
}

} // namespace

void SheetParser::onStart(QByteArrayView element,
                          const QVarLengthArray<XmlScanner::Attribute, 8> &attributes)
{
    if (!m_inSheetData) {
        if (isLiteral(element, "sheetData"))
            m_inSheetData = true;
        return;
    }
    if (isLiteral(element, "c")) {
        startCell(attributes);
    } else if (isLiteral(element, "row")) {
        startRow(attributes);
    } else if (m_inCell) {
        if (isLiteral(element, "v")) {
            m_hasValue = true;
            m_capture = &m_value;
        } else if (isLiteral(element, "f")) {
            m_hasFormula = true;
            m_capture = &m_formula;
            startFormula(attributes);
        } else if (isLiteral(element, "is")) {
            m_inInline = true;
        } else if (isLiteral(element, "rPh")) {
            // A depth, not a flag, and reset per cell. Phonetic text repeats the reading of the
            // base text and would otherwise be joined to it in the cell.
            ++m_phoneticDepth;
        } else if (isLiteral(element, "t") && m_inInline && m_phoneticDepth == 0) {
            // Each run's text, joined.
            m_hasInlineText = true;
            m_capture = &m_inlineText;
        }
    }
}

void SheetParser::onEnd(QByteArrayView element)
{
    if (!m_inSheetData)
        return;
    if (isLiteral(element, "c")) {
        finishCell();
    } else if (isLiteral(element, "v") || isLiteral(element, "f") || isLiteral(element, "t")) {
        // Capture stops with the element, so white space between elements is not added to the
        // value.
        m_capture = nullptr;
    } else if (isLiteral(element, "is")) {
        m_inInline = false;
    } else if (isLiteral(element, "rPh")) {
        --m_phoneticDepth;
    } else if (isLiteral(element, "sheetData")) {
        m_inSheetData = false;
    }
}

void SheetParser::onText(QByteArrayView text)
{
    if (m_capture)
        m_capture->append(text, m_limits);
}

WorkbookSheet SheetParser::takeSheet()
{
    m_sheet.sortCells();
    return std::move(m_sheet);
}

void SheetParser::startRow(const QVarLengthArray<XmlScanner::Attribute, 8> &attributes)
{
    bool numbered = false;
    for (const XmlScanner::Attribute &attribute : attributes) {
        if (!isLiteral(attribute.name, "r"))
            continue;
        const auto number = DoubleText::parseWhole(Utf16Of(attribute.value).view());
        // A number that is not whole is treated as absent and the row follows the one before; a
        // whole one out of range means a broken file.
        if (number.kind == DoubleText::WholeNumber::Kind::Value) {
            if (number.value < 1 || number.value > kMaxRows)
                throw WorkbookError::corrupted();
            m_row = number.value;
            numbered = true;
        }
        break;
    }
    if (!numbered)
        ++m_row;
    // One before the first column, so a cell without a reference lands on index 0; after a cell at
    // D5 such a cell lands on E5.
    m_column = -1;
}

void SheetParser::startCell(const QVarLengthArray<XmlScanner::Attribute, 8> &attributes)
{
    m_inCell = true;
    // Parser state outlives a cell, so it is reset here; a leftover flag would give this cell the
    // value or formula of the one before.
    m_hasValue = m_hasFormula = m_inInline = m_hasInlineText = false;
    m_phoneticDepth = 0;
    m_capture = nullptr;
    m_value.clear();
    m_formula.clear();
    m_inlineText.clear();
    m_type = CellType::Number;
    m_format = NumberFormat();
    m_sharedFormula = -1;
    bool hasReference = false;
    for (const XmlScanner::Attribute &attribute : attributes) {
        const QByteArrayView name = attribute.name;
        if (isLiteral(name, "r")) {
            qint64 column = 0;
            qint64 row = 0;
            if (!parseCellReference(attribute.value, column, row))
                throw WorkbookError::corrupted();
            // The cell's own reference overrides the row's number, and later cells without one go
            // on from it.
            m_column = column;
            m_row = row;
            hasReference = true;
        } else if (isLiteral(name, "t")) {
            m_type = typeOf(attribute.value);
        } else if (isLiteral(name, "s")) {
            const auto style = DoubleText::parseWhole(Utf16Of(attribute.value).view());
            // An unusable style index leaves the plain number format, so the cell shows its number
            // instead of failing the sheet.
            if (style.kind == DoubleText::WholeNumber::Kind::Value && style.value >= 0
                && style.value < m_formats.size())
                m_format = m_formats[style.value];
        }
    }
    if (!hasReference) {
        ++m_column;
        if (m_row < 1)
            m_row = 1;
        if (m_column >= kMaxColumns)
            throw WorkbookError::corrupted();
    }
}

SheetParser::CellType SheetParser::typeOf(QByteArrayView type)
{
    if (isLiteral(type, "n"))
        return CellType::Number;
    if (isLiteral(type, "s"))
        return CellType::SharedString;
    if (isLiteral(type, "inlineStr"))
        return CellType::InlineString;
    if (isLiteral(type, "str"))
        return CellType::FormulaString;
    if (isLiteral(type, "b"))
        return CellType::Boolean;
    if (isLiteral(type, "e"))
        return CellType::Error;
    if (isLiteral(type, "d"))
        return CellType::Date;
    // Unknown types keep their value as written and are not parsed as numbers.
    return CellType::Other;
}

// The captured UTF-8 as a string of its own size, within the cell's length.
QString SheetParser::textOf(const QByteArray &bytes) const
{
    QString text = XlsxParts::exact(QString::fromUtf8(bytes));
    if (text.size() > m_limits.maxCellChars)
        throw XlsxParts::cellTextTooLong(m_limits);
    return text;
}

// A formula shared down a column or along a row: its first cell holds the text, the others
// an index to it.
void SheetParser::startFormula(const QVarLengthArray<XmlScanner::Attribute, 8> &attributes)
{
    bool shared = false;
    qint64 index = -1;
    for (const XmlScanner::Attribute &attribute : attributes) {
        if (isLiteral(attribute.name, "t")) {
            shared = isLiteral(attribute.value, "shared");
        } else if (isLiteral(attribute.name, "si")) {
            const auto number = DoubleText::parseWhole(Utf16Of(attribute.value).view());
            if (number.kind == DoubleText::WholeNumber::Kind::Value && number.value >= 0)
                index = number.value;
        }
    }
    // An index counts only with the type "shared", and that type without a usable index gives -1,
    // which leaves the formula an ordinary one.
    m_sharedFormula = shared ? index : -1;
}

// The shared formula's text as it reads in this cell, or its text kept for the cells that
// share it.
void SheetParser::resolveSharedFormula()
{
    if (m_formula.bytes.isEmpty()) {
        const auto first = m_sharedFormulas.constFind(m_sharedFormula);
        // The cell with the text has to come earlier in the file. Otherwise the formula stays
        // empty and finishCell falls back to the stored value.
        if (first == m_sharedFormulas.cend())
            return;
        // With "A1*2" kept from B1 (row 1, column 1), cell B3 asks for 2 rows and 0 columns and
        // gets "A3*2".
        const QByteArray moved =
            SharedFormula::moved(first->text, m_row - first->row, m_column - first->column);
        m_formula.clear();
        m_formula.append(moved, m_limits);
    } else {
        if (m_sharedFormulas.size() >= m_limits.maxCells)
            throw XlsxParts::tooLarge();
        m_sharedFormulas.insert(m_sharedFormula, {m_formula.bytes, m_row, m_column});
    }
}

void SheetParser::finishCell()
{
    m_inCell = false;
    m_capture = nullptr;
    // Comes before the emptiness tests: a cell that only points to a shared formula has no text
    // until this fills it in, and would count as having no formula.
    if (m_hasFormula && m_sharedFormula >= 0)
        resolveSharedFormula();
    // An empty value is no value, and a formula without text no formula.
    if (m_hasValue && m_value.bytes.isEmpty())
        m_hasValue = false;
    if (m_hasFormula && m_formula.bytes.isEmpty())
        m_hasFormula = false;
    QString text;
    switch (m_type) {
    case CellType::SharedString: {
        // Returning from the switch stores nothing, so a cell with only a style neither enlarges
        // the rectangle nor uses budget.
        if (!m_hasValue)
            return;
        const auto index = DoubleText::parseWhole(Utf16Of(m_value.bytes).view());
        // There is no fallback here: a wrong index would otherwise read past the list.
        if (index.kind != DoubleText::WholeNumber::Kind::Value || index.value < 0
            || index.value >= m_sharedStrings.size())
            throw WorkbookError::corrupted();
        text = m_sharedStrings[index.value];
        break;
    }
    case CellType::InlineString:
        if (!m_inInline && !m_hasInlineText && !m_hasValue)
            return;
        text = textOf((m_hasInlineText ? m_inlineText : m_value).bytes);
        // Only inline text is decoded; a value used in its place is taken as written.
        if (m_hasInlineText && holdsByte(m_inlineText.bytes, '_'))
            text = XlsxEscapes::decode(text);
        break;
    case CellType::FormulaString:
    case CellType::Error:
        // The stored result is shown here, not the formula; a formula without a result still makes
        // a cell, with empty text.
        if (!m_hasValue && !m_hasFormula)
            return;
        text = textOf(m_value.bytes);
        break;
    case CellType::Boolean:
        if (!m_hasValue && !m_hasFormula)
            return;
        text = Utf16Of(m_value.bytes).view().trimmed() == u"1" ? QStringLiteral("true")
                                                               : QStringLiteral("false");
        break;
    case CellType::Date:
        // For dates and numbers the formula wins over its stored result.
        if (m_hasFormula) {
            text = textOf(m_formula.bytes);
        } else if (!m_hasValue) {
            return;
        } else {
            const auto date = SerialDate::isoText(m_value.bytes);
            text = date ? *date : textOf(m_value.bytes);
        }
        break;
    case CellType::Number:
    case CellType::Other:
        if (m_hasFormula)
            text = textOf(m_formula.bytes);
        else if (!m_hasValue)
            return;
        else if (m_type == CellType::Other)
            text = textOf(m_value.bytes);
        else
            text = XlsxParts::exact(numberText());
        break;
    }
    // The budget is checked before the cell is stored; the rectangle counts, not only the
    // cells, since the editor makes the table a dense grid.
    const qint64 rows = std::max<qint64>(m_sheet.rowCount(), m_row);
    // m_row counts from 1 and is a count already, while m_column is an index and needs one added:
    // a lone cell at C10 asks for 10 rows by 3 columns.
    const qint64 columns = std::max<qint64>(m_sheet.columnCount(), m_column + 1);
    if (m_cellsBefore + gridCells(rows, columns) > m_limits.maxCells)
        throw XlsxParts::tooLarge();
    // Shared strings were counted once, as they were read.
    if (m_type != CellType::SharedString) {
        m_textChars += text.size();
        if (m_textChars > m_limits.maxTextChars)
            throw XlsxParts::tooLarge();
    }
    m_sheet.setCellText(int(m_row - 1), int(m_column), std::move(text));
}

QString SheetParser::numberText() const
{
    const Utf16Of value(m_value.bytes);
    // Whole numbers are tried first and printed from the integer at the end, as a double cannot
    // hold 9007199254740993 and would change its last digit.
    const auto whole = DoubleText::parseWhole(value.view());
    const bool isWhole = whole.kind == DoubleText::WholeNumber::Kind::Value;
    double number = 0;
    if (isWhole) {
        number = double(whole.value);
    } else if (const auto parsed = DoubleText::parse(value.view())) {
        number = *parsed;
    } else {
        return textOf(m_value.bytes);
    }
    // Serial 1 becomes 2 and reads 1900-01-01; 59 becomes 60 and reads 1900-02-28, and 61 stays as
    // it is, 1900-03-01. In the 1904 system 0 becomes 1462, which is 1904-01-01.
    if (m_format.kind() == NumberFormat::Kind::Date) {
        // The 1900 date system counts a 29 February 1900 that never was: the days before it
        // are one day later than their count from 1899-12-30.
        const double serial = m_uses1904                       ? number + k1904Offset
                              : number >= 1.0 && number < 60.0 ? number + 1.0
                                                               : number;
        // A serial outside years 1 to 9999 falls through and shows as a plain number.
        if (auto date = SerialDate::dateTimeText(serial))
            return *date;
    } else if (m_format.kind() == NumberFormat::Kind::Time) {
        // No 1904 offset is needed, because whole days do not change the time of day.
        if (auto time = SerialDate::timeText(number))
            return *time;
    } else if (auto elapsed = m_format.elapsedText(number)) {
        return *elapsed;
    }
    return isWhole ? QString::number(whole.value) : DoubleText::toText(number);
}

} // namespace pelorin::platform
