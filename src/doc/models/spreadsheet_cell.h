#pragma once

#include "doc/models/cell_value.h"

namespace pelorin::doc {

/// One grid cell: a value and an identity of its own, fresh for every cell created.
class SpreadsheetCell
{
public:
    explicit SpreadsheetCell(CellValue value = {});

    quint64 id() const;
    const CellValue &value() const { return m_value; }
    void setValue(CellValue value) { m_value = std::move(value); }

private:
    // A sheet holds millions of cells: the identity (56 bits, never used up) sits in the
    // value's tail padding, so a cell takes 32 bytes instead of 40.
    [[no_unique_address]] CellValue m_value;
    unsigned char m_id[7];
};

} // namespace pelorin::doc
