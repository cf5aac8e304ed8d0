#pragma once

#include "meetings/models/meeting_room.h"
#include "meetings/services/paged_list_state.h"

#include <QList>

namespace pelorin::meetings {

/// The rooms loaded so far, five to a page.
struct RoomsState : PagedListState<RoomsState, MeetingRoom>
{
    QList<MeetingRoom> rooms;

    static QList<MeetingRoom> &items(RoomsState &state) { return state.rooms; }
};

} // namespace pelorin::meetings
