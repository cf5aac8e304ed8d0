#pragma once

class QMenu;

namespace pelorin::global {

/// Keeps menu inside the window of its parent widget each time it opens: it is moved left or up
/// (above its button when there is no room below) so that no part of it leaves the window.
void keepMenuInsideWindow(QMenu *menu);

} // namespace pelorin::global
