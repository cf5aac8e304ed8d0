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
    // Each picture decodes, and the extra task runs, on a worker of its own beside the fonts,
    // so the wait is the longest of them rather than their sum.
    std::vector<std::shared_future<void>> parts;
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
                     IconFont::isAvailable();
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

QImage StartupWarmup::image(const QString &relative)
{
    wait();
    {
        QMutexLocker lock(&warmed().mutex);
        const auto found = warmed().images.constFind(relative);
        if (found != warmed().images.constEnd())
            return *found;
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
