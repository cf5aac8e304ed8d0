#pragma once

namespace pelorin::doc {

/// The record the data validation dialog saves for a cell. It carries none of the dialog's
/// input: nothing checks cells against it.
class DataValidation
{
public:
    friend bool operator==(const DataValidation &, const DataValidation &) = default;
};

} // namespace pelorin::doc
