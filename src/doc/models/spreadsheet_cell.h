#pragma once

#include "doc/models/cell_value.h"

namespace pelorin::doc {

/// One grid cell: a value and an identity of its own, fresh for every cell created.
class SpreadsheetCell
{
public:
    explicit SpreadsheetCell(CellValue value = {});

    quint64 id() const { return m_id; }
    const CellValue &value() const { return m_value; }
    void setValue(CellValue value) { m_value = std::move(value); }

private:
    quint64 m_id;
    CellValue m_value;
};

} // namespace pelorin::doc
