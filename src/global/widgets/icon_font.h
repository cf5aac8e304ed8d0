#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QString>

#include <future>

namespace pelorin::global {

/// Icons drawn from the Material Design icon font, named as in its style sheet without the
/// "mdi-" prefix ("email-outline", "lock-outline", "eye-off", "close").
class IconFont
{
public:
    /// An icon of the glyph in the given colour (palette text colour when invalid) and pixel
    /// size; an empty icon when the font or the name is unknown.
    static QIcon icon(const QString &name, const QColor &color = {}, int size = 24);
    /// A pixmap of the glyph at the given size and device pixel ratio; null when unavailable.
    static QPixmap pixmap(const QString &name, const QColor &color, int size, qreal ratio = 1.0);
    /// A glyph (from glyph()) drawn in ink on a square of the given device pixels, marked with
    /// the ratio; kept in the shared pixmap cache. Null for an empty glyph or size.
    static QPixmap
    glyphPixmap(const QString &glyph, const QColor &ink, int devicePixels, qreal ratio = 1.0);
    /// An icon a screen is about to show: its name, colour and size in logical pixels, as the
    /// control paints it.
    struct Ahead
    {
        QString name;
        QColor color;
        int size = 24;
    };
    /// Draws these icons on a worker now, at the application's pixel ratio, for a screen that
    /// shows them soon: its first paint takes them drawn instead of drawing each itself (or draws
    /// one itself if the worker is not done by then). Ready once they are drawn. Interface thread
    /// only.
    static std::shared_future<void> drawAhead(const QList<Ahead> &icons);
    /// The glyph's codepoint, or 0 when the name is unknown.
    static char32_t codepoint(const QString &name);
    /// The glyph as a one-character text for labels that use font(); empty when unknown.
    static QString glyph(const QString &name);
    /// The icon font at a pixel size.
    static QFont font(int pixelSize);
    /// True when the icon font and its names were found.
    static bool isAvailable();
};

} // namespace pelorin::global
