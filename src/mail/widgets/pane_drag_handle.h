#pragma once

#include "global/widgets/pane_resize_handle.h"

namespace pelorin::mail {

/// The 8-pixel grip between the list and detail panes: a horizontal drag, or the Left and
/// Right keys, report how far the divider should move.
class PaneDragHandle : public global::PaneResizeHandle
{
    Q_OBJECT

public:
    static constexpr int handleWidth = 8;
    /// How far one press of Left or Right moves the divider.
    static constexpr int keyStep = 10;

    explicit PaneDragHandle(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace pelorin::mail
