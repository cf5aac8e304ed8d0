#pragma once

namespace pelorin::calendar {

/// What a screen reader meets in a painted calendar grid: the grid, and in it the slot the
/// keyboard stands on as a cell named by its day or hour and its events, focused while the grid
/// has the keyboard.
namespace CalendarGridFace {

/// Makes every calendar grid read so; once is enough.
void install();

} // namespace CalendarGridFace

} // namespace pelorin::calendar
