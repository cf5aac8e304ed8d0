/*
 * Derives the program's colours from one seed and turns them into everything Qt needs for its
 * look: a palette, fonts and an application style sheet. A seed is split into lightness, chroma
 * and hue, and each role is rebuilt at a chosen tone, with chroma reduced where sRGB cannot show
 * it. The scheme is built once, and both palette() and styleSheet() read it, so the two agree.
 * apply() installs it all on the application; the setters for single widgets then only set
 * properties that the sheet's selectors match, and polish the widget again.
 */
#include "theme.h"

#include "accessible_item_views.h"
#include "accessible_tab_bar.h"
#include "assets.h"
#include "control_input.h"
#include "drop_down_look.h"
#include "focus_landing.h"
#include "focus_ring.h"
#include "keyboard_reveal.h"
#include "kit_style.h"
#include "startup_warmup.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cmath>

namespace pelorin::global {

namespace {

// CIE L*a*b* (D65) round trips: tones are L*, so equal tones look equally light across hues.
constexpr double refX = 0.95047;
constexpr double refY = 1.0;
constexpr double refZ = 1.08883;
constexpr double pi = 3.14159265358979323846;

// Undoes the sRGB transfer curve for one channel from 0 to 1, as the matrix in toLch() only holds
// for linear light: 0.5 becomes about 0.214.
double toLinear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The inverse of toLinear(). Its limit is the other one seen from this side: 0.04045 / 12.92 is
// 0.0031308.
double fromLinear(double c)
{
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

// A cube root, with a straight line near black where the root would be infinitely steep. The two
// meet at t = 216/24389, where both give 24/116.
double labF(double t)
{
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
}

// Tests the cube, so it switches branch at the same point as labF(). A negative t takes the
// straight line and stays negative, which lets fromLch() notice colours that do not exist in sRGB.
double labFInverse(double t)
{
    const double cube = t * t * t;
    return cube > 216.0 / 24389.0 ? cube : (116.0 * t - 16.0) / (24389.0 / 27.0);
}

// Lab in polar form: l from 0 (black) to 100 (white), c the distance from grey, h the hue angle in
// degrees. The angle is not kept to one turn, since fromLch() only takes its cosine and sine.
struct Lch
{
    double l = 0;
    double c = 0;
    double h = 0;
};

// Goes from sRGB through linear light and XYZ to Lab, then to polar form; alpha is dropped. A grey
// has almost no chroma, so its hue comes from rounding and carries no meaning.
Lch toLch(const QColor &color)
{
    const double r = toLinear(color.redF());
    const double g = toLinear(color.greenF());
    const double b = toLinear(color.blueF());
    const double x = 0.4124 * r + 0.3576 * g + 0.1805 * b;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = 0.0193 * r + 0.1192 * g + 0.9505 * b;
    // Dividing by the reference white puts white at 1 on each axis, which gives l = 100 and a
    // chroma near 0.
    const double fx = labF(x / refX);
    const double fy = labF(y / refY);
    const double fz = labF(z / refZ);
    const double l = 116.0 * fy - 16.0;
    const double a = 500.0 * (fx - fy);
    const double bb = 200.0 * (fy - fz);
    return {l, std::hypot(a, bb), std::atan2(bb, a) * 180.0 / pi};
}

// Returns false when the colour lies outside sRGB.
bool fromLch(const Lch &lch, QColor *out)
{
    const double hr = lch.h * pi / 180.0;
    const double a = lch.c * std::cos(hr);
    const double b = lch.c * std::sin(hr);
    // Solves l = 116 fy - 16 for fy. Tone 40 gives 56/116, whose cube is a luminance of about 0.11
    // whatever the hue.
    const double fy = (lch.l + 16.0) / 116.0;
    const double x = refX * labFInverse(fy + a / 500.0);
    const double y = refY * labFInverse(fy);
    const double z = refZ * labFInverse(fy - b / 200.0);
    const std::array<double, 3> linear = {3.2406 * x - 1.5372 * y - 0.4986 * z,
                                          -0.9689 * x + 1.8758 * y + 0.0415 * z,
                                          0.0557 * x - 0.2040 * y + 1.0570 * z};
    std::array<double, 3> rgb{};
    bool inGamut = true;
    for (std::size_t i = 0; i < 3; ++i) {
        const double v = fromLinear(std::max(0.0, linear[i]));
        // The small tolerances absorb the rounding in the matrix: white comes back with green at
        // about 1.00003 and would otherwise count as outside sRGB. The sign is tested on the
        // linear value because v has already been raised to 0.
        if (linear[i] < -0.0001 || v > 1.0001)
            inGamut = false;
        // Clamped even when the colour does not fit, so out holds a usable colour after a false
        // return as well; the grey fallback in fromHueChromaTone() relies on that.
        rgb[i] = std::clamp(v, 0.0, 1.0);
    }
    *out = QColor::fromRgbF(float(rgb[0]), float(rgb[1]), float(rgb[2]));
    return inGamut;
}

// Keeps the tone and hue and gives up chroma until the colour fits in sRGB.
QColor fromHueChromaTone(double hue, double chroma, double toneValue)
{
    QColor color;
    if (fromLch({toneValue, chroma, hue}, &color))
        return color;
    // Bisects between a chroma that fits and one that does not. After 24 halvings, a starting
    // chroma of 48 is settled to within about 0.000003.
    double low = 0;
    double high = chroma;
    for (int i = 0; i < 24; ++i) {
        const double mid = (low + high) / 2;
        // A separate variable, so that a failed try does not overwrite the last colour that
        // fitted.
        QColor candidate;
        if (fromLch({toneValue, mid, hue}, &candidate)) {
            low = mid;
            color = candidate;
        } else {
            high = mid;
        }
    }
    // No chroma tried has fitted, and color still holds the clamped result of the first attempt,
    // whose tone and hue may be off. The grey of the same tone replaces it, whether or not it
    // passes the gamut test.
    if (low == 0)
        fromLch({toneValue, 0, hue}, &color);
    return color;
}

// Writes a colour as style sheet text. Qt takes alpha here as a whole number up to 255, so white
// at half opacity becomes rgba(255, 255, 255, 128).
QString css(const QColor &c)
{
    if (c.alpha() == 255)
        return c.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alpha());
}

// Mixes channel by channel on the encoded values: opacity 0 gives base, 1 gives over. The result
// is opaque whatever the alpha of the inputs, so the colour stays the same on any background.
QColor blend(const QColor &base, const QColor &over, qreal opacity)
{
    return QColor::fromRgbF(float(base.redF() + (over.redF() - base.redF()) * opacity),
                            float(base.greenF() + (over.greenF() - base.greenF()) * opacity),
                            float(base.blueF() + (over.blueF() - base.blueF()) * opacity));
}

} // namespace

// A negative chroma keeps the seed's own, and 0 asks for a grey. The chroma returned may be lower
// than asked, as fromHueChromaTone() gives it up before tone.
QColor Theme::tone(const QColor &seed, double toneValue, double chroma)
{
    const Lch lch = toLch(seed);
    return fromHueChromaTone(lch.h, chroma < 0 ? lch.c : chroma, toneValue);
}

// Each role is a family (hue and chroma) at a tone, and the tones carry the legibility: tone 40
// under tone 100 has a contrast of about 6.5, and tone 90 under tone 10 about 13. Because tone
// fixes luminance, this holds for any seed, so changing a tone means checking its partner.
Theme::Colors Theme::colorsFromSeed(const QColor &seed)
{
    const Lch s = toLch(seed);
    // A floor, not a fixed value: a muted seed still gives a clearly coloured primary, while a
    // stronger one keeps its own chroma.
    const double primaryChroma = std::max(s.c, 48.0);
    const auto primary = [&](double t) {
        return fromHueChromaTone(s.h, primaryChroma, t);
    };
    const auto secondary = [&](double t) {
        return fromHueChromaTone(s.h, 16, t);
    };
    // The sum may pass a full turn, which does no harm to the cosine and sine in fromLch().
    const auto tertiary = [&](double t) {
        return fromHueChromaTone(s.h + 60, 24, t);
    };
    // A trace of the seed's hue, so that surfaces and the text on them lean towards the brand
    // rather than being pure grey.
    const auto neutral = [&](double t) {
        return fromHueChromaTone(s.h, 3, t);
    };
    const auto neutralVariant = [&](double t) {
        return fromHueChromaTone(s.h, 7, t);
    };
    // Green and amber have hues of their own, independent of the seed, so success and warning keep
    // their meaning if the brand colour changes.
    const auto green = [&](double t) {
        return fromHueChromaTone(140, 55, t);
    };
    const auto amber = [&](double t) {
        return fromHueChromaTone(75, 70, t);
    };

    Colors c;
    c.brand = seed;
    c.primary = primary(40);
    c.onPrimary = primary(100);
    c.primaryContainer = primary(90);
    c.onPrimaryContainer = primary(10);
    c.secondary = secondary(40);
    c.onSecondary = secondary(100);
    c.secondaryContainer = secondary(90);
    c.onSecondaryContainer = secondary(10);
    c.tertiary = tertiary(40);
    c.onTertiary = tertiary(100);
    c.tertiaryContainer = tertiary(90);
    c.onTertiaryContainer = tertiary(10);
    // The error role keeps its fixed red whatever the seed, so errors always read as errors.
    c.error = QColor(0xB3, 0x26, 0x1E);
    c.onError = Qt::white;
    c.errorContainer = QColor(0xF9, 0xDE, 0xDC);
    c.onErrorContainer = QColor(0x41, 0x0E, 0x0B);
    c.success = green(40);
    c.onSuccess = green(100);
    c.successContainer = green(90);
    c.onSuccessContainer = green(10);
    // Amber is used light, with dark text: at tone 70 white would reach a contrast of only about
    // 2.3, while tone 10 reaches about 7.5.
    c.warning = amber(70);
    c.onWarning = amber(10);
    c.surface = neutral(98);
    c.onSurface = neutral(10);
    c.surfaceVariant = neutralVariant(90);
    c.onSurfaceVariant = neutralVariant(30);
    // The steps run against lightness: Lowest is the lightest at tone 100 and Highest the darkest
    // at 90, with the page's own surface at 98 between them.
    c.surfaceContainerLowest = neutral(100);
    c.surfaceContainerLow = neutral(96);
    c.surfaceContainer = neutral(94);
    c.surfaceContainerHigh = neutral(92);
    c.surfaceContainerHighest = neutral(90);
    c.inverseSurface = neutral(20);
    c.inverseOnSurface = neutral(95);
    c.inversePrimary = primary(80);
    c.outline = neutralVariant(50);
    c.outlineVariant = neutralVariant(80);
    c.scrim = Qt::black;
    c.shadow = Qt::black;
    return c;
}

// Built at the first call and unchanged after that, so the reference stays valid for the life of
// the program. The language makes the first call thread-safe.
const Theme::Colors &Theme::colors()
{
    static const Colors scheme = [] {
        Colors c = colorsFromSeed(QColor::fromRgba(seedColor));
        // The program's one primary blue is the brand blue itself, which several screens are
        // drawn with; a derived tone beside it would read as a second blue.
        c.primary = c.brand;
        // Only this shared scheme has the brand blue as primary; colorsFromSeed() still returns
        // the tone 40 colour, and the other primary roles here keep their derived tones.
        return c;
    }();
    return scheme;
}

// Replaces the colour's alpha rather than multiplying it, and limits opacity to the range 0 to 1.
QColor Theme::withAlpha(const QColor &c, qreal opacity)
{
    QColor result = c;
    result.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return result;
}

// Relative luminance as WCAG defines it, with that text's limit of 0.03928 where toLinear() has
// 0.04045. No 8-bit channel lies between them: 10/255 is below both and 11/255 above both.
qreal Theme::luminance(const QColor &c)
{
    const auto linear = [](qreal channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

qreal Theme::contrast(const QColor &a, const QColor &b)
{
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Theme::inkOn(const QColor &fill, qreal minimum)
{
    return contrast(fill, Qt::white) >= minimum ? QColor(Qt::white) : QColor(Qt::black);
}

// In order of preference: Qt moves on to the next family when one is not installed or registered.
QStringList Theme::fontFamilies()
{
    return {QStringLiteral("Roboto"), QStringLiteral("sans-serif"), QStringLiteral("system-ui")};
}

QFont Theme::font(qreal pointSize, QFont::Weight weight)
{
    QFont f;
    f.setFamilies(fontFamilies());
    f.setPointSizeF(pointSize);
    f.setWeight(weight);
    // Without hinting the glyphs keep their designed shapes instead of being fitted to the pixel
    // grid.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QFont Theme::pixelFont(int pixelSize, QFont::Weight weight)
{
    // The 10.5 has no effect on the result: a QFont holds either a point size or a pixel size, and
    // setPixelSize() replaces the first.
    QFont f = font(10.5, weight);
    f.setPixelSize(pixelSize);
    return f;
}

QFont Theme::brandFont(int pixelSize, QFont::Weight weight)
{
    QFont f;
    f.setFamilies(
        {QStringLiteral("Montserrat"), QStringLiteral("Roboto"), QStringLiteral("sans-serif")});
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    return f;
}

QPalette Theme::palette()
{
    const Colors &c = colors();
    QPalette p;
    // Active and Inactive get the same colour, so a window does not change its look when it loses
    // the focus. Disabled is left to the lines further down.
    const auto both = [&p](QPalette::ColorRole role, const QColor &color) {
        p.setColor(QPalette::Active, role, color);
        p.setColor(QPalette::Inactive, role, color);
    };
    both(QPalette::Window, c.surface);
    both(QPalette::WindowText, c.onSurface);
    both(QPalette::Base, c.surfaceContainerLowest);
    both(QPalette::AlternateBase, c.surfaceContainerLow);
    both(QPalette::Text, c.onSurface);
    both(QPalette::PlaceholderText, c.onSurfaceVariant);
    both(QPalette::Button, c.surfaceContainerLow);
    both(QPalette::ButtonText, c.primary);
    both(QPalette::BrightText, c.onPrimary);
    both(QPalette::Highlight, c.primary);
    both(QPalette::HighlightedText, c.onPrimary);
    both(QPalette::ToolTipBase, c.inverseSurface);
    both(QPalette::ToolTipText, c.inverseOnSurface);
    both(QPalette::Link, c.primary);
    both(QPalette::LinkVisited, c.tertiary);
    both(QPalette::Light, c.surfaceContainerLowest);
    both(QPalette::Midlight, c.surfaceContainerHigh);
    both(QPalette::Mid, c.outlineVariant);
    both(QPalette::Dark, c.outline);
    both(QPalette::Shadow, c.shadow);

    // The same blend as in styleSheet(), so disabled text matches whether a widget is drawn from
    // the palette or from the sheet. Change both together.
    const QColor disabledText = blend(c.surface, c.onSurface, 0.38);
    p.setColor(QPalette::Disabled, QPalette::Window, c.surface);
    p.setColor(QPalette::Disabled, QPalette::Base, c.surfaceContainerLow);
    p.setColor(QPalette::Disabled, QPalette::Button, c.surfaceContainerLow);
    for (const auto role : {QPalette::WindowText,
                            QPalette::Text,
                            QPalette::ButtonText,
                            QPalette::PlaceholderText,
                            QPalette::HighlightedText})
        p.setColor(QPalette::Disabled, role, disabledText);
    // A selection in a disabled view turns grey, in step with the HighlightedText set just above.
    p.setColor(QPalette::Disabled, QPalette::Highlight, c.outlineVariant);
    return p;
}

// Qt style sheets have no variables, so the template holds @names that are replaced with values
// before it is returned. A name missing from the replacements stays in the text and spoils its
// rule.
QString Theme::styleSheet()
{
    const Colors &c = colors();
    const QColor hoverOutlined = blend(c.surfaceContainerLowest, c.primary, 0.08);
    const QColor pressedOutlined = blend(c.surfaceContainerLowest, c.primary, 0.14);
    const QColor disabledFill = blend(c.surface, c.onSurface, 0.12);
    const QColor disabledText = blend(c.surface, c.onSurface, 0.38);
    // Selectors in square brackets match the properties set by the functions at the end. Where a
    // focused field's border grows from 1 to 2 px, its padding shrinks by 1 (7px 10px to 6px 9px),
    // so the text does not move. Between rules of equal weight the later one wins, which is why
    // the disabled fills come after the variants.
    QString sheet = QStringLiteral(R"(
QPushButton {
    border: 1px solid @outline; border-radius: 16px; padding: 7px 20px; min-height: 20px;
    background: @lowest; color: @primary; font-weight: 500; outline: none;
}
QPushButton:hover { background: @hoverOutlined; }
QPushButton:pressed { background: @pressedOutlined; }
QPushButton:disabled { border-color: @disabledFill; color: @disabledText; background: transparent; }
QPushButton[variant="filled"] { background: @primary; color: @onPrimary; border: none; }
QPushButton[variant="filled"]:hover { background: @primaryHover; }
QPushButton[variant="filled"]:pressed { background: @primaryPressed; }
QPushButton[variant="tonal"] { background: @secondaryContainer; color: @onSecondaryContainer; border: none; }
QPushButton[variant="tonal"]:hover { background: @tonalHover; }
QPushButton[variant="text"] { background: transparent; border: none; padding: 7px 12px; }
QPushButton[variant="text"]:hover { background: @hoverOutlined; }
QPushButton[variant="textOnDark"] { background: transparent; border: none; padding: 7px 12px; color: white; }
QPushButton[variant="textOnDark"]:hover { background: @darkToolHover; }
QPushButton[variant="danger"] { background: @error; color: @onError; border: none; }
QPushButton[variant="danger"]:hover { background: @errorHover; }
QPushButton[variant="pill"] {
    background: @primary; color: @onPrimary; border: none; border-radius: 18px; padding: 9px 20px; font-weight: 600;
}
QPushButton[variant="pill"]:hover { background: @pillHover; }
QPushButton[variant="pill"]:focus { border: 2px solid @pillRing; }
QPushButton[bold="true"] { font-weight: 700; }
QPushButton[variant="filled"]:disabled, QPushButton[variant="tonal"]:disabled,
QPushButton[variant="danger"]:disabled { background: @disabledFill; color: @disabledText; }
QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDateEdit, QTimeEdit, QDateTimeEdit {
    background: @lowest; border: 1px solid @outline; border-radius: 8px; padding: 7px 10px;
    selection-background-color: @primary; selection-color: @onPrimary;
}
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QSpinBox:focus, QDateEdit:focus,
QTimeEdit:focus, QDateTimeEdit:focus { border: 2px solid @primary; padding: 6px 9px; }
QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled { border-color: @disabledFill; color: @disabledText; }
QLineEdit[variant="filled"] { background: @surfaceHighest; border: 1px solid transparent; border-radius: 12px; padding: 10px 12px; }
QLineEdit[variant="filled"]:focus { border: 2px solid @primary; padding: 9px 11px; }
QFrame[card="true"] { background: @lowest; border: 1px solid @outlineVariant; border-radius: 12px; }
QToolTip { background: @inverseSurface; color: @inverseOnSurface; border: none; padding: 4px 8px; }
QScrollBar:vertical { background: transparent; width: 8px; margin: 0; border: none; }
QScrollBar:horizontal { background: transparent; height: 8px; margin: 0; border: none; }
QScrollBar::handle:vertical { background: @thumb; border-radius: 3px; min-height: 32px; margin: 1px; }
QScrollBar::handle:horizontal { background: @thumb; border-radius: 3px; min-width: 32px; margin: 1px; }
QScrollBar::handle:hover, QScrollBar::handle:pressed { background: @thumbHover; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
*[darkSurface="true"] QScrollBar::handle { background: @darkThumb; }
*[darkSurface="true"] QScrollBar::handle:hover, *[darkSurface="true"] QScrollBar::handle:pressed { background: @darkThumbHover; }
*[darkSurface="true"] QToolButton[autoRaise="true"]:hover { background: @darkToolHover; border: none; border-radius: 8px; }
*[darkSurface="true"] QToolButton[autoRaise="true"]:pressed { background: @darkToolPressed; border: none; border-radius: 8px; }
QAbstractScrollArea::corner { background: transparent; border: none; }
QCheckBox, QRadioButton { spacing: 8px; }
QCheckBox:disabled, QRadioButton:disabled { color: @disabledText; }
QComboBox {
    background: @lowest; color: @onSurface; border: 1px solid @outline; border-radius: @dropRadiuspx;
    padding: 6px @dropPaddingpx; min-height: 20px;
}
QComboBox:hover { border-color: @onSurface; }
QComboBox:focus, QComboBox:on { border: 2px solid @primary; padding: 5px @dropFocusPaddingpx; }
QComboBox:disabled { border-color: @disabledFill; color: @disabledText; }
QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: @arrowRoompx; border: none; background: transparent; }
QComboBox::down-arrow { image: url(@chevron); width: @arrowSizepx; height: @arrowSizepx; }
QComboBox::down-arrow:disabled { image: url(@chevronDisabled); }
QComboBox QAbstractItemView {
    background: @lowest; color: @onSurface; border: 1px solid @outlineVariant; padding: 4px;
    selection-background-color: @primaryContainer; selection-color: @onPrimaryContainer; outline: none;
}
QComboBox QAbstractItemView::item { min-height: 20px; padding: 6px 20px 6px 12px; border-radius: 6px; background: transparent; color: @onSurface; }
QComboBox QAbstractItemView::item:selected, QComboBox QAbstractItemView::item:hover { background: @primaryContainer; color: @onPrimaryContainer; }
QTabWidget::pane { border: none; border-top: 1px solid @outlineVariant; top: -1px; }
QTabBar { qproperty-drawBase: 0; background: transparent; }
QTabBar::tab {
    background: transparent; color: @onSurfaceVariant; border: none;
    border-bottom: 2px solid transparent; padding: 8px 16px; font-weight: 500;
}
QTabBar::tab:hover { background: @hoverOutlined; color: @onSurface; }
QTabBar::tab:selected { color: @primary; border-bottom: 2px solid @primary; }
QTabBar::tab:disabled { color: @disabledText; }
QTabBar QToolButton { background: @lowest; border: none; }
QTabBar[variant="tiles"]::tab { border: none; border-radius: 8px; padding: 8px 18px; }
QToolButton[variant="roundFilled"] { background: @primary; border: none; border-radius: 20px; }
QToolButton[variant="roundFilled"]:focus { border: 2px solid @onPrimaryContainer; }
QTabBar[variant="tiles"]::tab:selected { color: @brand; background: @lowest; border: none; }
QProgressBar { background: @surfaceHighest; border: none; border-radius: 2px; max-height: 6px; }
QProgressBar::chunk { background: @primary; border-radius: 2px; }
QMenu { background: @lowest; color: @onSurface; border: 1px solid @outlineVariant; border-radius: 8px; padding: 4px; }
QMenu::item { padding: 6px 20px 6px 12px; border-radius: 6px; background: transparent; }
QMenu::item:selected { background: @primaryContainer; color: @onPrimaryContainer; }
QMenu::item:disabled { color: @disabledText; }
QMenu::separator { height: 1px; background: @outlineVariant; margin: 4px 8px; }
)");
    // The size has to follow the number of rows: too small does not compile, and too large adds
    // entries with a null name. Order matters as well, as each name is replaced throughout the
    // sheet before the next one is looked for.
    const std::array<std::pair<const char *, QColor>, 34> values = {{
        {"@pillHover", QColor(0x0A, 0x40, 0xB8)},
        {"@pillRing", QColor(0x8F, 0xB0, 0xFF)},
        {"@darkToolHover", Theme::withAlpha(Qt::white, 0.16)},
        {"@darkToolPressed", Theme::withAlpha(Qt::white, 0.24)},
        {"@darkThumbHover", Theme::withAlpha(Qt::white, 0.72)},
        {"@darkThumb", Theme::withAlpha(Qt::white, 0.5)},
        {"@thumbHover", Theme::withAlpha(c.onSurface, 0.5)},
        {"@thumb", Theme::withAlpha(c.onSurface, 0.28)},
        {"@onPrimaryContainer", c.onPrimaryContainer},
        {"@primaryContainer", c.primaryContainer},
        {"@outlineVariant", c.outlineVariant},
        {"@outline", c.outline},
        {"@lowest", c.surfaceContainerLowest},
        {"@surfaceHighest", c.surfaceContainerHighest},
        {"@primaryHover", blend(c.primary, c.onPrimary, 0.08)},
        {"@primaryPressed", blend(c.primary, c.onPrimary, 0.14)},
        {"@primary", c.primary},
        {"@onPrimary", c.onPrimary},
        {"@hoverOutlined", hoverOutlined},
        {"@pressedOutlined", pressedOutlined},
        {"@disabledFill", disabledFill},
        {"@disabledText", disabledText},
        {"@secondaryContainer", c.secondaryContainer},
        {"@onSecondaryContainer", c.onSecondaryContainer},
        {"@tonalHover", blend(c.secondaryContainer, c.onSecondaryContainer, 0.08)},
        {"@errorHover", blend(c.error, c.onError, 0.08)},
        {"@error", c.error},
        {"@onError", c.onError},
        {"@inverseSurface", c.inverseSurface},
        {"@inverseOnSurface", c.inverseOnSurface},
        {"@surface", c.surface},
        {"@onSurfaceVariant", c.onSurfaceVariant},
        {"@onSurface", c.onSurface},
        {"@brand", c.brand},
    }};
    // Longer names first in the table, so "@outlineVariant" is not eaten by "@outline".
    for (const auto &[name, color] : values)
        sheet.replace(QLatin1String(name), css(color));
    // A combo box and a picker painted by hand share the kit's one drop-down look.
    sheet.replace(QLatin1String("@chevronDisabled"), DropDownLook::arrowImagePath(false));
    // Has to come after @chevronDisabled, which begins with the same letters; the other way round,
    // the word Disabled would be left behind the path of the enabled arrow.
    sheet.replace(QLatin1String("@chevron"), DropDownLook::arrowImagePath(true));
    // In the template px follows these names directly, so a plain number is put in and 12 would
    // read as 12px.
    sheet.replace(QLatin1String("@dropRadius"), QString::number(DropDownLook::radius));
    // Inside the 1 px border.
    sheet.replace(QLatin1String("@dropFocusPadding"), QString::number(DropDownLook::inset - 2));
    // Border and padding add up to the same inset in both states, 1 + (inset - 1) and 2 + (inset -
    // 2), so the text stays in place when the box takes the focus.
    sheet.replace(QLatin1String("@dropPadding"), QString::number(DropDownLook::inset - 1));
    sheet.replace(QLatin1String("@arrowRoom"), QString::number(DropDownLook::arrowRoom));
    sheet.replace(QLatin1String("@arrowSize"), QString::number(DropDownLook::arrowSize));
    return sheet;
}

// Returns how many font files Qt accepted, the same number at each call. A second thread that asks
// during the first run waits for it to finish. A missing folder lists no files and gives 0, and
// text then uses the fallback families.
int Theme::loadBundledFonts()
{
    // Once, from whichever thread asks first (the start-up warm-up runs it on a worker).
    static const int loaded = [] {
        int count = 0;
        const QDir fontDir(Assets::path(QStringLiteral("fonts")));
        const QStringList files =
            fontDir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files);
        for (const QString &file : files) {
            // addApplicationFont() returns -1 for a file it cannot load; such a file is left out
            // of the count and the rest still load.
            if (QFontDatabase::addApplicationFont(fontDir.filePath(file)) >= 0)
                ++count;
        }
        return count;
    }();
    return loaded;
}

// Call StartupWarmup::start() before this if it is used at all, since otherwise the fonts are read
// here, on the calling thread.
void Theme::apply(QApplication *app)
{
    // With the start-up warm-up running, the fonts are registered on its worker meanwhile.
    if (!StartupWarmup::started())
        loadBundledFonts();
    // Fusion under the kit's own drawing looks the same on every desktop, so the style sheet and
    // palette look as intended.
    if (!qobject_cast<KitStyle *>(QApplication::style()))
        QApplication::setStyle(new KitStyle);
    FocusRing::install(app);
    ControlInput::install(app);
    KeyboardReveal::install();
    FocusLanding::install(app);
    AccessibleItemViews::install();
    AccessibleTabBar::install();
    // This only names the families, which the warm-up may still be registering, so text should be
    // laid out only after StartupWarmup::wait().
    QApplication::setFont(font());
    QApplication::setPalette(palette());
    // The sheet carries finished colour values, so a later change of palette does not alter what
    // its rules draw.
    app->setStyleSheet(styleSheet());
}

void Theme::setButtonVariant(QPushButton *button, ButtonVariant variant, bool bold)
{
    // Indexed by the enum's integer value, so the order here has to match ButtonVariant, and a new
    // variant needs its name added. The sheet has no rule for "outlined", which therefore gets the
    // plain QPushButton look.
    static const char *const names[] = {
        "outlined", "filled", "tonal", "text", "danger", "textOnDark", "pill"};
    button->setProperty("variant", QString::fromLatin1(names[int(variant)]));
    button->setProperty("bold", bold);
    button->setCursor(Qt::PointingHandCursor);
    // Qt does not match property selectors again when a property changes, so a button already
    // polished would keep its old look without this pair of calls.
    button->style()->unpolish(button);
    button->style()->polish(button);
}

void Theme::makeRoundFilled(QToolButton *button)
{
    // Keeps the sheet's autoRaise hover and pressed rules for dark surfaces from replacing the
    // filled background.
    button->setAutoRaise(false);
    // Twice the 20px radius of the roundFilled rule, which makes the square a circle; the two
    // change together.
    button->setFixedSize(40, 40);
    button->setProperty("variant", QStringLiteral("roundFilled"));
    button->style()->unpolish(button);
    button->style()->polish(button);
}

// Only "filled" has rules of its own in the sheet; "outlined" matches none of them and so returns
// a field to the plain QLineEdit look.
void Theme::setFieldVariant(QLineEdit *field, FieldVariant variant)
{
    field->setProperty("variant",
                       variant == FieldVariant::Filled ? QStringLiteral("filled")
                                                       : QStringLiteral("outlined"));
    field->style()->unpolish(field);
    field->style()->polish(field);
}

void Theme::makeCard(QFrame *frame)
{
    frame->setProperty("card", true);
    // Makes Qt paint the sheet's background even for a QFrame subclass whose own paintEvent() does
    // not draw it.
    frame->setAttribute(Qt::WA_StyledBackground, true);
    frame->style()->unpolish(frame);
    frame->style()->polish(frame);
}

} // namespace pelorin::global
