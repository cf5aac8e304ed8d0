#pragma once

#include <QDateTime>

namespace pelorin::board {

/// The due-date range of the "Custom Range" preset.
struct DueDateRange
{
    QDateTime start;
    QDateTime end;

    friend bool operator==(const DueDateRange &, const DueDateRange &) = default;
};

} // namespace pelorin::board
