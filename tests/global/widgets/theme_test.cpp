/*
 * Tests the look shared by the widgets: readable colour pairs, the application's font and palette,
 * asset paths and the icon font. Contrast is worked out here independently, so that the theme's
 * own figures are checked against a second calculation. The icon cases compare pixels, and they
 * skip themselves when the icon font is not installed. Some cases change process-wide state, such
 * as the application style, an environment variable or the pixmap cache, so they set up or clear
 * what they depend on.
 */
#include "global/widgets/theme.h"

#include "global/widgets/assets.h"
#include "global/widgets/block_color_picker.h"
#include "global/widgets/icon_font.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QTest>

#include <cmath>

using pelorin::global::Assets;
using pelorin::global::IconFont;
using pelorin::global::Theme;

namespace {

// Relative luminance, from 0 for black to 1 for white. Each channel is first turned from its sRGB
// value into linear light, then weighted, with green counting most and blue least.
double luminance(const QColor &c)
{
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Contrast ratio, the same whichever colour comes first. It runs from 1 for equal colours to 21
// for black on white: (1 + 0.05) / (0 + 0.05).
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class ThemeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textOnDataColoursStaysReadable()
    {
        // Every colour a label or status can be given, and the fallback grey of a bad one.
        QList<QColor> fills{QColor("#cccccc"), QColor("#999999")};
        // Taking the swatches from the picker itself brings a newly added colour under this test
        // without a change here.
        for (const auto &swatch : pelorin::global::BlockColorPicker::standardSwatches())
            fills.append(swatch.color);
        // The rule checked is that white is kept from a ratio of 3.0 upwards, and some other
        // readable ink is used below it. For #999999 white gives about 2.85, so the ink must not
        // be judged by how dark the fill looks.
        for (const QColor &fill : fills) {
            const QColor ink = Theme::inkOn(fill);
            QVERIFY2(contrast(fill, ink) >= 3.0, qPrintable(fill.name()));
            // White stays wherever it reads.
            if (contrast(fill, Qt::white) >= 3.0)
                QCOMPARE(ink, QColor(Qt::white));
            // The theme's own contrast must agree with the calculation above; QCOMPARE allows
            // doubles a tiny rounding difference.
            QCOMPARE(Theme::contrast(fill, ink), contrast(fill, ink));
        }
        // White on #cccccc has a ratio of about 1.6 and black about 13. On the blue in the next
        // check white reaches about 6.9, so it stays.
        QCOMPARE(Theme::inkOn(QColor("#cccccc")), QColor(Qt::black));
        QCOMPARE(Theme::inkOn(QColor::fromRgba(0xFF3F51B5)), QColor(Qt::white));
    }

    // One row for each background role and the text role drawn on it. A new pair of roles needs a
    // row here to be covered.
    void pairsAreReadable_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        const auto &c = Theme::colors();
        QTest::newRow("primary") << c.primary << c.onPrimary;
        QTest::newRow("primaryContainer") << c.primaryContainer << c.onPrimaryContainer;
        QTest::newRow("secondaryContainer") << c.secondaryContainer << c.onSecondaryContainer;
        QTest::newRow("surface") << c.surface << c.onSurface;
        QTest::newRow("surfaceVariant") << c.surfaceVariant << c.onSurfaceVariant;
        QTest::newRow("error") << c.error << c.onError;
        QTest::newRow("success") << c.success << c.onSuccess;
        QTest::newRow("inverseSurface") << c.inverseSurface << c.inverseOnSurface;
    }

    void pairsAreReadable()
    {
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        // Text on these roles must reach 4.5, stricter than the 3.0 accepted for labels on data
        // colours. The message names both colours, so a failing row can be read without a
        // debugger.
        QVERIFY2(contrast(background, text) >= 4.5,
                 qPrintable(background.name() + QLatin1Char('/') + text.name()));
    }

    void schemeKeepsSeedHue()
    {
        const QColor seed = QColor::fromRgba(Theme::seedColor);
        const auto &c = Theme::colors();
        QCOMPARE(c.brand, seed);
        // The primary colour may drift from the seed by less than 20 degrees of hue, while the
        // brand colour above must equal it exactly.
        QVERIFY(std::abs(c.primary.hsvHue() - seed.hsvHue()) < 20);
        // A higher tone number means a lighter colour.
        QVERIFY(Theme::tone(seed, 90).lightness() > Theme::tone(seed, 40).lightness());
    }

    void primaryIsTheBrandBlue()
    {
        // Screens drawn with the brand blue and screens on the primary role show one blue.
        QCOMPARE(Theme::colors().primary, QColor::fromRgba(Theme::seedColor));
    }

