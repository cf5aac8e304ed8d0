#pragma once

#include "global/widgets/pane_resize_handle.h"

namespace pelorin::shell {

/// The 6-pixel divider between the centre column and the Lumexa panel; dragging it left widens
/// the panel, dragging it right narrows it, always within 260..700 logical pixels.
class LumexaDragHandle : public global::PaneResizeHandle
{
    Q_OBJECT

public:
    static constexpr qreal defaultPanelWidth = 420;
    static constexpr qreal minimumPanelWidth = 260;
    static constexpr qreal maximumPanelWidth = 700;
    static constexpr int handleWidth = 6;

    explicit LumexaDragHandle(QWidget *parent = nullptr);

    /// The panel width the handle holds (420 at first; not stored anywhere).
    qreal panelWidth() const { return m_panelWidth; }
    /// Sets the width, held between the limits; emits panelWidthChanged when it changes.
    void setPanelWidth(qreal width);
    /// One drag update: subtracts the horizontal movement from the width, then holds it.
    void dragBy(qreal deltaX);
    /// The width held between 260 and 700.
    static qreal clampPanelWidth(qreal width);

Q_SIGNALS:
    void panelWidthChanged(qreal width);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_panelWidth = defaultPanelWidth;
};

} // namespace pelorin::shell
