/*
 * Turns clicks, keys and menu choices on the room cards into signals that carry the room. All
 * three ways meet in trigger(), which looks up the room by row and emits the signal or opens the
 * menu; a menu entry calls trigger() again with its own action. The list does none of the actions
 * itself, so whoever connects to the signals must carry them out.
 */
#include "room_card_list.h"

#include "global/widgets/popup_placement.h"
#include "global/widgets/row_controls.h"
#include "meetings/widgets/room_list_model.h"

#include <QKeyEvent>
#include <QMenu>

namespace pelorin::meetings {

using Action = RoomCardDelegate::Action;

RoomCardList::RoomCardList(QWidget *parent)
    : GrowingListView(parent)
    , m_model(new RoomListModel(this))
    , m_delegate(new RoomCardDelegate(this))
{
    setObjectName(QStringLiteral("roomCardList"));
    setAccessibleName(QStringLiteral("Spaces"));
    setItemDelegate(m_delegate);
    setRowsModel(m_model);
    fitHeight();
}

// heightFor() already counts the gap below each card, so the plain sum is enough; no rooms give 0.
int RoomCardList::rowsHeight(int width) const
{
    int height = 0;
    for (const MeetingRoom &room : m_model->records())
        height += RoomCardDelegate::heightFor(room, width);
    return height;
}

void RoomCardList::trigger(int row, Action action)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // A local copy, so the room passed to the slots stays valid even if one of them changes the
    // model's rows.
    const MeetingRoom room = m_model->recordAt(row);
    switch (action) {
    case Action::Meet:
        Q_EMIT meetRequested(room);
        break;
    case Action::Copy:
        Q_EMIT copyRequested(room);
        break;
    case Action::Access:
        if (!room.defaultRoom)
            Q_EMIT accessRequested(room);
        break;
    case Action::Schedule:
        Q_EMIT scheduleRequested(room);
        break;
    case Action::Settings:
        Q_EMIT settingsRequested(room);
        break;
    case Action::Menu:
        openMenu(row);
        break;
    }
}

QMenu *RoomCardList::openMenu(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return nullptr;
    // At most one menu is open. Closing also deletes it, through WA_DeleteOnClose, and the
    // QPointer then turns null instead of dangling.
    if (m_menu)
        m_menu->close();
    const MeetingRoom room = m_model->recordAt(row);
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("roomMenu"));
    menu->setAccessibleName(QStringLiteral("Actions of ") + room.name);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // An entry keeps the row and not the room, so trigger() checks the row and looks up the room
    // when the entry is chosen.
    auto entry = [this, menu, row](const QString &label, const QString &value, Action action) {
        QAction *item = menu->addAction(label);
        item->setData(value);
        connect(item, &QAction::triggered, this, [this, row, action] { trigger(row, action); });
    };
    if (!room.defaultRoom)
        entry(QStringLiteral("Access"), QStringLiteral("access"), Action::Access);
    entry(QStringLiteral("Schedule"), QStringLiteral("schedule"), Action::Schedule);
    entry(QStringLiteral("Settings"), QStringLiteral("settings"), Action::Settings);
    m_menu = menu;
    global::keepMenuInsideWindow(menu);
    const QModelIndex index = m_model->index(row);
    QRect anchor = RoomCardDelegate::actionRect(visualRect(index), room, Action::Menu);
    // The wide form has no menu button, so a menu opened by key there hangs from the row's bottom
    // left.
    if (anchor.isEmpty())
        anchor = visualRect(index);
    menu->popup(viewport()->mapToGlobal(anchor.bottomLeft()));
    return menu;
}

void RoomCardList::keyPressEvent(QKeyEvent *event)
{
    // Without a current row each key goes to the base class; a key handled here returns early, so
    // the base class doesn't act on it too.
    const int row = currentIndex().isValid() ? currentIndex().row() : -1;
    if (row >= 0) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            trigger(row, Action::Meet);
            event->accept();
            return;
        }
        if (event->matches(QKeySequence::Copy)) {
            trigger(row, Action::Copy);
            event->accept();
            return;
        }
        if (global::RowControls::isMenuKey(*event)) {
            openMenu(row);
            event->accept();
            return;
        }
    }
    GrowingListView::keyPressEvent(event);
}

void RoomCardList::rowClicked(int row, const QRect &rowRect, QPoint position)
{
    // Between the buttons there is no action, and the click does nothing here.
    const std::optional<Action> action =
        RoomCardDelegate::actionAt(rowRect, m_model->recordAt(row), position);
    if (action)
        trigger(row, *action);
}

} // namespace pelorin::meetings
