/*
 * Provides a styled frame with a padded column for form fields, and a helper that fills one row of
 * it with two chips. The helper needs a constructed card, as it adds its row through column().
 */
#include "workspace_card.h"

#include "global/widgets/chip.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace pelorin::core {

WorkspaceCard::WorkspaceCard(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("workspaceCard"));
    // The selector names the object, so the border and background do not spread to frames placed
    // inside the card.
    setStyleSheet(QStringLiteral("QFrame#workspaceCard { background: white; border: 1px solid "
                                 "#E3E6EE; border-radius: 12px; }"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(12);
}

std::pair<global::Chip *, global::Chip *> addPrivacyChips(WorkspaceCard *card)
{
    auto *chips = new QHBoxLayout;
    auto *publicChip = new global::Chip(QStringLiteral("Public"), card);
    publicChip->setObjectName(QStringLiteral("publicChip"));
    auto *privateChip = new global::Chip(QStringLiteral("Private"), card);
    privateChip->setObjectName(QStringLiteral("privateChip"));
    for (global::Chip *chip : {publicChip, privateChip}) {
        chip->setCheckable(true);
        chip->setAccessibleName(chip->text());
        chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Equal stretch together with the Expanding policy gives both chips the same width
        // whatever their text.
        chips->addWidget(chip, 1);
    }
    card->column()->addLayout(chips);
    return {publicChip, privateChip};
}

} // namespace pelorin::core
