#pragma once

namespace pelorin::global {

/// What a screen reader meets in a tab bar: one page tab per shown tab, named by its
/// accessible name or else its text, selected while current and focused only while the bar
/// has the keyboard (Qt's own tab reads focused whenever it is current, so a reader would hear
/// a second control holding the keyboard); pressing it makes it current, as a click does.
namespace AccessibleTabBar {

/// Makes every tab bar of the application read so; once is enough.
void install();

} // namespace AccessibleTabBar

} // namespace pelorin::global
