/*
 * Holds the rooms keyed by their id and gives assistive technology the text that the cards only
 * paint, including the keys that work on a row.
 */
#include "room_list_model.h"

#include "meetings/widgets/room_card_delegate.h"

namespace pelorin::meetings {

RoomListModel::RoomListModel(QObject *parent)
    : RecordListModel<MeetingRoom>([](const MeetingRoom &room) { return room.id; }, parent)
{
    // Each field recordData() reads is among those compared; a field newly shown there belongs
    // here too, or two rooms that differ only in it would count as the same.
    setSame([](const MeetingRoom &a, const MeetingRoom &b) {
        return a.name == b.name && a.roomIdentifier == b.roomIdentifier
               && a.defaultRoom == b.defaultRoom && a.requirePassword == b.requirePassword
               && a.autoRecord == b.autoRecord && a.defaultPassword == b.defaultPassword;
    });
}

QVariant RoomListModel::recordData(const MeetingRoom &room, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return room.name;
    // Uses the card's own spacedId(), so the identifier is read out grouped as it is drawn.
    case Qt::AccessibleTextRole:
        return QStringLiteral("Space ") + room.name + QStringLiteral(", ID: ")
               + RoomCardDelegate::spacedId(room.roomIdentifier);
    case Qt::AccessibleDescriptionRole:
        // The personal room has no access list.
        return room.defaultRoom
                   ? QStringLiteral("Enter: Meet; Ctrl+C: copy the link; menu key: Schedule, "
                                    "Settings")
                   : QStringLiteral("Enter: Meet; Ctrl+C: copy the link; menu key: Access, "
                                    "Schedule, Settings");
    default:
        return {};
    }
}

} // namespace pelorin::meetings
