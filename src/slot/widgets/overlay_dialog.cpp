/*
 * Translates the booking module's own sizing and look into those of the underlying panel dialog.
 */
#include "overlay_dialog.h"

namespace pelorin::slot {

OverlayDialog::OverlayDialog(QWidget *origin,
                             const QString &accessibleName,
                             Sizing sizing,
                             QWidget *body,
                             QMargins padding,
                             bool scrolls)
    : PanelDialog(origin->window(), origin, QString(), frameSizing(sizing))
{
    setAccessibleName(accessibleName);
    panel()->setAccessibleName(accessibleName);
    setPanelLook(Qt::white, cornerRadius);
    setContent(body, scrolls, padding);
}

global::PanelDialog::Sizing OverlayDialog::frameSizing(const Sizing &sizing)
{
    PanelDialog::Sizing frame;
    // A fixed width wins over the share and the minimum, which then keep the frame's own defaults:
    // a fixedWidth of 320 becomes a maxWidth of 320.
    if (sizing.fixedWidth > 0) {
        frame.maxWidth = sizing.fixedWidth;
    } else {
        frame.maxWidth = 0;
        frame.widthShare = sizing.widthShare;
        frame.minWidth = sizing.minWidth;
    }
    frame.fillHeight = sizing.heightShare > 0;
    frame.heightShare = sizing.heightShare > 0 ? sizing.heightShare : 1.0;
    return frame;
}

void OverlayDialog::setPanelLook(const QColor &fill, int radius)
{
    // Starts from a copy of the current look, so that its other fields keep their values when fill
    // and radius change.
    Look drawn = look();
    drawn.fill = fill;
    drawn.radius = radius;
    setLook(drawn);
}

} // namespace pelorin::slot
