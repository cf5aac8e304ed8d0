/*
 * Holds which messages are picked in a conversation and passes their ids to MessageActions for
 * deletion. Changes to the mode or the selection end in showInList, so the list view shows the
 * state kept here. While the mode is off the selection is empty, because leaving it clears the ids
 * and taps are then ignored.
 */
#include "convo/screens/message_selection.h"

#include "convo/screens/message_actions.h"
#include "convo/widgets/action_sheet_list.h"
#include "convo/widgets/message_list_view.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/theme.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

namespace pelorin::convo {

QColor MessageSelection::deleteColor()
{
    return QColor(global::Theme::Shade::red700);
}

MessageSelection::MessageSelection(MessageListView *list, MessageActions *actions, QWidget *host)
    : QObject(host)
    , m_list(list)
    , m_actions(actions)
    , m_host(host)
{}

void MessageSelection::showInList()
{
    m_list->setSelectionModeOn(m_on, QSet<QString>(m_selectedIds.cbegin(), m_selectedIds.cend()));
}

void MessageSelection::toggleMode()
{
    m_on = !m_on;
    if (!m_on)
        m_selectedIds.clear();
    showInList();
    emit modeChanged(m_on);
}

void MessageSelection::toggle(const QString &messageId)
{
    if (!m_on)
        return;
    if (m_selectedIds.contains(messageId))
        m_selectedIds.removeAll(messageId);
    else
        m_selectedIds.append(messageId);
    showInList();
}

void MessageSelection::confirmDelete()
{
    global::AppFrame *frame = global::AppFrame::of(m_host);
    if (!frame)
        return;
    auto *list = new ActionSheetList;
    list->setObjectName(QStringLiteral("deleteSelectedOptions"));
    QPointer<MessageSelection> self(this);
    auto run = [self](bool forEveryone) {
        if (!self)
            return;
        // The ids are read when the entry is chosen, not when the sheet opens, and copied so the
        // loop doesn't depend on the member.
        const QStringList ids = self->m_selectedIds;
        for (const QString &id : ids)
            self->m_actions->deleteMessage(id, forEveryone);
        self->m_selectedIds.clear();
        // toggleMode flips the flag, so setting it first makes the mode end off, even if it was
        // switched off while the sheet was open.
        self->m_on = true;
        self->toggleMode();
    };
    list->addEntry(
        QStringLiteral("delete-forever"),
        QStringLiteral("Delete for Everyone"),
        [run] { run(true); },
        deleteColor());
    list->addEntry(QStringLiteral("broom"), QStringLiteral("Delete for Me"), [run] { run(false); });
    frame->showBottomSheet(list, this);
}

} // namespace pelorin::convo
