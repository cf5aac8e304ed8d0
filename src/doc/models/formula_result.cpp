/*
 * Stores the result behind a shared pointer, so copies share it.
 */
#include "doc/models/formula_result.h"

#include "doc/models/cell_value.h"

namespace pelorin::doc {

FormulaResult::FormulaResult(const CellValue &value)
    : m_value(std::make_shared<const CellValue>(value))
{}

} // namespace pelorin::doc
