#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <functional>

namespace pelorin::global {

/// Start-up work that needs no widget, done on worker threads while the main thread builds
/// the window and waits for the store key: the bundled fonts registered, the icon font's table
/// read, the first screens' pictures decoded and what the caller draws ahead.
class StartupWarmup
{
public:
    /// Starts the work once the application object exists; images are paths inside the assets.
    /// more, when given, runs on a worker of its own too (drawing ahead what the first screens
    /// share); it must not touch widgets.
    static void start(const QStringList &images, std::function<void()> more = {});
    /// Whether start() was called.
    static bool started();
    /// Returns when the work is done (at once when it never started). Call before the first
    /// text is laid out, as the fonts may not be registered until then.
    static void wait();
    /// Decodes the picture of an assets path on a worker of its own, for image() or picture()
    /// soon: for a picture only some starts show, once start-up knows which.
    static void decodeAhead(const QString &relative);
    /// The decoded image of an assets path: the warmed one the first time it is asked for (it is
    /// let go then), else read now.
    static QImage image(const QString &relative);
    /// That image smooth-scaled to width (logical pixels) at ratio, kept in the shared pixmap
    /// cache: asking again for the same costs a lookup. Null when the file cannot be read.
    /// Interface thread only.
    static QPixmap picture(const QString &relative, int width, qreal ratio);
};

} // namespace pelorin::global
