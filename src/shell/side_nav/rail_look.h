#pragma once

#include <QColor>
#include <QString>

class QWidget;

namespace pelorin::shell {

/// The look of the dark rails at the window's left: the app sidebar and the Corvale switcher.
class RailLook
{
public:
    /// The app sidebar's navy.
    static constexpr QRgb appSidebar = 0xFF0F1E42;
    /// The Corvale switcher's darker navy, left of the app sidebar.
    static constexpr QRgb corvaleStrip = 0xFF0A1633;
    /// The light blue of the keyboard focus on a rail.
    static constexpr QRgb focusBlue = 0xFF7FA2F0;
    /// The rails' icons: white, a little see-through.
    static QColor iconColor() { return QColor(255, 255, 255, 200); }

    /// Gives rail (named already) its dark background, round buttons of buttonRadius that
    /// lighten on hover, and a see-through scroll area and list (named listName).
    static void apply(QWidget *rail, QRgb background, int buttonRadius, const QString &listName);
};

} // namespace pelorin::shell
