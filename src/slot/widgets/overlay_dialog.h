#pragma once

#include "global/widgets/panel_dialog.h"

#include <QColor>
#include <QMargins>

namespace pelorin::slot {

/// A dialog of the booking module in the kit's dialog frame. Its content draws the header the
/// module's dialogs are drawn with, so the frame draws none; the panel's fill and corners are
/// the dialog's own.
class OverlayDialog : public global::PanelDialog
{
    Q_OBJECT

public:
    /// How the panel takes its place in the window.
    struct Sizing
    {
        qreal widthShare = 0.4; // of the window's width
        int minWidth = 480;     // never narrower, unless the window itself is
        int fixedWidth = 0;     // when set, the width regardless of the window
        qreal heightShare = 0;  // of the window's height; 0: the content's height
    };

    /// Builds the dialog over origin's window; body is laid in the panel with the given inner
    /// spacing and scrolls vertically when scrolls is set.
    OverlayDialog(QWidget *origin,
                  const QString &accessibleName,
                  Sizing sizing,
                  QWidget *body,
                  QMargins padding,
                  bool scrolls);

    /// The kit's sizing for a booking sizing.
    static PanelDialog::Sizing frameSizing(const Sizing &sizing);
    /// The panel's place for a window of the given size and a content of contentHeight.
    static QRect panelGeometry(const QSize &window, const Sizing &sizing, int contentHeight)
    {
        return PanelDialog::panelGeometry(window, frameSizing(sizing), contentHeight);
    }

    /// The dialog holding widget, or null.
    static OverlayDialog *of(QWidget *widget) { return enclosing<OverlayDialog>(widget); }

    /// The panel's fill (white by default) and corner radius (16).
    void setPanelLook(const QColor &fill, int radius);
    /// The widget given as body.
    QWidget *body() const { return content(); }
};

} // namespace pelorin::slot
