#pragma once

#include <memory>

namespace pelorin::doc {

class CellValue;

/// The result of an applied formula: text, a double, a whole number, none, or a FormattedCell
/// that a reference picked up.
class FormulaResult
{
public:
    explicit FormulaResult(const CellValue &value);

    const CellValue &value() const { return *m_value; }

private:
    std::shared_ptr<const CellValue> m_value;
};

} // namespace pelorin::doc
