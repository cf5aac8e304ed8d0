#pragma once

#include "platform/workbook/captured_text.h"
#include "platform/workbook/number_format.h"
#include "platform/workbook/workbook_limits.h"
#include "platform/workbook/workbook_sheet.h"
#include "platform/workbook/xml_scanner.h"

#include <QHash>
#include <QList>
#include <QString>

namespace pelorin::platform {

/// A sheet part's cells, from the scanner's views of its bytes: a cell's text becomes a string
/// once, when the cell ends. A formula shared down a column or along a row is read in each of
/// its cells as it reads there.
class SheetParser : public XmlScanner::Handler
{
public:
    /// cellsBefore: the grid cells of the sheets read before this one, counted against the
    /// workbook's one budget; textChars the characters of text read so far, against its text
    /// budget.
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
                 const QVarLengthArray<XmlScanner::Attribute, 8> &attributes) override;
    void onEnd(QByteArrayView element) override;
    void onText(QByteArrayView text) override;

    /// The sheet read, its cells in order.
    WorkbookSheet takeSheet();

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

    void startRow(const QVarLengthArray<XmlScanner::Attribute, 8> &attributes);

    void startCell(const QVarLengthArray<XmlScanner::Attribute, 8> &attributes);

    static CellType typeOf(QByteArrayView type);

    // The captured UTF-8 as a string of its own size, within the cell's length.
    QString textOf(const QByteArray &bytes) const;

    // A formula shared down a column or along a row: its first cell holds the text, the others
    // an index to it.
    void startFormula(const QVarLengthArray<XmlScanner::Attribute, 8> &attributes);

    // The shared formula's text as it reads in this cell, or its text kept for the cells that
    // share it.
    void resolveSharedFormula();

    void finishCell();

    QString numberText() const;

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

} // namespace pelorin::platform
