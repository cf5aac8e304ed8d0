#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;
class QRectF;
class QWidget;

namespace pelorin::slot {

/// The booking module's fixed colours, pixel fonts and the painted surface of its cards and
/// raised buttons.
class SlotLook
{
public:
    static constexpr QRgb pageBackground = 0xFFFAFAFA;
    static constexpr QRgb actionBlue = 0xFF1976D2;
    static constexpr QRgb accent = 0xFF0032A3;
    static constexpr QRgb settingsBlue = 0xFF2196F3;
    static constexpr QRgb cancelRed = 0xFFF44336;
    static constexpr QRgb secondaryText = 0xFF757575;
    static constexpr QRgb hairline = 0xFFE0E0E0;

    /// The application's font family at a size in logical pixels.
    static QFont font(int pixelSize, QFont::Weight weight = QFont::Normal);
    /// The style sheet that draws the frame named name as a white card with a hairline edge,
    /// rounded by 12.
    static QString cardStyle(const QString &name);
    /// Gives widget a fixed text colour through its palette.
    static void setTextColor(QWidget *widget, const QColor &color);
    /// Paints a rounded surface of the given fill with a soft shadow whose depth follows the
    /// elevation (0: none).
    static void paintSurface(
        QPainter &painter, const QRectF &rect, qreal radius, qreal elevation, const QColor &fill);
};

} // namespace pelorin::slot
