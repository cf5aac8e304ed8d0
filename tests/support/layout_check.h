#pragma once

#include <QStringList>

class QWidget;

namespace pelorin::testing {

/// Layout faults a user would see in a window: a visible control cut off by a container that
/// does not scroll (outside the window), a control lying under a sibling control, a control or a
/// painted row lying under a piece laid by hand over the page (a floating button, a pinned bar)
/// that its list cannot scroll out from under (global::BottomRoom), a label or
/// button whose text does not fit (cut or elided), and a focusable control without an
/// accessible name. Each fault is one line naming the control.
class LayoutCheck
{
public:
    /// The faults of window as it is shown now.
    static QStringList faults(QWidget *window);
};

} // namespace pelorin::testing
