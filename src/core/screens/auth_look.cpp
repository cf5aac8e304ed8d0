/*
 * Supplies the style sheet and the factories from which the account screens build their cards,
 * headings, dividers and buttons. The two halves meet in the "authRole" property: a factory tags a
 * widget with a role, and the rules from styleSheet() select on it, so the colours appear only
 * below a root that carries the sheet. A role renamed on one side must be renamed on the other.
 * Fonts, cursors and size policies are set directly on the widgets, and nothing here keeps a
 * widget after returning it to the caller.
 */
#include "auth_look.h"

#include "global/widgets/card_shadow.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace pelorin::core {

namespace {

QString css(QRgb rgb)
{
    // HexRgb leaves the alpha out, so 0xFF0032A3 becomes "#0032a3".
    return QColor::fromRgba(rgb).name(QColor::HexRgb);
}

constexpr int cardShadowBlur = 18;
constexpr QPoint cardShadowOffset(0, 10);
// Must equal the border-radius of the lightCard rule in styleSheet(), or the shadow's corners
// would not follow the card's.
constexpr int cardCorner = 20;

QColor cardShadowColor()
{
    // Alpha 90 of 255 makes the dark blue about 35 percent opaque.
    return QColor(0, 10, 40, 90);
}

QFrame *makeLine(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setProperty("authRole", QStringLiteral("dividerLine"));
    line->setFixedHeight(1);
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return line;
}

} // namespace

QFont AuthLook::font(int pixelSize, QFont::Weight weight)
{
    return global::Theme::brandFont(pixelSize, weight);
}

