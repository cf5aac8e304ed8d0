#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QStringList>

class QApplication;
class QFrame;
class QPushButton;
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

    /// Looks of a QPushButton under the theme's style sheet.
    /// TextOnDark: a text button on a dark ground (white text).
    enum class ButtonVariant { Outlined, Filled, Tonal, Text, Danger, TextOnDark };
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
