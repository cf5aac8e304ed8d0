#pragma once

#include "meetings/models/meeting_history_model.h"
#include "meetings/services/paged_list_state.h"

#include <QList>

namespace pelorin::meetings {

/// The meeting history loaded so far, twenty entries to a page.
struct MeetingHistoryState : PagedListState<MeetingHistoryState, MeetingHistoryModel>
{
    QList<MeetingHistoryModel> meetings;

    static QList<MeetingHistoryModel> &items(MeetingHistoryState &state) { return state.meetings; }
};

} // namespace pelorin::meetings
