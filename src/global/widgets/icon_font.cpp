#include "icon_font.h"

#include "assets.h"
#include "icon_font_engine.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>
#include <QRegularExpression>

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
    QString family;
    QHash<QString, char32_t> codepoints;
};

// Loaded at first use: the font registration and a single pass over the CSS (about 1 700 rules).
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
        const int id = QFontDatabase::addApplicationFont(fontPath);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (id < 0 || families.isEmpty())
            return d;
        QFile css(cssPath);
        if (!css.open(QIODevice::ReadOnly))
            return d;
        const QString text = QString::fromUtf8(css.readAll());
        static const QRegularExpression rule(
            QStringLiteral(R"(\.mdi-([a-z0-9-]+):before\s*\{\s*content:\s*"\\([0-9A-Fa-f]+)\")"));
        auto it = rule.globalMatch(text);
        while (it.hasNext()) {
            const auto match = it.next();
            bool ok = false;
            const uint code = match.captured(2).toUInt(&ok, 16);
            if (ok && code > 0)
                d.codepoints.insert(match.captured(1), char32_t(code));
        }
        d.family = families.first();
        return d;
    }();
    return data;
}

} // namespace

bool IconFont::isAvailable()
{
    return !iconData().family.isEmpty();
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
    QFont f(iconData().family);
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
    const QString cacheKey = QStringLiteral("pelorin-icon:%1:%2:%3:%4")
                                 .arg(glyph)
                                 .arg(ink.rgba(), 0, 16)
                                 .arg(devicePixels)
                                 .arg(ratio);
    QPixmap result;
    if (QPixmapCache::find(cacheKey, &result))
        return result;
    result = QPixmap(devicePixels, devicePixels);
    result.fill(Qt::transparent);
    {
        QPainter painter(&result);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(font(devicePixels));
        painter.setPen(ink);
        painter.drawText(QRectF(0, 0, devicePixels, devicePixels), Qt::AlignCenter, glyph);
    }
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
