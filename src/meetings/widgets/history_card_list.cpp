/*
 * Turns clicks and keys on the history cards into signals that carry the record concerned; apart
 * from its menu it opens nothing and deletes nothing itself. A click goes through the delegate's
 * hit test, and the chosen action, whether from a button, a key or the menu, ends in
 * handleMenuValue(), which emits the signal. The cards' heights depend on the width and the narrow
 * flag kept in the delegate, so these are updated before the list is measured again.
 */
#include "history_card_list.h"

#include "global/widgets/popup_placement.h"
#include "global/widgets/row_controls.h"
#include "meetings/widgets/meeting_history_list_model.h"

#include <QKeyEvent>
#include <QMenu>

namespace pelorin::meetings {

using Action = HistoryCardDelegate::Action;

HistoryCardList::HistoryCardList(QWidget *parent)
    : GrowingListView(parent)
    , m_model(new MeetingHistoryListModel(this))
    , m_delegate(new HistoryCardDelegate(this))
{
    setObjectName(QStringLiteral("historyCardList"));
    setAccessibleName(QStringLiteral("Meeting History"));
    setItemDelegate(m_delegate);
    setRowsModel(m_model);
    fitHeight();
}

void HistoryCardList::setNarrow(bool narrow)
{
    if (narrow == m_delegate->isNarrow())
        return;
    // The flag changes the number of detail lines and the title's size, so the list's own height
    // and the position of every row must be worked out anew.
    m_delegate->setNarrow(narrow);
    fitHeight();
    scheduleDelayedItemsLayout();
}

int HistoryCardList::rowsHeight(int width) const
{
    // Each height includes the gap under its card, the last one too: two rows of 79 give 158.
    // Without records the height is 0.
    int height = 0;
    for (const MeetingHistoryModel &entry : m_model->records())
        height += HistoryCardDelegate::heightFor(entry, width, m_delegate->isNarrow());
    return height;
}

void HistoryCardList::resizeEvent(QResizeEvent *event)
{
    // The cards take the list's width before their heights are taken again.
    m_delegate->setCardWidth(std::max(1, viewport()->width()));
    GrowingListView::resizeEvent(event);
}

QMenu *HistoryCardList::openMenu(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return nullptr;
    // Only one menu stays open at a time. A menu deletes itself when closed, which is why m_menu
    // is a QPointer and turns null by itself.
    if (m_menu)
        m_menu->close();
    const MeetingHistoryModel entry = m_model->recordAt(row);
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("historyMenu"));
    menu->setAccessibleName(QStringLiteral("Actions of ") + entry.title);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto item = [this, menu, row](const QString &label, const QString &value) {
        QAction *action = menu->addAction(label);
        action->setData(value);
        connect(
            action, &QAction::triggered, this, [this, row, value] { handleMenuValue(row, value); });
    };
    if (entry.hasRecording)
        item(QStringLiteral("View Recording"), QStringLiteral("view_recording"));
    item(QStringLiteral("View Participants"), QStringLiteral("participants"));
    item(QStringLiteral("Delete Meeting"), QStringLiteral("delete_meeting"));
    m_menu = menu;
    global::keepMenuInsideWindow(menu);
    const QRect anchor =
        HistoryCardDelegate::actionRect(visualRect(m_model->index(row)), Action::Menu);
    // The anchor is in viewport coordinates, so the viewport maps it, not the list. popup()
    // returns at once, and the caller gets a menu that is still open.
    menu->popup(viewport()->mapToGlobal(anchor.bottomLeft()));
    return menu;
}

void HistoryCardList::handleMenuValue(int row, const QString &value)
{
    // Tested here as well, since the list may have become shorter while the menu stood open.
    if (row < 0 || row >= m_model->rowCount())
        return;
    // A copy, so a slot that changes the model does not alter the record that later slots receive.
    const MeetingHistoryModel entry = m_model->recordAt(row);
    if (value == QLatin1String("view_recording"))
        Q_EMIT recordingRequested(entry);
    else if (value == QLatin1String("participants"))
        Q_EMIT participantsRequested(entry);
    else if (value == QLatin1String("delete_meeting"))
        Q_EMIT deleteRequested(entry);
    else if (value == QLatin1String("insights"))
        Q_EMIT insightsRequested(entry);
}

void HistoryCardList::keyPressEvent(QKeyEvent *event)
{
    // Without a current card the row is -1 and the key goes straight to the base class, as do the
    // keys not handled below, among them the arrows.
    const int row = currentIndex().isValid() ? currentIndex().row() : -1;
    if (row >= 0) {
        const int key = event->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter
            || global::RowControls::isMenuKey(*event)) {
            openMenu(row);
            event->accept();
            return;
        }
        if (key == Qt::Key_I) {
            handleMenuValue(row, QStringLiteral("insights"));
            event->accept();
            return;
        }
        if (key == Qt::Key_Delete) {
            handleMenuValue(row, QStringLiteral("delete_meeting"));
            event->accept();
            return;
        }
    }
    GrowingListView::keyPressEvent(event);
}

void HistoryCardList::rowClicked(int row, const QRect &rowRect, QPoint position)
{
    const std::optional<Action> action = HistoryCardDelegate::actionAt(rowRect, position);
    if (!action)
        return;
    if (*action == Action::Menu)
        openMenu(row);
    else
        handleMenuValue(row, QStringLiteral("insights"));
}

} // namespace pelorin::meetings
