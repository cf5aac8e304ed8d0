#include "platform/workbook/xlsx_reader.h"

#include "platform/text/hex_digit.h"
#include "platform/workbook/double_text.h"
#include "platform/workbook/number_format.h"
#include "platform/workbook/package_relationships.h"
#include "platform/workbook/serial_date.h"
#include "platform/workbook/shared_formula.h"
#include "platform/workbook/workbook_error.h"
#include "platform/workbook/xml_entry_reader.h"
#include "platform/workbook/xml_scanner.h"
#include "platform/workbook/zip_archive_reader.h"

#include <QDir>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <utility>

namespace pelorin::platform {

namespace {

// The format's own bounds on a sheet.
constexpr qint64 kMaxRows = 1'048'576;
constexpr qint64 kMaxColumns = 16'384;
// Days between the 1904 and the 1900 date systems.
constexpr double k1904Offset = 1462.0;

WorkbookError tooLarge()
{
    return WorkbookError(QStringLiteral("The workbook is too large to import."));
}

WorkbookError cellTextTooLong(const WorkbookLimits &limits)
{
    return WorkbookError(
        QStringLiteral("A cell of the workbook holds more than %1 characters, more than a "
                       "workbook cell may hold.")
            .arg(limits.maxCellChars));
}

// The reader keeps a token's whole text until its end tag: input this long without a token
// is no cell a workbook may hold (32,767 characters, each at most a 10-byte reference).
constexpr qint64 kMaxBytesWithoutToken = 1024 * 1024;

WorkbookError declarationsRefused()
{
    return WorkbookError(
        QStringLiteral("The workbook contains XML declarations that are not accepted."));
}

struct XlsxFailures
{
    static WorkbookError declarationsRefused() { return platform::declarationsRefused(); }
    static WorkbookError corrupted() { return WorkbookError::corrupted(); }
    static WorkbookError tooLarge() { return platform::tooLarge(); }
};

template <typename Handler>
void parseEntry(ZipArchiveReader &zip, const QString &name, Handler &&onToken)
{
    readXmlEntry<XlsxFailures>(zip, name, std::forward<Handler>(onToken), kMaxBytesWithoutToken);
}

// The text in an allocation of its own size: parsing buffers and number formatting leave
// room to grow, which a million stored cells would carry for nothing.
QString exact(const QString &text)
{
    if (text.capacity() == text.size())
        return text;
    return QString(text.constData(), text.size());
}

bool isTrue(QStringView value)
{
    return value == u"1" || value == u"true";
}

using Relationship = PackageRelationship;

QHash<QString, Relationship>
readRelationships(ZipArchiveReader &zip, const QString &relsName, const QString &sourceFolder)
{
    return readPackageRelationships<XlsxFailures>(
        zip, relsName, sourceFolder, kMaxBytesWithoutToken);
}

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
    parseEntry(zip, name, [&part](QXmlStreamReader &xml, QXmlStreamReader::TokenType token) {
        if (token != QXmlStreamReader::StartElement)
            return;
        if (xml.name() == u"workbookPr") {
            part.uses1904 = isTrue(xml.attributes().value(QLatin1StringView("date1904")));
        } else if (xml.name() == u"sheet") {
            SheetEntry entry;
            for (const QXmlStreamAttribute &attribute : xml.attributes()) {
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

// What each cell style makes of a number: the built-in dates and times by their id, every other
// format by its code, since ids from 164 on are only the order of a file's own formats. Only
// the formats under <numFmts> are the cells'; a conditional format's own (under <dxfs>) may
// reuse an id.
QList<NumberFormat>
readCellFormats(ZipArchiveReader &zip, const QString &name, const WorkbookLimits &limits)
{
    QList<int> ids;
    QHash<int, NumberFormat> coded;
    bool inCellFormats = false;
    bool inNumberFormats = false;
    const auto idOf = [](QStringView text) {
        const auto id = DoubleText::parseWhole(text);
        return id.kind == DoubleText::WholeNumber::Kind::Value && id.value >= 0 && id.value < 100000
                   ? int(id.value)
                   : 0;
    };
    parseEntry(zip, name, [&](QXmlStreamReader &xml, QXmlStreamReader::TokenType token) {
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"cellXfs") {
                inCellFormats = true;
            } else if (xml.name() == u"numFmts") {
                inNumberFormats = true;
            } else if (inCellFormats && xml.name() == u"xf") {
                if (ids.size() >= limits.maxCellFormats)
                    throw tooLarge();
                ids.append(idOf(xml.attributes().value(QLatin1StringView("numFmtId"))));
            } else if (inNumberFormats && xml.name() == u"numFmt") {
                if (coded.size() >= limits.maxCellFormats)
                    throw tooLarge();
                const QXmlStreamAttributes attributes = xml.attributes();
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
        kinds.append(code == coded.cend() || NumberFormat::isBuiltInDateOrTime(id)
                         ? NumberFormat::ofBuiltIn(id)
                         : *code);
    }
    return kinds;
}

// The format writes a character XML cannot hold as "_xHHHH_" (its UTF-16 code in hex), and an
// underscore that would read as the start of one as "_x005F_".
int escapeAt(QStringView text, qsizetype at)
{
    if (text.size() - at < 7 || text[at + 6] != u'_')
        return -1;
    int code = 0;
    for (qsizetype i = at + 2; i < at + 6; ++i) {
        const int digit = hexDigitValue(text[i].unicode());
        if (digit < 0)
            return -1;
        code = code * 16 + digit;
    }
    return code;
}

// A string's escaped characters decoded; a surrogate is decoded only as half of a pair.
QString decodeEscapes(const QString &text)
{
    qsizetype at = text.indexOf(u"_x");
    if (at < 0)
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    while (at >= 0) {
        const int code = escapeAt(text, at);
        int low = -1;
        if (code >= 0 && QChar::isHighSurrogate(char32_t(code))) {
            low = text.size() - at >= 14 && text[at + 7] == u'_' ? escapeAt(text, at + 7) : -1;
            if (low < 0 || !QChar::isLowSurrogate(char32_t(low)))
                low = -2;
        }
        if (code < 0 || low == -2 || (low < 0 && QChar::isLowSurrogate(char32_t(code)))) {
            at = text.indexOf(u"_x", at + 1);
            continue;
        }
        out.append(QStringView(text).sliced(from, at - from));
        out.append(QChar(char16_t(code)));
        from = at + 7;
        if (low >= 0) {
            out.append(QChar(char16_t(low)));
            from += 7;
        }
        at = text.indexOf(u"_x", from);
    }
    out.append(QStringView(text).sliced(from));
    return exact(out);
}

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
    QStringView view() const { return m_view; }

private:
    static constexpr qsizetype kInline = 64;
    char16_t m_inline[kInline];
    QString m_decoded;
    QStringView m_view;
};

// The UTF-16 length of UTF-8 text: a unit per sequence, two for those past the BMP.
qsizetype utf16Length(QByteArrayView bytes)
{
    qsizetype units = 0;
    for (const char c : bytes) {
        const auto byte = uchar(c);
        if ((byte & 0xC0) != 0x80)
            ++units;
        if (byte >= 0xF0)
            ++units;
    }
    return units;
}

// Text of one cell or string as it is read, in UTF-8, and its length as UTF-16 counted piece by
// piece (the count adds up over bytes), so that many small pieces cost no recount each.
struct CapturedText
{
    QByteArray bytes;
    qsizetype units = 0;

    void clear()
    {
        // resize(0) keeps the buffer: clear() would free it for every cell.
        bytes.resize(0);
        units = 0;
    }
    void append(QByteArrayView text, const WorkbookLimits &limits)
    {
        bytes.append(text);
        units += utf16Length(text);
        if (units > limits.maxCellChars)
            throw cellTextTooLong(limits);
    }
};

// "AB12" into a column index from 0 and a row number from 1; false when it is no reference.
bool parseCellReference(QByteArrayView reference, qint64 &column, qint64 &row)
{
    qsizetype i = 0;
    qint64 letters = 0;
    while (i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z') {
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

// A sheet part's cells, from the scanner's views of its bytes: a cell's text becomes a string
// once, when the cell ends.
class SheetParser : public XmlScanner::Handler
{
public:
    // cellsBefore: the grid cells of the sheets read before this one, counted against the
    // workbook's one budget; textChars the characters of text read so far, against its text
    // budget.
    SheetParser(const QString &name,
                const QList<QString> &sharedStrings,
                const QList<NumberFormat> &formats,
                bool uses1904,
                const WorkbookLimits &limits,
                qint64 cellsBefore,
                qint64 &textChars)
        : m_sharedStrings(sharedStrings)
        , m_formats(formats)
        , m_uses1904(uses1904)
        , m_limits(limits)
        , m_cellsBefore(cellsBefore)
        , m_textChars(textChars)
        , m_sheet(name, 0, 0)
    {}

    void onStart(QByteArrayView element,
                 const QVarLengthArray<XmlScanner::Attribute, 8> &attributes) override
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
                ++m_phoneticDepth;
            } else if (isLiteral(element, "t") && m_inInline && m_phoneticDepth == 0) {
                // Each run's text, joined.
                m_hasInlineText = true;
                m_capture = &m_inlineText;
            }
        }
    }

    void onEnd(QByteArrayView element) override
    {
        if (!m_inSheetData)
            return;
        if (isLiteral(element, "c")) {
            finishCell();
        } else if (isLiteral(element, "v") || isLiteral(element, "f") || isLiteral(element, "t")) {
            m_capture = nullptr;
        } else if (isLiteral(element, "is")) {
            m_inInline = false;
        } else if (isLiteral(element, "rPh")) {
            --m_phoneticDepth;
        } else if (isLiteral(element, "sheetData")) {
            m_inSheetData = false;
        }
    }

    void onText(QByteArrayView text) override
    {
        if (m_capture)
            m_capture->append(text, m_limits);
    }

    WorkbookSheet takeSheet()
    {
        m_sheet.sortCells();
        return std::move(m_sheet);
    }

    /// The grid cells the sheet counts for: rows × (columns + 1), or 0 without cells.
    static qint64 gridCells(qint64 rows, qint64 columns) { return rows * (columns + 1); }

private:
    enum class CellType {
        Number,
        SharedString,
        InlineString,
        FormulaString,
        Boolean,
        Error,
        Date,
        Other
    };

    void startRow(const QVarLengthArray<XmlScanner::Attribute, 8> &attributes)
    {
        bool numbered = false;
        for (const XmlScanner::Attribute &attribute : attributes) {
            if (!isLiteral(attribute.name, "r"))
                continue;
            const auto number = DoubleText::parseWhole(Utf16Of(attribute.value).view());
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
        m_column = -1;
    }

    void startCell(const QVarLengthArray<XmlScanner::Attribute, 8> &attributes)
    {
        m_inCell = true;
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
                m_column = column;
                m_row = row;
                hasReference = true;
            } else if (isLiteral(name, "t")) {
                m_type = typeOf(attribute.value);
            } else if (isLiteral(name, "s")) {
                const auto style = DoubleText::parseWhole(Utf16Of(attribute.value).view());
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

    static CellType typeOf(QByteArrayView type)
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
        return CellType::Other;
    }

    // The captured UTF-8 as a string of its own size, within the cell's length.
    QString textOf(const QByteArray &bytes) const
    {
        QString text = exact(QString::fromUtf8(bytes));
        if (text.size() > m_limits.maxCellChars)
            throw cellTextTooLong(m_limits);
        return text;
    }

    // A formula shared down a column or along a row: its first cell holds the text, the others
    // an index to it.
    void startFormula(const QVarLengthArray<XmlScanner::Attribute, 8> &attributes)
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
        m_sharedFormula = shared ? index : -1;
    }

    // The shared formula's text as it reads in this cell, or its text kept for the cells that
    // share it.
    void resolveSharedFormula()
    {
        if (m_formula.bytes.isEmpty()) {
            const auto first = m_sharedFormulas.constFind(m_sharedFormula);
            if (first == m_sharedFormulas.cend())
                return;
            const QByteArray moved =
                SharedFormula::moved(first->text, m_row - first->row, m_column - first->column);
            m_formula.clear();
            m_formula.append(moved, m_limits);
        } else {
            if (m_sharedFormulas.size() >= m_limits.maxCells)
                throw tooLarge();
            m_sharedFormulas.insert(m_sharedFormula, {m_formula.bytes, m_row, m_column});
        }
    }

    void finishCell()
    {
        m_inCell = false;
        m_capture = nullptr;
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
            if (!m_hasValue)
                return;
            const auto index = DoubleText::parseWhole(Utf16Of(m_value.bytes).view());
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
            if (m_hasInlineText && holdsByte(m_inlineText.bytes, '_'))
                text = decodeEscapes(text);
            break;
        case CellType::FormulaString:
        case CellType::Error:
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
                text = exact(numberText());
            break;
        }
        // The budget is checked before the cell is stored; the rectangle counts, not only the
        // cells, since the editor makes the table a dense grid.
        const qint64 rows = std::max<qint64>(m_sheet.rowCount(), m_row);
        const qint64 columns = std::max<qint64>(m_sheet.columnCount(), m_column + 1);
        if (m_cellsBefore + gridCells(rows, columns) > m_limits.maxCells)
            throw tooLarge();
        // Shared strings were counted once, as they were read.
        if (m_type != CellType::SharedString) {
            m_textChars += text.size();
            if (m_textChars > m_limits.maxTextChars)
                throw tooLarge();
        }
        m_sheet.setCellText(int(m_row - 1), int(m_column), std::move(text));
    }

    QString numberText() const
    {
        const Utf16Of value(m_value.bytes);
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
        if (m_format.kind() == NumberFormat::Kind::Date) {
            // The 1900 date system counts a 29 February 1900 that never was: the days before it
            // are one day later than their count from 1899-12-30.
            const double serial = m_uses1904                       ? number + k1904Offset
                                  : number >= 1.0 && number < 60.0 ? number + 1.0
                                                                   : number;
            if (auto date = SerialDate::dateTimeText(serial))
                return *date;
        } else if (m_format.kind() == NumberFormat::Kind::Time) {
            if (auto time = SerialDate::timeText(number))
                return *time;
        } else if (auto elapsed = m_format.elapsedText(number)) {
            return *elapsed;
        }
        return isWhole ? QString::number(whole.value) : DoubleText::toText(number);
    }

    const QList<QString> &m_sharedStrings;
    const QList<NumberFormat> &m_formats;
    const bool m_uses1904;
    const WorkbookLimits &m_limits;

    bool m_inSheetData = false;
    bool m_inCell = false;
    bool m_hasValue = false;
    bool m_hasFormula = false;
    bool m_inInline = false;
    bool m_hasInlineText = false;
    int m_phoneticDepth = 0;
    CellType m_type = CellType::Number;
    NumberFormat m_format;
    qint64 m_sharedFormula = -1;
    struct FirstFormula
    {
        QByteArray text;
        qint64 row;
        qint64 column;
    };
    // The first cells of the sheet's shared formulas, by index.
    QHash<qint64, FirstFormula> m_sharedFormulas;
    qint64 m_row = 0;
    qint64 m_column = -1;
    CapturedText m_value;
    CapturedText m_formula;
    CapturedText m_inlineText;
    CapturedText *m_capture = nullptr;

    const qint64 m_cellsBefore;
    qint64 &m_textChars;
    WorkbookSheet m_sheet;
};

// Streams a large part through the scanner, its refusals worded as the workbook's.
void scanEntry(ZipArchiveReader &zip, const QString &name, XmlScanner::Handler &handler)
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
            break;
        }
        throw WorkbookError::corrupted();
    }
}

// The shared strings part: each item's text runs joined, its phonetic runs left out.
class SharedStringsParser : public XmlScanner::Handler
{
public:
    // textChars: the characters of the strings read, counted against the workbook's text
    // budget.
    SharedStringsParser(const WorkbookLimits &limits, qint64 &textChars)
        : m_limits(limits)
        , m_textChars(textChars)
    {}

