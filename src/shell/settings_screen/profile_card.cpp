/*
 * Lays out the picture, the texts and the status chip in one box layout whose direction setWide
 * switches, so the same widgets serve both forms. The constructor leaves the name's font and the
 * chip's text and colours unset; setWide, showUser and showStatus supply them. Call setWide before
 * showUser, since the texts are cut with the font and width in force at that moment.
 */
#include "profile_card.h"

#include "global/widgets/avatar.h"
#include "global/widgets/card_shadow.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "settings_look.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace pelorin::shell {

using namespace pelorin::global;

ProfileCard::ProfileCard(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("profileCard"));
    // The selector limits the white background and the round corners to the card; without it the
    // child widgets would inherit them.
    setStyleSheet(QStringLiteral("QFrame#profileCard { background: white; border-radius: 16px; }"));
    CardShadow::attach(this, 8, QPoint(0, 2), QColor(0, 0, 0, 40), 16);

    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_layout->setContentsMargins(16, 12, 16, 12);
    m_layout->setSpacing(12);

    m_avatar = new Avatar(80, this);
    m_avatar->setObjectName(QStringLiteral("profileAvatar"));
    m_avatar->setAccessibleName(QStringLiteral("Profile picture"));
    m_avatar->setAccessibleDescription(QStringLiteral("Choose a picture"));
    m_avatar->setFocusPolicy(Qt::StrongFocus);
    m_avatar->setPlaceholderIcon(QStringLiteral("camera"));
    m_avatar->setCursor(Qt::PointingHandCursor);
    connect(m_avatar, &Avatar::clicked, this, &ProfileCard::avatarClicked);

    m_text = new QWidget(this);
    auto *textLayout = new QVBoxLayout(m_text);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->setSpacing(2);
    m_name = makeLabel(QString(), m_text);
    m_name->setObjectName(QStringLiteral("profileName"));
    m_email = makeLabel(QString(), m_text);
    m_email->setObjectName(QStringLiteral("profileEmail"));
    m_email->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(Theme::Shade::grey600).name()));
    m_email->setFont(Theme::brandFont(14));
    textLayout->addStretch(1);
    textLayout->addWidget(m_name);
    textLayout->addWidget(m_email);
    textLayout->addStretch(1);

    m_statusChip = new QPushButton(this);
    m_statusChip->setObjectName(QStringLiteral("statusChip"));
    m_statusChip->setCursor(Qt::PointingHandCursor);
    // Right-to-left direction puts the arrow icon after the text instead of before it.
    m_statusChip->setLayoutDirection(Qt::RightToLeft);
    connect(m_statusChip, &QPushButton::clicked, this, &ProfileCard::statusClicked);

    m_layout->addWidget(m_avatar);
    m_layout->addWidget(m_text, 1);
    m_layout->addWidget(m_statusChip);
}

// Each branch sets everything the other one changes, so the card can switch back and forth. The
// empty alignment for the avatar, for instance, undoes the centring of the narrow form.
void ProfileCard::setWide(bool wide)
{
    if (wide) {
        m_layout->setDirection(QBoxLayout::LeftToRight);
        m_layout->setAlignment(m_avatar, Qt::Alignment());
        m_layout->setAlignment(m_statusChip, Qt::AlignVCenter);
        m_name->setFont(Theme::brandFont(18, QFont::Bold));
        m_name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        m_layout->setDirection(QBoxLayout::TopToBottom);
        m_layout->setAlignment(m_avatar, Qt::AlignHCenter);
        m_layout->setAlignment(m_statusChip, Qt::AlignHCenter);
        m_name->setFont(Theme::brandFont(16, QFont::Bold));
        m_name->setAlignment(Qt::AlignCenter);
    }
    m_email->setVisible(wide);
}

// The room is the text column's present width but at least 80: a column of 50 is treated as 80,
// one of 240 as 240. The labels keep only the cut text and the class does not cut again on a
// resize, so call this again with the full texts after the width or setWide changes. The tooltips
// hold the full texts.
void ProfileCard::showUser(const QString &name, const QString &email)
{
    const int room = std::max(80, m_text->width());
    m_name->setText(m_name->fontMetrics().elidedText(name, Qt::ElideRight, room));
    m_name->setToolTip(name);
    m_email->setText(m_email->fontMetrics().elidedText(email, Qt::ElideRight, room));
    m_email->setToolTip(email);
}

// The limit 0.179 is where both inks contrast equally: (L + 0.05) / 0.05 for black meets 1.05 / (L
// + 0.05) for white. At a luminance of 0.5 black gives 11:1 and white about 1.9:1, so black is
// taken. The ink goes into both the icon and the style sheet, so the arrow and the text match.
void ProfileCard::showStatus(const QString &status, const QColor &color)
{
    // Black or white text, whichever stands out more on the status colour (at least 4.5:1).
    const QColor ink = Theme::luminance(color) > 0.179 ? QColor(Qt::black) : QColor(Qt::white);
    m_statusChip->setText(status);
    m_statusChip->setAccessibleName(QStringLiteral("Status: ") + status);
    m_statusChip->setIcon(IconFont::icon(QStringLiteral("menu-down"), ink, 18));
    m_statusChip->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                       " border-radius: 14px; padding: 4px 12px; font-size: 12px; outline: none; }"
                       "QPushButton:focus { border: 2px solid %3; }")
            .arg(color.name(), ink.name(), SettingsLook::brandBlue.name()));
}

} // namespace pelorin::shell
