/*
 * Draws one font glyph as an icon on demand, at whatever size and mode the caller asks for. Paint
 * and pixmap requests reduce their area to its shorter side and meet in render, which chooses by
 * mode: normal and disabled glyphs come straight from IconFont, while other modes pass a normal
 * glyph through the application style and keep the result in QPixmapCache. The engine itself holds
 * just the glyph, its colour and a nominal size.
 */
#include "icon_font_engine.h"

#include "icon_font.h"

#include <QApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>

namespace pelorin::global {

// An invalid colour is replaced by the palette's text colour here, once; a later palette change
// does not reach an existing engine, and clone passes on the colour already chosen.
IconFontEngine::IconFontEngine(const QString &glyph, const QColor &color, int size)
    : m_glyph(glyph)
    , m_color(color.isValid() ? color : QGuiApplication::palette().color(QPalette::Text))
    , m_size(size)
{}

QPixmap IconFontEngine::render(int side, QIcon::Mode mode, qreal ratio)
{
    if (side <= 0)
        return {};
    if (mode == QIcon::Normal)
        return IconFont::glyphPixmap(m_glyph, m_color, side, ratio);
    if (mode == QIcon::Disabled) {
        // Disabled controls show the glyph faded rather than Qt's grey emboss of it.
        QColor faded = m_color;
        // Scales the alpha the colour already has: an opaque 1.0 becomes 0.38, a half-transparent
        // 0.5 becomes 0.19.
        faded.setAlphaF(faded.alphaF() * 0.38f);
        return IconFont::glyphPixmap(m_glyph, faded, side, ratio);
    }
    // Active and selected looks come from the style, as for any other icon.
    const QString cacheKey = QStringLiteral("pelorin-icon-mode:%1:%2:%3:%4:%5")
                                 .arg(m_glyph)
                                 .arg(m_color.rgba(), 0, 16)
                                 .arg(side)
                                 .arg(int(mode))
                                 .arg(ratio);
    QPixmap result;
    if (QPixmapCache::find(cacheKey, &result))
        return result;
    QStyleOption option;
    option.palette = QGuiApplication::palette();
    result = QApplication::style()->generatedIconPixmap(
        mode, IconFont::glyphPixmap(m_glyph, m_color, side, ratio), &option);
    result.setDevicePixelRatio(ratio);
    QPixmapCache::insert(cacheKey, result);
    return result;
}

QPixmap IconFontEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State)
{
    return render(std::min(size.width(), size.height()), mode);
}

// The size comes in device pixels already; the scale only marks the result.
QPixmap IconFontEngine::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale)
{
    return render(std::min(size.width(), size.height()), mode, scale);
}

void IconFontEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State)
{
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const int side = std::min(rect.width(), rect.height());
    // Rendered in device pixels to stay sharp: a side of 24 at ratio 1.5 gives a 36-pixel pixmap,
    // which fills the 24-pixel square below.
    const QPixmap drawn = render(qRound(side * ratio), mode, ratio);
    if (drawn.isNull())
        return;
    // Centres the square: a 40 by 24 rectangle gives side 24, moved right by 8.
    const QRect square(
        rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2, side, side);
    painter->drawPixmap(square, drawn);
}

QSize IconFontEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    const int side = std::min(size.width(), size.height());
    return {side, side};
}

QList<QSize> IconFontEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    return {QSize(m_size, m_size), QSize(2 * m_size, 2 * m_size)};
}

QIconEngine *IconFontEngine::clone() const
{
    return new IconFontEngine(m_glyph, m_color, m_size);
}

QString IconFontEngine::key() const
{
    return QStringLiteral("pelorin-icon-font");
}

bool IconFontEngine::isNull()
{
    return m_glyph.isEmpty();
}

} // namespace pelorin::global