QString AuthLook::styleSheet()
{
    // The @ names are not style sheet syntax: they stand for the palette constants and are filled
    // in below. A new one needs its own replace call, or it would reach Qt as an invalid colour.
    QString sheet = QStringLiteral(R"(
QFrame[authRole="lightCard"] { background: #FFFFFF; border: none; border-radius: 20px; }
QFrame[authRole="darkCard"] {
    background: rgba(255, 255, 255, 26); border: 1px solid rgba(255, 255, 255, 46);
    border-radius: 20px;
}
QFrame[authRole="dividerLine"] { background: #E1E4EC; border: none; }
QLabel[authRole="title"] { color: @nearBlack; }
QLabel[authRole="muted"] { color: @mutedGrey; }
QLabel[authRole="onDark"] { color: #FFFFFF; }
QLabel[authRole="onDarkMuted"] { color: rgba(255, 255, 255, 190); }
QPushButton[authRole="primaryLight"], QPushButton[authRole="primaryDark"] {
    border: none; border-radius: 12px; padding: 0 20px; min-height: 50px; max-height: 50px;
    color: #FFFFFF; font-weight: 600; outline: none;
}
QPushButton[authRole="primaryLight"] { background: @brandBlue; }
QPushButton[authRole="primaryLight"]:hover { background: #1444B5; }
QPushButton[authRole="primaryLight"]:pressed { background: @deepBlue; }
/* White reads at 3.1:1 on the accent, the near-black at 5.5:1. */
QPushButton[authRole="primaryDark"] { background: @darkAccent; color: @nearBlack; }
QPushButton[authRole="primaryDark"]:hover { background: #B08BFF; }
QPushButton[authRole="primaryDark"]:pressed { background: #8E5FF0; }
QPushButton[authRole="primaryLight"]:disabled, QPushButton[authRole="primaryDark"]:disabled {
    background: rgba(164, 121, 255, 120); color: rgba(255, 255, 255, 200);
}
QPushButton[authRole="social"] {
    background: #FFFFFF; color: @nearBlack; border: 1px solid #D5D9E2; border-radius: 12px;
    padding: 0 16px; min-height: 44px; max-height: 44px; font-weight: 500; outline: none;
}
QPushButton[authRole="social"]:hover { background: #F4F6FB; }
QPushButton[authRole="link"], QPushButton[authRole="linkOnDark"],
QPushButton[authRole="underlinedOnDark"] {
    background: transparent; border: none; padding: 6px 8px; min-height: 0; font-weight: 500;
    outline: none;
}
QPushButton[authRole="underlinedOnDark"] {
    color: #FFFFFF; font-weight: 600; text-decoration: underline;
}
QPushButton[authRole="underlinedOnDark"]:hover { color: #DCD0FF; }
QPushButton[authRole="link"] { color: @brandBlue; }
QPushButton[authRole="link"]:hover { color: @deepBlue; }
QPushButton[authRole="linkOnDark"] { color: #FFFFFF; }
QPushButton[authRole="linkOnDark"]:hover { color: #DCD0FF; }
)");
    sheet.replace(QLatin1String("@nearBlack"), css(nearBlack));
    sheet.replace(QLatin1String("@mutedGrey"), css(mutedGrey));
    sheet.replace(QLatin1String("@brandBlue"), css(brandBlue));
    sheet.replace(QLatin1String("@deepBlue"), css(deepBlue));
    sheet.replace(QLatin1String("@darkAccent"), css(darkAccent));
    return sheet;
}

QFrame *AuthLook::makeLightCard(QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setProperty("authRole", QStringLiteral("lightCard"));
    // AuthScaffold sets this property to true for the whole blue page; the white card inside it
    // states the opposite for itself.
    card->setProperty("darkSurface", false);
    card->setAttribute(Qt::WA_StyledBackground, true);
    global::CardShadow::attach(
        card, cardShadowBlur, cardShadowOffset, cardShadowColor(), cardCorner);
    return card;
}

void AuthLook::prepareLightCardShadow(qreal ratio)
{
    // Uses the same blur, colour and corner as makeLightCard, so what is drawn ahead fits those
    // cards. Changing a value in one place only would make this work useless. The offset is no
    // part of the patch.
    global::CardShadow::preparePatch(cardShadowBlur, cardShadowColor(), cardCorner, ratio);
}

QFrame *AuthLook::makeDarkCard(QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setProperty("authRole", QStringLiteral("darkCard"));
    card->setAttribute(Qt::WA_StyledBackground, true);
    return card;
}

QWidget *AuthLook::makeDarkHeading(const QString &title, const QString &subtitle, QWidget *parent)
{
    auto *heading = new QWidget(parent);
    auto *icon = new QLabel(heading);
    icon->setAccessibleName(QStringLiteral("Fingerprint"));
    // The icon is a picture with its white baked in, so the sheet's colour rules do not affect it;
    // the two labels below get their colours from their roles.
    icon->setPixmap(global::IconFont::pixmap(
        QStringLiteral("fingerprint"), Qt::white, 64, heading->devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    auto *titleLabel = global::makeLabel(title, heading, true);
    titleLabel->setProperty("authRole", QStringLiteral("onDark"));
    titleLabel->setFont(font(28, QFont::Bold));
    titleLabel->setAlignment(Qt::AlignCenter);
    auto *subtitleLabel = global::makeLabel(subtitle, heading, true);
    subtitleLabel->setProperty("authRole", QStringLiteral("onDarkMuted"));
    subtitleLabel->setFont(font(15));
    subtitleLabel->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(heading);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(icon);
    layout->addWidget(titleLabel);
    layout->addWidget(subtitleLabel);
    return heading;
}

QWidget *AuthLook::makeOrDivider(QWidget *parent)
{
    auto *divider = new QWidget(parent);
    auto *layout = new QHBoxLayout(divider);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(12);
    auto *text = global::makeLabel(QStringLiteral("OR"), divider);
    text->setProperty("authRole", QStringLiteral("muted"));
    text->setFont(font(12, QFont::Medium));
    // Both lines have stretch 1 and share what the text leaves. In a 400-pixel divider with a
    // 20-pixel text, the two gaps of 12 leave 356, so each line is 178 wide.
    layout->addWidget(makeLine(divider), 1);
    layout->addWidget(text);
    layout->addWidget(makeLine(divider), 1);
    return divider;
}

void AuthLook::makePrimary(QPushButton *button, bool onDarkCard)
{
    // The role picks the fill and the text colour: white on brandBlue for the light card,
    // nearBlack on darkAccent for the dark one. The height of 50 pixels comes from the sheet and
    // not from this method.
    button->setProperty(
        "authRole", onDarkCard ? QStringLiteral("primaryDark") : QStringLiteral("primaryLight"));
    button->setFont(font(16, QFont::DemiBold));
    // Same as the border-radius of the primary rules, so the ring can follow the button's corners.
    button->setProperty("focusRingRadius", 12);
    button->setCursor(Qt::PointingHandCursor);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The button comes from the caller and may already have been styled. Qt does not match
    // property selectors again when a property changes, so without this pair the button could keep
    // its former look.
    button->style()->unpolish(button);
    button->style()->polish(button);
}

QPushButton *AuthLook::makeTextButton(const QString &text, TextButtonLook look, QWidget *parent)
{
    // Indexed by the value of TextButtonLook, so the order must follow the enum: UnderlinedOnDark
    // is 2 and takes "underlinedOnDark". A look added to the enum needs an entry here, or the read
    // runs past the end.
    static const char *const roles[] = {"link", "linkOnDark", "underlinedOnDark"};
    auto *button = new QPushButton(text, parent);
    button->setProperty("authRole", QString::fromLatin1(roles[int(look)]));
    button->setProperty("focusRingRadius", 8);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    // The weights agree with the sheet, which asks for 600 on the underlined role and 500 on the
    // other two.
    QFont f = font(14, look == TextButtonLook::UnderlinedOnDark ? QFont::DemiBold : QFont::Medium);
    f.setUnderline(look == TextButtonLook::UnderlinedOnDark);
    button->setFont(f);
    // Maximum keeps the button from growing beyond its size hint, so free space in a row does not
    // widen the area that reacts to clicks.
    button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return button;
}

QWidget *AuthLook::makeRouteLine(const QString &question,
                                 const QString &action,
                                 const QString &buttonName,
                                 const QString &route,
                                 QWidget *parent)
{
    auto *line = new QWidget(parent);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *label = global::makeLabel(question, line);
    label->setProperty("authRole", QStringLiteral("onDarkMuted"));
    label->setFont(font(14));
    QPushButton *button = makeTextButton(action, TextButtonLook::UnderlinedOnDark, line);
    button->setObjectName(buttonName);
    // This stretch and the one at the end take equal shares of the spare width, which keeps
    // question and button together in the centre.
    layout->addStretch(1);
    layout->addWidget(label);
    layout->addWidget(button);
    layout->addStretch(1);
    // The router is looked up at the click and not here, so the line can be built before it is
    // placed in a router view. If none is found, the click does nothing. The route is captured by
    // value because the caller's string may be gone by then.
    QObject::connect(button, &QPushButton::clicked, line, [line, route] {
        if (platform::Router *router = platform::RouterView::routerOf(line))
            router->push(route);
    });
    return line;
}

} // namespace pelorin::core
