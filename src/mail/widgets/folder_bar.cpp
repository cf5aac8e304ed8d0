/*
 * Builds the row of folder buttons and keeps their look in step with m_selected. A click goes
 * through setSelectedIndex and then out as folderSelected; a direct call to setSelectedIndex
 * changes the look without a signal. restyle derives check state, icon, font and colours of every
 * button from m_selected, so no button keeps a selection of its own.
 */
#include "folder_bar.h"

#include "global/widgets/icon_font.h"
#include "mail_look.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace pelorin::mail {

FolderBar::FolderBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("folderBar"));
    setAccessibleName(QStringLiteral("Folders"));
    setAttribute(Qt::WA_StyledBackground, true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(0);
    const QStringList labels = {QStringLiteral("Inbox"),
                                QStringLiteral("Draft"),
                                QStringLiteral("Sent"),
                                QStringLiteral("Spam"),
                                QStringLiteral("Archived"),
                                QStringLiteral("Starred")};
    // Icons pair with the labels by position: index 3 is "Spam" with "alert-octagon". A new folder
    // needs an entry at the same place in both lists, and inserting one shifts the numbers
    // folderSelected sends.
    m_icons = {QStringLiteral("inbox"),
               QStringLiteral("file-document"),
               QStringLiteral("send"),
               QStringLiteral("alert-octagon"),
               QStringLiteral("archive"),
               QStringLiteral("star")};
    for (int i = 0; i < labels.size(); ++i) {
        auto *item = new QToolButton(this);
        item->setText(labels.at(i));
        item->setAccessibleName(labels.at(i));
        item->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        item->setIconSize(QSize(24, 24));
        item->setCheckable(true);
        item->setAutoRaise(true);
        item->setCursor(Qt::PointingHandCursor);
        item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Six buttons of 56 and the two side margins of 4 make the bar at least 344 wide.
        item->setMinimumWidth(56);
        connect(item, &QToolButton::clicked, this, [this, i] {
            // The selection is updated before the signal, so receivers find the bar already in its
            // new state.
            setSelectedIndex(i);
            Q_EMIT folderSelected(i);
        });
        layout->addWidget(item);
        m_items.append(item);
    }
    restyle();
}

void FolderBar::setSelectedIndex(int index)
{
    // An index outside the list leaves the selection as it was, so -1 does not clear it.
    if (index < 0 || index >= m_items.size())
        return;
    m_selected = index;
    restyle();
}

void FolderBar::restyle()
{
    for (int i = 0; i < m_items.size(); ++i) {
        QToolButton *item = m_items.at(i);
        const bool selected = i == m_selected;
        const QColor color = selected ? MailLook::blue() : MailLook::grey();
        // A checkable button toggles itself when clicked, so a click on the selected folder would
        // switch it off; setting the state here turns it back on.
        item->setChecked(selected);
        item->setIcon(global::IconFont::icon(m_icons.at(i), color, 24));
        item->setFont(MailLook::font(12, selected ? QFont::DemiBold : QFont::Normal));
        item->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; background: "
                                           "transparent; padding: 4px; }"
                                           "QToolButton:focus { background: %2; "
                                           "border-radius: 8px; }")
                                .arg(color.name(), MailLook::paleBlue().name()));
    }
}

void FolderBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(MailLook::divider());
    painter.drawLine(rect().topLeft(), rect().topRight());
}

} // namespace pelorin::mail
