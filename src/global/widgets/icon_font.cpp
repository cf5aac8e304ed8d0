#include "icon_font.h"

#include "assets.h"
#include "icon_font_engine.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>
#include <QRawFont>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <future>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

namespace pelorin::global {

namespace {

const QString debianDir = QStringLiteral("/usr/share/fonts-materialdesignicons-webfont");

QString firstExisting(const QStringList &candidates)
{
    for (const QString &path : candidates) {
        if (QFile::exists(path))
            return path;
    }
    return {};
}

struct IconData
{
    // Mapped rather than read: the file is 1.3 MB, of which drawing touches a few pages.
    std::shared_ptr<QFile> fontFile;
    QByteArray fontData;
    QHash<QString, char32_t> codepoints;
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// The rules ".mdi-NAME:before { content: "\HEX"" of the style sheet, read in one pass over its
// bytes: it is read at start-up, where a regular expression over the whole text cost
// milliseconds.
QHash<QString, char32_t> codepointsOf(const QByteArray &css)
{
    QHash<QString, char32_t> codepoints;
    codepoints.reserve(css.count(":before") + 1);
    const char *const end = css.constData() + css.size();
    const auto skipSpaces = [end](const char *p) {
        while (p < end && isSpace(*p))
            ++p;
        return p;
    };
    const auto take = [end](const char *p, QByteArrayView word) {
        return QByteArrayView(p, std::min<qsizetype>(end - p, word.size())) == word
                   ? p + word.size()
                   : nullptr;
    };
    for (qsizetype at = css.indexOf(".mdi-"); at >= 0; at = css.indexOf(".mdi-", at + 1)) {
        const char *p = css.constData() + at + 5;
        const char *name = p;
        while (p < end && isNameChar(*p))
            ++p;
        const qsizetype nameSize = p - name;
        if (nameSize == 0 || !(p = take(p, ":before")) || !(p = take(skipSpaces(p), "{"))
            || !(p = take(skipSpaces(p), "content:")) || !(p = take(skipSpaces(p), "\"\\")))
            continue;
        uint code = 0;
        const auto [afterDigits, error] = std::from_chars(p, std::min(end, p + 8), code, 16);
        p = afterDigits;
        if (error != std::errc() || p >= end || *p != '"' || code == 0)
            continue;
        codepoints.insert(QString::fromLatin1(name, nameSize), char32_t(code));
    }
    return codepoints;
}

// Loaded at first use (any thread): the font file mapped and a single pass over the CSS (about
// 1 700 rules).
const IconData &iconData()
{
    static const IconData data = [] {
        IconData d;
        const QString fontPath = firstExisting(
            {Assets::path(QStringLiteral("fonts/icons/materialdesignicons-webfont.ttf")),
             debianDir + QStringLiteral("/fonts/materialdesignicons-webfont.ttf")});
        const QString cssPath =
            firstExisting({Assets::path(QStringLiteral("fonts/icons/materialdesignicons.css")),
                           debianDir + QStringLiteral("/css/materialdesignicons.css")});
        if (fontPath.isEmpty() || cssPath.isEmpty())
            return d;
        auto fontFile = std::make_shared<QFile>(fontPath);
        if (!fontFile->open(QIODevice::ReadOnly))
            return d;
        const uchar *mapped = fontFile->map(0, fontFile->size());
        QByteArray fontData =
            mapped
                ? QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), fontFile->size())
                : fontFile->readAll();
        QFile css(cssPath);
        if (!css.open(QIODevice::ReadOnly))
            return d;
        d.codepoints = codepointsOf(css.readAll());
        d.fontFile = std::move(fontFile);
        d.fontData = std::move(fontData);
        return d;
    }();
    return data;
}

// The family, registered with the font database when first asked for: only text drawn with
// font() needs it.
const QString &registeredFamily()
{
    static const QString family = [] {
        if (iconData().fontData.isEmpty())
            return QString();
        const int id = QFontDatabase::addApplicationFontFromData(iconData().fontData);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString() : families.first();
    }();
    return family;
}

// The glyphs are drawn from the very file whose style sheet gave the codepoints: asking the
// font database by family could pick another copy installed on the system (the compressed web
// font, slow to open, or another version with other codepoints). The font is parsed once; each
// size shares its face. Kept for the application's life, on the interface thread, which is the
// only one that makes pixmaps.
QRawFont rawFont(int pixelSize)
{
    static QRawFont *base = nullptr;
    if (!base) {
        base = new QRawFont(iconData().fontData, pixelSize, QFont::PreferNoHinting);
        qAddPostRoutine([] {
            delete base;
            base = nullptr;
        });
    }
    QRawFont sized = *base;
    sized.setPixelSize(pixelSize);
    return sized;
}

QString cacheKeyOf(const QString &glyph, const QColor &ink, int devicePixels, qreal ratio)
{
    return QStringLiteral("pelorin-icon:%1:%2:%3:%4")
        .arg(glyph)
        .arg(ink.rgba(), 0, 16)
        .arg(devicePixels)
        .arg(ratio);
}

// Draws the glyph centred on the device as a line of text would place it: the advance across,
// ascent and descent down.
void drawGlyph(QPaintDevice *device, const QRawFont &raw, const QString &glyph, const QColor &ink)
{
    const int devicePixels = device->width();
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(raw.glyphIndexesForString(glyph));
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(run.glyphIndexes());
    qreal width = 0;
    for (const QPointF &advance : advances)
        width += advance.x();
    QList<QPointF> positions;
    qreal x = (devicePixels - width) / 2;
    const qreal baseline = (devicePixels - (raw.ascent() + raw.descent())) / 2 + raw.ascent();
    for (const QPointF &advance : advances) {
        positions.append(QPointF(x, baseline));
        x += advance.x();
    }
    run.setPositions(positions);
    QPainter painter(device);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(ink);
    painter.drawGlyphRun(QPointF(), run);
}

// Icons a worker draws for a screen about to show them, by cache key.
struct AheadBatch
{
    qreal ratio = 1.0;
    QStringList keys;
    // Filled by the worker; read once drawn is ready.
    std::shared_ptr<QList<std::pair<QString, QImage>>> images;
    std::shared_future<void> drawn;
};

// Batches drawn ahead and not taken yet; interface thread only.
std::vector<AheadBatch> &aheadBatches()
{
    static std::vector<AheadBatch> batches;
    return batches;
}

// Moves the batch that holds the key into the pixmap cache once it is drawn; false when no batch
// holds it or its worker is not done (a busy machine may not have run it yet: drawing here
// then costs less than waiting), unless asked to wait.
bool takeDrawnAhead(const QString &cacheKey, bool wait = false)
{
    std::vector<AheadBatch> &batches = aheadBatches();
    const auto holder = std::find_if(batches.begin(), batches.end(), [&](const AheadBatch &batch) {
        return batch.keys.contains(cacheKey);
    });
    if (holder == batches.end()
        || (!wait && holder->drawn.wait_for(std::chrono::seconds(0)) != std::future_status::ready))
        return false;
    const AheadBatch batch = *holder;
    batches.erase(holder);
    batch.drawn.get();
    for (const auto &[key, image] : std::as_const(*batch.images)) {
        QPixmap pixmap = QPixmap::fromImage(image);
        pixmap.setDevicePixelRatio(batch.ratio);
        QPixmapCache::insert(key, pixmap);
    }
    return true;
}

} // namespace

