#pragma once

#include "global/models/record_list_model.h"
#include "meetings/models/meeting_room.h"

namespace pelorin::meetings {

/// The rooms of the rooms list, one row per room.
class RoomListModel : public global::RecordListModel<MeetingRoom>
{
    Q_OBJECT

public:
    explicit RoomListModel(QObject *parent = nullptr);

protected:
    QVariant recordData(const MeetingRoom &room, int role) const override;
};

} // namespace pelorin::meetings
