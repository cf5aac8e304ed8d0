#pragma once

#include "doc/models/formatted_cell.h"
#include "doc/models/formula_result.h"

#include <QString>

#include <memory>
#include <variant>

namespace pelorin::doc {

/// The one value a sheet cell holds: none, text, a whole number (the row-number column), a
/// double (inside formula results), a FormulaResult or a FormattedCell.
class CellValue
{
public:
    enum class Kind { None, Text, Whole, Real, Formula, Formatted };

    CellValue() = default;
    CellValue(FormulaResult result)
        : m_value(std::move(result))
    {}
    CellValue(FormattedCell formatted)
        : m_value(std::make_shared<const FormattedCell>(std::move(formatted)))
    {}

    static CellValue none() { return {}; }
    static CellValue fromText(QString text);
    static CellValue fromWhole(qint64 number);
    static CellValue fromReal(double number);

    Kind kind() const { return Kind(m_value.index()); }
    bool isNone() const { return kind() == Kind::None; }
    /// Accessors for the kind at hand; calling one for another kind is a programmer error.
    const QString &asText() const { return std::get<QString>(m_value); }
    qint64 asWhole() const { return std::get<qint64>(m_value); }
    double asReal() const { return std::get<double>(m_value); }
    const FormulaResult &asFormulaResult() const { return std::get<FormulaResult>(m_value); }
    const FormattedCell &asFormatted() const
    {
        return *std::get<std::shared_ptr<const FormattedCell>>(m_value);
    }

    /// The text the value is shown, copied, searched and exported as: empty for none, digits
    /// for whole numbers, the shortest round-trip text of a double ("3.0", "1e+21"), and the
    /// text of the wrapped value for formula results and formatted cells.
    QString cellText() const;

private:
    // A formatted cell is kept behind a pointer: inline it would double the size of every
    // cell of a sheet, most of which hold short texts or nothing. The value's tail padding
    // stays free (no_unique_address) for the cell's identity, see SpreadsheetCell.
    [[no_unique_address]] std::variant<std::monostate,
                                       QString,
                                       qint64,
                                       double,
                                       FormulaResult,
                                       std::shared_ptr<const FormattedCell>>
        m_value;
};

} // namespace pelorin::doc