std::shared_future<void> IconFont::drawAhead(const QList<Ahead> &icons)
{
    std::promise<void> nothingToDraw;
    nothingToDraw.set_value();
    if (iconData().fontData.isEmpty())
        return nothingToDraw.get_future().share();
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    struct Job
    {
        QString key;
        QString glyph;
        QColor ink;
        int devicePixels;
    };
    QList<Job> jobs;
    AheadBatch batch;
    batch.ratio = ratio;
    for (const Ahead &icon : icons) {
        const QString text = glyph(icon.name);
        const int devicePixels = qRound(icon.size * ratio);
        if (text.isEmpty() || devicePixels <= 0)
            continue;
        const QColor ink =
            icon.color.isValid() ? icon.color : QGuiApplication::palette().color(QPalette::Text);
        const QString key = cacheKeyOf(text, ink, devicePixels, ratio);
        QPixmap cached;
        if (batch.keys.contains(key) || QPixmapCache::find(key, &cached))
            continue;
        batch.keys.append(key);
        jobs.append({key, text, ink, devicePixels});
    }
    if (jobs.isEmpty())
        return nothingToDraw.get_future().share();
    // Only images and plain values cross to the worker; its raw fonts are made and let go there.
    batch.images = std::make_shared<QList<std::pair<QString, QImage>>>();
    batch.drawn =
        std::async(std::launch::async, [jobs = std::move(jobs), drawn = batch.images] {
            const QRawFont base(
                iconData().fontData, jobs.constFirst().devicePixels, QFont::PreferNoHinting);
            for (const Job &job : jobs) {
                QImage image(
                    job.devicePixels, job.devicePixels, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                QRawFont sized = base;
                sized.setPixelSize(job.devicePixels);
                drawGlyph(&image, sized, job.glyph, job.ink);
                drawn->append({job.key, std::move(image)});
            }
        }).share();
    std::vector<AheadBatch> &batches = aheadBatches();
    // Icons drawn for a screen that never showed them are not kept waiting without end.
    if (batches.size() >= 8)
        takeDrawnAhead(batches.front().keys.constFirst(), true);
    std::shared_future<void> done = batch.drawn;
    batches.push_back(std::move(batch));
    return done;
}

bool IconFont::isAvailable()
{
    return !iconData().codepoints.isEmpty();
}

char32_t IconFont::codepoint(const QString &name)
{
    QString key = name;
    if (key.startsWith(QLatin1String("mdi-")))
        key = key.mid(4);
    return iconData().codepoints.value(key, 0);
}

QString IconFont::glyph(const QString &name)
{
    const char32_t code = codepoint(name);
    if (code == 0)
        return {};
    return QString::fromUcs4(&code, 1);
}

QFont IconFont::font(int pixelSize)
{
    QFont f(registeredFamily());
    f.setPixelSize(std::max(1, pixelSize));
    f.setStyleStrategy(QFont::NoFontMerging);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QPixmap IconFont::pixmap(const QString &name, const QColor &color, int size, qreal ratio)
{
    if (size <= 0)
        return {};
    return glyphPixmap(glyph(name),
                       color.isValid() ? color : QGuiApplication::palette().color(QPalette::Text),
                       qRound(size * ratio),
                       ratio);
}

QPixmap
IconFont::glyphPixmap(const QString &glyph, const QColor &ink, int devicePixels, qreal ratio)
{
    if (glyph.isEmpty() || devicePixels <= 0)
        return {};
    // Painted rows ask again at every repaint; the cache keeps that to a lookup.
    const QString cacheKey = cacheKeyOf(glyph, ink, devicePixels, ratio);
    QPixmap result;
    if (QPixmapCache::find(cacheKey, &result)
        || (takeDrawnAhead(cacheKey) && QPixmapCache::find(cacheKey, &result)))
        return result;
    result = QPixmap(devicePixels, devicePixels);
    result.fill(Qt::transparent);
    if (iconData().fontData.isEmpty())
        return result;
    drawGlyph(&result, rawFont(devicePixels), glyph, ink);
    result.setDevicePixelRatio(ratio);
    QPixmapCache::insert(cacheKey, result);
    return result;
}

QIcon IconFont::icon(const QString &name, const QColor &color, int size)
{
    const QString text = glyph(name);
    if (text.isEmpty())
        return {};
    return QIcon(new IconFontEngine(text, color, size));
}

} // namespace pelorin::global
