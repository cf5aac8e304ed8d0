#pragma once

#include "meetings/services/rooms_state.h"
#include "platform/state/notifier.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace pelorin::meetings {

class MeetingService;

/// Pages through the user's rooms, five at a time; one page request at a time. Starts the first
/// page when created; a fresh start is a reset of roomsProvider. Never throws: a failure becomes
/// the state's error text ("Exception: " and the message).
class RoomsNotifier : public platform::Notifier<RoomsState>
{
    Q_OBJECT

public:
    static constexpr int pageSize = 5;

    RoomsNotifier(platform::Ref ref, std::shared_ptr<MeetingService> service);

    /// The next page after the rooms held; does nothing while loading or without more pages.
    QCoro::Task<void> loadMore();

private:
    QCoro::Task<void> loadInitial();

    std::shared_ptr<MeetingService> m_service;
};

} // namespace pelorin::meetings
