#pragma once

#include "global/widgets/growing_list_view.h"
#include "meetings/models/meeting_room.h"
#include "meetings/widgets/room_card_delegate.h"

#include <QPointer>

class QMenu;

namespace pelorin::meetings {

class RoomListModel;

/// The room cards, as tall as they are (the page scrolls, not the list). From the keyboard:
/// the arrows move between rooms, Enter meets in the current one, Ctrl+C copies its link, and
/// the menu key (or Shift+F10) opens its menu of "Access", "Schedule" and "Settings".
class RoomCardList : public global::GrowingListView
{
    Q_OBJECT

public:
    explicit RoomCardList(QWidget *parent = nullptr);

    RoomListModel *rooms() const { return m_model; }

    /// Runs an action of the room in row as its button would.
    void trigger(int row, RoomCardDelegate::Action action);
    /// Opens the menu of the room in row ("Access" only off the personal room) and returns it.
    QMenu *openMenu(int row);

Q_SIGNALS:
    void meetRequested(const pelorin::meetings::MeetingRoom &room);
    void copyRequested(const pelorin::meetings::MeetingRoom &room);
    void accessRequested(const pelorin::meetings::MeetingRoom &room);
    void scheduleRequested(const pelorin::meetings::MeetingRoom &room);
    void settingsRequested(const pelorin::meetings::MeetingRoom &room);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void rowClicked(int row, const QRect &rowRect, QPoint position) override;
    int rowsHeight(int width) const override;

private:
    RoomListModel *m_model = nullptr;
    RoomCardDelegate *m_delegate = nullptr;
    QPointer<QMenu> m_menu;
};

} // namespace pelorin::meetings
