#pragma once

#include "global/widgets/overlay_frame.h"

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::global {
class AppFrame;
}

namespace pelorin::shell {

class SettingsScreens;

/// The modal frame around the settings content, laid over the window: dims it, closes on a tap
/// outside, Escape or the close button, and goes away with the page it was opened from.
class SettingsDialog : public global::OverlayFrame
{
    Q_OBJECT

public:
    /// Side insets of 80 from a window width of 600, none below; 40 above and below.
    static QRect panelGeometry(const QSize &window);

    SettingsDialog(QWidget *origin, platform::ProviderContainer &container);

    SettingsScreens *screens() const { return m_screens; }
    /// The frame inside the panel that holds its messages and sheets.
    global::AppFrame *frame() const { return m_frame; }

protected:
    QRect panelPlace() const override { return panelGeometry(size()); }

private:
    global::AppFrame *m_frame = nullptr;
    SettingsScreens *m_screens = nullptr;
};

/// Opens the settings dialog over the window of parent (the app sidebar's avatar calls this).
SettingsDialog *showSettingsDialog(QWidget *parent, platform::ProviderContainer &container);

} // namespace pelorin::shell