    void applySetsFontAndPalette()
    {
        // This restyles the one application object, so the slots that follow run with the theme's
        // font, palette and style sheet in place.
        Theme::apply(qobject_cast<QApplication *>(QCoreApplication::instance()));
        // The order matters: Qt tries the families from first to last, so the later names are
        // fallbacks.
        QCOMPARE(QApplication::font().families(),
                 (QStringList{QStringLiteral("Roboto"),
                              QStringLiteral("sans-serif"),
                              QStringLiteral("system-ui")}));
        QCOMPARE(QApplication::palette().color(QPalette::Highlight), Theme::colors().primary);
        QVERIFY(qApp->styleSheet().contains(QLatin1String("QPushButton")));
    }

    void assetsFollowEnvironment()
    {
        // The caller's value is kept so it can be put back at the end; later slots need the real
        // directory to find their assets.
        const QByteArray before = qgetenv("PELORIN_ASSETS_DIR");
        qputenv("PELORIN_ASSETS_DIR", "/opt/pelorin/assets/");
        // The directory ends in a slash here, and the result must still have a single one at the
        // join.
        QCOMPARE(Assets::path(QStringLiteral("fonts/a.ttf")),
                 QStringLiteral("/opt/pelorin/assets/fonts/a.ttf"));
        // A path that already starts with "assets/" loses that part, as the directory stands for
        // it; otherwise "assets" would appear twice.
        QCOMPARE(Assets::path(QStringLiteral("assets/image/logo_2.png")),
                 QStringLiteral("/opt/pelorin/assets/image/logo_2.png"));
        qunsetenv("PELORIN_ASSETS_DIR");
        // Without the variable the assets are looked for beside the executable.
        QCOMPARE(Assets::dir(), QCoreApplication::applicationDirPath() + QStringLiteral("/assets"));
        if (!before.isNull())
            qputenv("PELORIN_ASSETS_DIR", before);
    }

    void iconFontGivesGlyphsOrNothing()
    {
        // An unknown name gives a null icon and code point 0. This is checked before the skip
        // because it must hold without the font too.
        QVERIFY(IconFont::icon(QStringLiteral("no-such-icon-name")).isNull());
        QCOMPARE(IconFont::codepoint(QStringLiteral("no-such-icon-name")), char32_t(0));
        if (!IconFont::isAvailable())
            QSKIP("Material Design icon font not installed");
        QCOMPARE(IconFont::codepoint(QStringLiteral("email-outline")), char32_t(0xF1F0));
        // The name is accepted with the "mdi-" prefix as well as without it.
        QCOMPARE(IconFont::codepoint(QStringLiteral("mdi-eye-off")), char32_t(0xF209));
        const QPixmap pm = IconFont::pixmap(QStringLiteral("lock-outline"), Qt::black, 24);
        QCOMPARE(pm.size(), QSize(24, 24));
        // The glyph drew something.
        const QImage image = pm.toImage();
        // Counting touched pixels tells a drawn glyph from a blank pixmap of the right size, which
        // the size check alone would accept.
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        QVERIFY(inked > 20);
    }

