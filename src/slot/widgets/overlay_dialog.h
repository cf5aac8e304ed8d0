#pragma once

#include "global/widgets/overlay_frame.h"

#include <QColor>
#include <QMargins>

class QScrollArea;

namespace pelorin::slot {

/// A modal dialog of the booking module drawn over the whole window: it dims the window, keeps
/// keyboard focus inside its panel and closes on Escape, on a click outside the panel and when
/// the page it was opened from goes away. It deletes itself once closed.
class OverlayDialog : public global::OverlayFrame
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

    /// The panel's place for a window of the given size and a content of contentHeight.
    static QRect panelGeometry(const QSize &window, const Sizing &sizing, int contentHeight);

    /// The dialog holding widget, or null.
    static OverlayDialog *of(QWidget *widget) { return enclosing<OverlayDialog>(widget); }

    /// Shows the dialog above everything in the window and focuses its first control.
    void open();

    /// The panel's fill (white by default) and corner radius (16).
    void setPanelLook(const QColor &fill, int radius);
    /// The widget given as body.
    QWidget *body() const { return m_body; }
    /// The panel's place inside the dialog.
    QRect panelRect() const;

protected:
    QRect panelPlace() const override;
    void paintEvent(QPaintEvent *event) override;

private:
    int contentHeight(int panelWidth) const;

    Sizing m_sizing;
    QWidget *m_body = nullptr;
    QScrollArea *m_scroll = nullptr;
    QMargins m_padding;
    QColor m_fill = Qt::white;
    int m_radius = 16;
};

} // namespace pelorin::slot
