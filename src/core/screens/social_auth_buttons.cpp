/*
 * Builds a caption over a group of provider buttons that stand in a row or a column. The
 * constructor makes the buttons from one table and puts them in a single box layout, then leaves
 * direction, texts and accessible names to setWide. Later calls of setWide rearrange the same
 * buttons and create none.
 */
#include "social_auth_buttons.h"

#include "core/screens/auth_look.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"

#include <QBoxLayout>
#include <QPushButton>

namespace pelorin::core {

namespace {

struct Provider
{
    const char *name;
    const char *glyph;
    // Read as 0xAARRGGBB; fromRgba keeps the alpha byte, so the leading FF makes the glyph opaque.
    QRgb color;
};

constexpr Provider providers[] = {
    {"Google", "google", 0xFFDB4437},
    {"Microsoft", "microsoft", 0xFF00A4EF},
    {"Apple", "apple", 0xFF111111},
};

} // namespace

SocialAuthButtons::SocialAuthButtons(const QString &verb, QWidget *parent)
    : QWidget(parent)
    , m_verb(verb)
{
    auto *caption = global::makeLabel(verb + QStringLiteral(" with"), this);
    caption->setProperty("authRole", QStringLiteral("muted"));
    caption->setFont(AuthLook::font(13, QFont::Medium));
    caption->setAlignment(Qt::AlignCenter);

    for (const Provider &provider : providers) {
        auto *button = new QPushButton(this);
        button->setProperty("authRole", QStringLiteral("social"));
        button->setProperty("focusRingRadius", 12);
        button->setFont(AuthLook::font(14, QFont::Medium));
        button->setCursor(Qt::PointingHandCursor);
        button->setIcon(global::IconFont::icon(
            QString::fromLatin1(provider.glyph), QColor::fromRgba(provider.color), 20));
        button->setIconSize(QSize(20, 20));
        m_buttons.append(button);
    }

    m_buttonLayout = new QBoxLayout(QBoxLayout::LeftToRight);
    m_buttonLayout->setContentsMargins(0, 0, 0, 0);
    m_buttonLayout->setSpacing(10);
    for (QPushButton *button : std::as_const(m_buttons))
        m_buttonLayout->addWidget(button);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(caption);
    layout->addLayout(m_buttonLayout);
    // Must differ from the argument below: with the initial true, setWide would return early and
    // leave the buttons without text, accessible name or size policy.
    m_wide = false;
    setWide(true);
}

void SocialAuthButtons::setWide(bool wide)
{
    if (wide == m_wide)
        return;
    m_wide = wide;
    m_buttonLayout->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // m_buttons was filled by walking providers in order, so one index fits both.
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        const QString name = QString::fromLatin1(providers[i].name);
        const QString label = wide ? name : m_verb + QStringLiteral(" with ") + name;
        QPushButton *button = m_buttons[i];
        button->setText(label);
        // The full phrase in both layouts, so a button that shows just "Google" still tells a
        // screen reader what it is for.
        button->setAccessibleName(m_verb + QStringLiteral(" with ") + name);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

} // namespace pelorin::core
