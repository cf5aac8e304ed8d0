#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QStringList>

class QApplication;
class QFrame;
class QPushButton;
class QToolButton;
class QLineEdit;

namespace pelorin::global {

/// The program's one light theme: fonts, palette, named colours and a small style sheet, all
/// derived from one seed colour and applied once to the application.
class Theme
{
public:
    /// The brand blue every colour of the scheme is derived from.
    static constexpr QRgb seedColor = 0xFF0032A3;

    /// Named colours of the scheme (Material-3-like roles).
    struct Colors
    {
        QColor brand;
        QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
        QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
        QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
        QColor error, onError, errorContainer, onErrorContainer;
        QColor success, onSuccess, successContainer, onSuccessContainer;
        QColor warning, onWarning;
        QColor surface, onSurface, surfaceVariant, onSurfaceVariant;
        QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh,
            surfaceContainerHighest;
        QColor inverseSurface, inverseOnSurface, inversePrimary;
        QColor outline, outlineVariant, scrim, shadow;
    };

    /// Shades of the Material palette that marks keep whatever the scheme (a status, a delete
    /// control, a divider), named by hue and shade.
    struct Shade
    {
        static constexpr QRgb grey50 = 0xFFFAFAFA;
        static constexpr QRgb grey100 = 0xFFF5F5F5;
        static constexpr QRgb grey200 = 0xFFEEEEEE;
        static constexpr QRgb grey300 = 0xFFE0E0E0;
        static constexpr QRgb grey400 = 0xFFBDBDBD;
        static constexpr QRgb grey500 = 0xFF9E9E9E;
        static constexpr QRgb grey600 = 0xFF757575;
        static constexpr QRgb grey700 = 0xFF616161;
        static constexpr QRgb grey800 = 0xFF424242;
        static constexpr QRgb grey900 = 0xFF212121;
        static constexpr QRgb red500 = 0xFFF44336;
        static constexpr QRgb red600 = 0xFFE53935;
        static constexpr QRgb red700 = 0xFFD32F2F;
        static constexpr QRgb red50 = 0xFFFFEBEE;
        static constexpr QRgb blue50 = 0xFFE3F2FD;
        static constexpr QRgb blue200 = 0xFF90CAF9;
        static constexpr QRgb blue500 = 0xFF2196F3;
        static constexpr QRgb blue600 = 0xFF1E88E5;
        static constexpr QRgb blue700 = 0xFF1976D2;
        static constexpr QRgb blue900 = 0xFF0D47A1;
        static constexpr QRgb green500 = 0xFF4CAF50;
        static constexpr QRgb green800 = 0xFF2E7D32;
        static constexpr QRgb orange500 = 0xFFFF9800;
        static constexpr QRgb indigo500 = 0xFF3F51B5;
        static constexpr QRgb purple500 = 0xFF9C27B0;
        static constexpr QRgb purple700 = 0xFF7B1FA2;
    };

    /// Looks of a QPushButton under the theme's style sheet.
    /// TextOnDark: a text button on a dark ground (white text). Pill: the filled look fully
    /// rounded for the action of a sheet's header, in a semi-bold label (a radius over half the
    /// button's height would leave its corners square).
    enum class ButtonVariant { Outlined, Filled, Tonal, Text, Danger, TextOnDark, Pill };
    /// Looks of a QLineEdit: outlined (the default) or filled light grey without a border.
    enum class FieldVariant { Outlined, Filled };

    /// Loads the bundled fonts and sets style, font, palette and style sheet; safe to call twice.
    static void apply(QApplication *app);
    /// The scheme of the seed colour.
    static const Colors &colors();
    /// Derives a full scheme from a seed colour by its hue and chroma at fixed tones.
    static Colors colorsFromSeed(const QColor &seed);
    /// A colour of the seed's hue and chroma at a tone (0 black .. 100 white, CIE L*).
    static QColor tone(const QColor &seed, double toneValue, double chroma = -1);

    /// "Roboto" with the fallbacks "sans-serif" and "system-ui".
    static QStringList fontFamilies();
    /// The application font at the given point size and weight.
    static QFont font(qreal pointSize = 10.5, QFont::Weight weight = QFont::Normal);
    /// The application font at the given pixel size and weight, for painted texts.
    static QFont pixelFont(int pixelSize, QFont::Weight weight = QFont::Normal);
    /// "Montserrat" (bundled) at the given pixel size and weight, for the brand texts.
    static QFont brandFont(int pixelSize, QFont::Weight weight = QFont::Normal);
    /// The palette applied to the application.
    static QPalette palette();
    /// The application-wide style sheet: buttons, line edits, cards, tool tips.
    static QString styleSheet();
    /// Registers the bundled fonts (assets/fonts/*.ttf); returns how many were loaded.
    static int loadBundledFonts();

    /// Gives a button one of the theme's looks and sets its cursor; bold sets its label in bold
    /// (the buttons' weight is medium otherwise, whatever font the button is given).
    static void setButtonVariant(QPushButton *button, ButtonVariant variant, bool bold = false);
    /// Gives a 40-pixel icon button the round filled look of a send action (the icon in the
    /// primary's ink on the primary, a ring when focused).
    static void makeRoundFilled(QToolButton *button);
    /// Gives a line edit one of the theme's looks.
    static void setFieldVariant(QLineEdit *field, FieldVariant variant);
    /// Draws the frame as a card: light surface, thin outline, rounded corners.
    static void makeCard(QFrame *frame);
    /// Returns c with its alpha set to opacity (0..1).
    static QColor withAlpha(const QColor &c, qreal opacity);
    /// The relative luminance of an opaque colour (0 black .. 1 white).
    static qreal luminance(const QColor &c);
    /// The contrast ratio of two opaque colours (1 .. 21).
    static qreal contrast(const QColor &a, const QColor &b);
    /// White on fill while that stays at least minimum:1, else black: text on colours that come
    /// from data (a label's, a status's) stays readable on the light ones.
    static QColor inkOn(const QColor &fill, qreal minimum = 3.0);
};

} // namespace pelorin::global