    void onStart(QByteArrayView element, const QVarLengthArray<XmlScanner::Attribute, 8> &) override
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

    void onEnd(QByteArrayView element) override
    {
        if (isLiteral(element, "si")) {
            // A string no cell can use is waste: there are never more than cells.
            if (m_strings.size() >= m_limits.maxCells)
                throw tooLarge();
            QString text = exact(QString::fromUtf8(m_current.bytes));
            if (holdsByte(m_current.bytes, '_'))
                text = decodeEscapes(text);
            if (text.size() > m_limits.maxCellChars)
                throw cellTextTooLong(m_limits);
            m_textChars += text.size();
            if (m_textChars > m_limits.maxTextChars)
                throw tooLarge();
            m_strings.append(std::move(text));
            m_inItem = false;
        } else if (isLiteral(element, "rPh")) {
            --m_depthInPhonetic;
        } else if (isLiteral(element, "t")) {
            m_inText = false;
        }
    }

    void onText(QByteArrayView text) override
    {
        if (m_inText)
            m_current.append(text, m_limits);
    }

    QList<QString> takeStrings() { return std::move(m_strings); }

private:
    const WorkbookLimits &m_limits;
    qint64 &m_textChars;
    QList<QString> m_strings;
    CapturedText m_current;
    int m_depthInPhonetic = 0;
    bool m_inItem = false;
    bool m_inText = false;
};

QList<QString> readSharedStrings(ZipArchiveReader &zip,
                                 const QString &name,
                                 const WorkbookLimits &limits,
                                 qint64 &textChars)
{
    SharedStringsParser parser(limits, textChars);
    scanEntry(zip, name, parser);
    return parser.takeStrings();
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
    if (workbookName.isEmpty() || !zip.contains(workbookName))
        workbookName = QStringLiteral("xl/workbook.xml");
    if (!zip.contains(workbookName))
        throw WorkbookError::unsupported();

    const QString folder = packageFolderOf(workbookName);
    const WorkbookPart workbook = readWorkbookPart(zip, workbookName);
    if (workbook.sheets.size() > limits.maxSheets)
        throw tooLarge();
    const auto relationships = readRelationships(zip, relationshipsPartOf(workbookName), folder);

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
            ? readSharedStrings(zip, sharedStringsName, limits, textChars)
            : QList<QString>();
    const QList<NumberFormat> formats =
        zip.contains(stylesName) ? readCellFormats(zip, stylesName, limits) : QList<NumberFormat>();

    XlsxReader reader;
    reader.m_sheets.reserve(workbook.sheets.size());
    qint64 cells = 0;
    for (const SheetEntry &entry : workbook.sheets) {
        const auto relationship = relationships.constFind(entry.relationshipId);
        if (relationship == relationships.cend() || !zip.contains(relationship->target))
            throw WorkbookError::corrupted();
        SheetParser parser(
            entry.name, sharedStrings, formats, workbook.uses1904, limits, cells, textChars);
        // Chart sheets have no cells; they read as empty tables.
        if (!relationship->type.endsWith(u"/chartsheet")) {
            scanEntry(zip, relationship->target, parser);
        }
        reader.m_sheets.append(parser.takeSheet());
        const WorkbookSheet &sheet = reader.m_sheets.back();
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