    // Icons are drawn at the size and ratio asked for; disabled ones are fainter.
    void iconDrawsAtTheAskedSize()
    {
        if (!IconFont::isAvailable())
            QSKIP("Material Design icon font not installed");
        const QIcon icon = IconFont::icon(QStringLiteral("lock-outline"), Qt::black, 24);
        QVERIFY(!icon.isNull());
        // Sums the alpha rather than counting pixels, so a fainter icon covering the same shape
        // gives a smaller total.
        const auto ink = [](const QPixmap &pm) {
            const QImage image = pm.toImage();
            qint64 total = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    total += qAlpha(image.pixel(x, y));
            return total;
        };
        const QPixmap normal = icon.pixmap(QSize(24, 24), 1.0);
        QCOMPARE(normal.size(), QSize(24, 24));
        // At ratio 2.0 a 24 by 24 icon needs 48 by 48 real pixels, and the pixmap must carry the
        // ratio to be laid out at 24.
        const QPixmap sharp = icon.pixmap(QSize(24, 24), 2.0);
        QCOMPARE(sharp.size(), QSize(48, 48));
        QCOMPARE(sharp.devicePixelRatio(), 2.0);
        QCOMPARE(icon.pixmap(QSize(40, 40), 1.0).size(), QSize(40, 40));
        const qint64 faded = ink(icon.pixmap(QSize(24, 24), 1.0, QIcon::Disabled));
        QVERIFY(ink(normal) > 0);
        QVERIFY(faded > 0);
        // Disabled ink must be visible yet come to less than half of the normal ink.
        QVERIFY(faded < ink(normal) / 2);
        // Painting fills the rectangle's square at the painter's ratio.
        QImage canvas(32, 24, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents, so it is cleared before its alpha is read.
        canvas.fill(Qt::transparent);
        {
            // The block ends the painter before the canvas is read.
            QPainter painter(&canvas);
            icon.paint(&painter, QRect(0, 0, 32, 24));
        }
        QVERIFY(ink(QPixmap::fromImage(canvas)) > 0);
        // The square in a 32 by 24 rectangle is 24 wide and centred, leaving (32 - 24) / 2 = 4
        // empty columns on either side. Column 1 must therefore stay clear; ink there would mean a
        // stretched icon.
        QCOMPARE(qAlpha(canvas.pixel(1, 12)), 0);
    }

    // The pixmap holds the glyph where a line of it in the icon font would stand: centred, the
    // same ink.
    void glyphPixmapMatchesTheGlyphDrawnAsText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pixels");
        QTest::newRow("lock, 16") << QStringLiteral("lock-outline") << 16;
        QTest::newRow("email, 20") << QStringLiteral("email-outline") << 20;
        QTest::newRow("eye-off, 24") << QStringLiteral("eye-off") << 24;
        QTest::newRow("account-plus, 48") << QStringLiteral("account-plus") << 48;
    }

    void glyphPixmapMatchesTheGlyphDrawnAsText()
    {
        if (!IconFont::isAvailable())
            QSKIP("Material Design icon font not installed");
        QFETCH(QString, name);
        QFETCH(int, pixels);
        // Both images are brought to one format, so that the comparison is about pixels and not
        // about how they are stored.
        const QImage drawn = IconFont::glyphPixmap(IconFont::glyph(name), Qt::black, pixels)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage text(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        text.fill(Qt::transparent);
        {
            QPainter painter(&text);
            // The reference drawing goes through Qt's ordinary text path with smoothing on. The
            // match has to be exact, so a change to these hints, the font or the alignment changes
            // what glyphPixmap is held to.
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setFont(IconFont::font(pixels));
            painter.setPen(Qt::black);
            painter.drawText(QRectF(0, 0, pixels, pixels), Qt::AlignCenter, IconFont::glyph(name));
        }
        QCOMPARE(drawn, text);
    }

    // An icon drawn ahead on a worker is the one the interface thread would draw, and a paint
    // takes it from there.
    void iconDrawnAheadIsTheOneDrawnHere_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pixels");
        QTest::newRow("plus, 16") << QStringLiteral("plus") << 16;
        QTest::newRow("content-save, 20") << QStringLiteral("content-save") << 20;
        QTest::newRow("format-bold, 22") << QStringLiteral("format-bold") << 22;
    }

    void iconDrawnAheadIsTheOneDrawnHere()
    {
        if (!IconFont::isAvailable())
            QSKIP("Material Design icon font not installed");
        QFETCH(QString, name);
        QFETCH(int, pixels);
        const QColor ink(0x42, 0x42, 0x42);
        // The cache is emptied so that this drawing really happens here, and again afterwards so
        // that the second request cannot be answered with the first result.
        QPixmapCache::clear();
        const QImage here = IconFont::pixmap(name, ink, pixels).toImage();
        QPixmapCache::clear();
        // The second icon is never asked for here: it can only come from the worker.
        const QString other = QStringLiteral("magnify");
        // Waiting for the worker comes before any request; otherwise the interface thread might
        // draw the icon itself and the comparison would prove nothing.
        IconFont::drawAhead({{name, ink, pixels}, {other, ink, pixels}}).wait();
        const QImage ahead = IconFont::pixmap(name, ink, pixels).toImage();
        QCOMPARE(ahead.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 here.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        QPixmap taken;
        // A lookup in the cache draws nothing, so a hit shows the icon was put there. The key is
        // spelled out as glyph, colour in hex, size and a final 1, for example ff424242 and 16,
        // and must be kept in step with the one IconFont builds.
        QVERIFY(QPixmapCache::find(QStringLiteral("pelorin-icon:%1:%2:%3:1")
                                       .arg(IconFont::glyph(other))
                                       .arg(ink.rgba(), 0, 16)
                                       .arg(pixels),
                                   &taken));
        QCOMPARE(taken.size(), QSize(pixels, pixels));
    }
};

QTEST_MAIN(ThemeTest)
#include "theme_test.moc"
