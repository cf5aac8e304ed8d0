#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QFrame;
class QPushButton;
class QWidget;

namespace pelorin::core {

/// The look shared by the sign-in, sign-up and password-reset screens: brand colours, the
/// Montserrat texts, the light and the dark card and their small parts.
class AuthLook
{
public:
    /// Top and bottom of the background gradient; the light card's primary button.
    static constexpr QRgb brandBlue = 0xFF0032A3;
    static constexpr QRgb deepBlue = 0xFF002472;
    /// The primary button of the dark card.
    static constexpr QRgb darkAccent = 0xFFA479FF;
    /// Titles on the light card.
    static constexpr QRgb nearBlack = 0xFF1A1C24;
    /// Secondary texts on the light card.
    static constexpr QRgb mutedGrey = 0xFF6B7080;

    /// Widest content column on the sign-in and password-reset screens when wide.
    static constexpr int narrowColumn = 460;
    /// Widest content column on the sign-up screen when wide.
    static constexpr int wideColumn = 660;

    /// "Montserrat" at a pixel size and weight.
    static QFont font(int pixelSize, QFont::Weight weight = QFont::Normal);
    /// Rules for every part of the account screens, set once on each screen's root.
    static QString styleSheet();

    /// A white card with rounded corners and a soft shadow.
    static QFrame *makeLightCard(QWidget *parent);
    /// Draws ahead, on any thread, the shadow light cards share.
    static void prepareLightCardShadow(qreal ratio);
    /// A translucent card for the dark screens.
    static QFrame *makeDarkCard(QWidget *parent);
    /// The white fingerprint icon over a white title and a dimmed, centred subtitle.
    static QWidget *makeDarkHeading(const QString &title, const QString &subtitle, QWidget *parent);
    /// A thin line with "OR" in its middle.
    static QWidget *makeOrDivider(QWidget *parent);
    /// The full-width primary button look: the brand blue on the light card, the accent on the
    /// dark card.
    static void makePrimary(QPushButton *button, bool onDarkCard);
    /// Looks of a borderless text button.
    enum class TextButtonLook { Link, LinkOnDark, UnderlinedOnDark };
    /// A borderless text button (the links inside and under the cards).
    static QPushButton *makeTextButton(const QString &text, TextButtonLook look, QWidget *parent);
};

} // namespace pelorin::core
