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
    /// A field's ground on the light card.
    static constexpr QRgb fieldGround = 0xFFF1F3F8;
    /// A field's error on the light card and on the dark one.
    static constexpr QRgb errorRed = 0xFFC62828;
    static constexpr QRgb errorOnDark = 0xFFFFB4AB;
    /// The onboarding questions' accent (the questionnaire's own) when hovered, pressed, focused
    /// and disabled, and the question card's outline.
    static constexpr QRgb questionAccentHover = 0xFF5F57EC;
    static constexpr QRgb questionAccentPressed = 0xFF4338CA;
    static constexpr QRgb questionAccentRing = 0xFFA5A1F5;
    static constexpr QRgb questionAccentDisabled = 0xFF7C75EC;
    static constexpr QRgb questionCardOutline = 0xFFE3E6F0;

    /// The colour's "#rrggbb" name for a style sheet.
    static QString hex(QRgb color) { return QColor::fromRgba(color).name(); }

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
    /// The line under a card: a dimmed question and an underlined button, named buttonName,
    /// that opens the account page at route ("Don't have an account?" "Create account").
    static QWidget *makeRouteLine(const QString &question,
                                  const QString &action,
                                  const QString &buttonName,
                                  const QString &route,
                                  QWidget *parent);
};

} // namespace pelorin::core
