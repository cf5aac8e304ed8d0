/*
 * Builds the status row and the switch, and keeps pointers to just the widgets that change later.
 * Data comes in through showState, which fills the badge, the subtitle and the switch; user
 * actions go out as signals. The tab stores no status itself, so until the first showState the
 * subtitle is empty and the badge has no colour.
 */
#include "preferences_tab.h"

#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "global/widgets/toggle_switch.h"
#include "shell/settings_screen/settings_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin::shell {

using namespace pelorin::global;

PreferencesTab::PreferencesTab(QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Preferences"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(8);

    auto *statusRow = new QPushButton(this);
    statusRow->setObjectName(QStringLiteral("statusRow"));
    statusRow->setAccessibleName(QStringLiteral("Status"));
    statusRow->setFlat(true);
    statusRow->setCursor(Qt::PointingHandCursor);
    // The style sheet selects the button by its object name, so the name has to be set before this
    // line.
    statusRow->setStyleSheet(SettingsLook::rowButtonStyle(statusRow->objectName(), 60));
    // The button has no text or icon of its own; a layout inside it arranges the labels that make
    // up the row.
    auto *rowLayout = new QHBoxLayout(statusRow);
    rowLayout->setContentsMargins(8, 4, 8, 4);
    m_statusBadge = new QLabel(statusRow);
    m_statusBadge->setFixedSize(36, 36);
    m_statusBadge->setAlignment(Qt::AlignCenter);
    m_statusBadge->setTextFormat(Qt::PlainText);
    m_statusBadge->setText(QStringLiteral("\u25CF"));
    // The labels lie on top of the button and would take the mouse from it; letting events through
    // makes the whole row clickable. The title and subtitle need the same, and iconLabel() sets it
    // for the chevron.
    m_statusBadge->setAttribute(Qt::WA_TransparentForMouseEvents);
    rowLayout->addWidget(m_statusBadge);
    auto *texts = new QVBoxLayout;
    auto *title = makeLabel(QStringLiteral("Status"), statusRow);
    title->setFont(Theme::brandFont(15, QFont::Medium));
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_statusSubtitle = makeLabel(QString(), statusRow);
    m_statusSubtitle->setObjectName(QStringLiteral("statusSubtitle"));
    m_statusSubtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(title);
    texts->addWidget(m_statusSubtitle);
    rowLayout->addLayout(texts, 1);
    rowLayout->addWidget(
        SettingsLook::iconLabel(QStringLiteral("chevron-right"), Qt::gray, 22, statusRow));
    connect(statusRow, &QPushButton::clicked, this, &PreferencesTab::statusRowClicked);
    layout->addWidget(statusRow);

    auto *dndRow = new QWidget(this);
    auto *dndLayout = new QHBoxLayout(dndRow);
    dndLayout->setContentsMargins(8, 4, 8, 4);
    dndLayout->addWidget(
        SettingsLook::iconLabel(QStringLiteral("bell-off"), SettingsLook::brandBlue, 24, dndRow));
    auto *dndTitle = makeLabel(QStringLiteral("Do Not Disturb"), dndRow);
    dndTitle->setFont(Theme::brandFont(15, QFont::Medium));
    dndLayout->addWidget(dndTitle, 1);
    m_dndSwitch = new global::ToggleSwitch(0.8, dndRow);
    m_dndSwitch->setObjectName(QStringLiteral("doNotDisturbSwitch"));
    m_dndSwitch->setAccessibleName(QStringLiteral("Do Not Disturb"));
    m_dndSwitch->setCursor(Qt::PointingHandCursor);
    // clicked comes from the user's action, not from setChecked(), so showState() can set the
    // switch without sending doNotDisturbToggled back. With toggled, each refresh that changed the
    // state would look like a user's choice.
    connect(m_dndSwitch, &QAbstractButton::clicked, this, &PreferencesTab::doNotDisturbToggled);
    dndLayout->addWidget(m_dndSwitch);
    layout->addWidget(dndRow);
    layout->addStretch(1);
}

// Can be called again at any time, as each call replaces both style sheets. color.name() has the
// form #rrggbb, so an alpha value in color is dropped. The badge's radius of 18 is half its fixed
// 36 pixels, which makes it a circle.
void PreferencesTab::showState(const QString &status, const QColor &color, bool doNotDisturb)
{
    m_statusBadge->setStyleSheet(
        QStringLiteral("background: %1; color: white; border-radius: 18px; font-size: 10px;")
            .arg(color.name()));
    m_statusSubtitle->setText(status);
    m_statusSubtitle->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    m_dndSwitch->setChecked(doNotDisturb);
}

} // namespace pelorin::shell
