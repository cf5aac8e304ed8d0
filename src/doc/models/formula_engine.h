#pragma once

#include "doc/models/cell_value.h"
#include "doc/models/spreadsheet_state.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

namespace pelorin::doc {

/// Evaluates the formula bar's text against a sheet, once; it never changes the sheet.
///
/// No precedence and no nesting: the first operator found of + - * / splits the whole
/// expression and its parts are folded left to right; otherwise SUM, AVG, MIN or MAX of a
/// range, a single reference, or the text itself.
class FormulaEngine
{
public:
    explicit FormulaEngine(const SpreadsheetState &state);

    /// The value of a formula-bar text: the text itself unless it starts with "=", otherwise the
    /// expression's value; any failure inside gives the text "#ERROR". Never throws.
    CellValue evaluate(const QString &text) const;

    /// Whether the whole text is capitals A to Z followed by decimal digits.
    static bool _isCellReference(QStringView text);
    /// Column name to index: A is 0, AA is 26, the empty name -1 (saturating far outside).
    static qint64 _columnNameToIndex(QStringView name);
    /// Column index to name: 0 is A, 702 is AAA, a negative index the empty name.
    static QString _indexToColumnName(qint64 index);

private:
    // The references a range names, clamped to the sheet: cells outside it would only give
    // none, which never counts, so they are left out rather than expanded.
    struct CellRange
    {
        std::optional<QString> single;
        qint64 firstRow = 1;
        qint64 lastRow = 0;
        std::vector<int> positions;
    };

    CellValue _evaluate(QStringView expression) const;
    CellValue _operate(QStringView expression, QChar operatorSign) const;
    CellValue _parseValue(QStringView operand) const;
    CellValue _getCellValue(QStringView reference) const;
    CellRange _parseCellRange(QStringView text) const;
    CellValue _sum(QStringView inner) const;
    CellValue _avg(QStringView inner) const;
    CellValue _min(QStringView inner) const;
    CellValue _max(QStringView inner) const;

    void forEachValue(QStringView inner, const std::function<void(const CellValue &)> &visit) const;
    CellValue extreme(QStringView inner, bool smallest) const;

    const SpreadsheetState &m_state;
    qint64 m_lastColumnIndex = -1;
};

} // namespace pelorin::doc
