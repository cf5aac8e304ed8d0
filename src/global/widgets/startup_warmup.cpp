#include "startup_warmup.h"

#include "assets.h"
#include "icon_font.h"
#include "theme.h"

#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <QPixmapCache>

#include <future>
#include <vector>

namespace pelorin::global {

namespace {

struct Warmed
{
    QMutex mutex;
    std::shared_future<void> work;
    QHash<QString, QImage> images;
    // Pictures asked for once start-up knows which screen comes first.
    QHash<QString, std::shared_future<void>> later;
};

Warmed &warmed()
{
    static Warmed instance;
    return instance;
}

QImage decode(const QString &relative)
{
    // The pictures are PNG: naming the format spares loading every image plugin to ask it.
    QImageReader reader(Assets::path(relative), "png");
    reader.setAutoDetectImageFormat(false);
    // Converted here to the format a pixmap is made from, so that step costs nothing later.
    return reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

void StartupWarmup::start(const QStringList &images, std::function<void()> more)
{
    Warmed &state = warmed();
    QMutexLocker lock(&state.mutex);
    if (state.work.valid())
        return;
    // Each picture decodes, the icon font's table is read and the extra task runs, each on a
    // worker of its own beside the fonts, so the wait is the longest of them rather than their
    // sum.
    std::vector<std::shared_future<void>> parts;
    parts.push_back(std::async(std::launch::async, [] { IconFont::isAvailable(); }).share());
    for (const QString &relative : images) {
        parts.push_back(std::async(std::launch::async, [relative] {
                            QImage image = decode(relative);
                            QMutexLocker imagesLock(&warmed().mutex);
                            warmed().images.insert(relative, std::move(image));
                        }).share());
    }
    if (more)
        parts.push_back(std::async(std::launch::async, std::move(more)).share());
    state.work = std::async(std::launch::async, [parts = std::move(parts)] {
                     Theme::loadBundledFonts();
                     for (const std::shared_future<void> &part : parts)
                         part.wait();
                 }).share();
}

bool StartupWarmup::started()
{
    QMutexLocker lock(&warmed().mutex);
    return warmed().work.valid();
}

void StartupWarmup::wait()
{
    Warmed &state = warmed();
    std::shared_future<void> work;
    {
        QMutexLocker lock(&state.mutex);
        if (!state.work.valid())
            return;
        work = state.work;
    }
    work.wait();
}

void StartupWarmup::decodeAhead(const QString &relative)
{
    Warmed &state = warmed();
    QMutexLocker lock(&state.mutex);
    if (state.images.contains(relative) || state.later.contains(relative))
        return;
    state.later.insert(relative, std::async(std::launch::async, [relative] {
                                     QImage image = decode(relative);
                                     QMutexLocker imagesLock(&warmed().mutex);
                                     warmed().images.insert(relative, std::move(image));
                                 }).share());
}

QImage StartupWarmup::image(const QString &relative)
{
    wait();
    Warmed &state = warmed();
    std::shared_future<void> later;
    {
        QMutexLocker lock(&state.mutex);
        later = state.later.take(relative);
    }
    if (later.valid())
        later.wait();
    {
        QMutexLocker lock(&state.mutex);
        // Taken out: the caller keeps what it makes of it, and a full-size copy kept here would
        // only hold memory (most of a megabyte for a logo).
        QImage found = state.images.take(relative);
        if (!found.isNull())
            return found;
    }
    return decode(relative);
}

QPixmap StartupWarmup::picture(const QString &relative, int width, qreal ratio)
{
    const int deviceWidth = qRound(width * ratio);
    const QString key =
        QStringLiteral("pelorin-picture:%1:%2:%3").arg(relative).arg(deviceWidth).arg(ratio);
    QPixmap result;
    if (QPixmapCache::find(key, &result))
        return result;
    const QImage source = image(relative);
    if (source.isNull())
        return {};
    result = QPixmap::fromImage(source.scaledToWidth(deviceWidth, Qt::SmoothTransformation));
    result.setDevicePixelRatio(ratio);
    QPixmapCache::insert(key, result);
    return result;
}

} // namespace pelorin::global
