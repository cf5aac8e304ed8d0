#pragma once

#include "meetings/models/meeting.h"
#include "meetings/models/meeting_analytics_model.h"
#include "meetings/models/meeting_room.h"
#include "meetings/models/participant_model.h"
#include "meetings/models/recording_model.h"
#include "meetings/services/meeting_history_notifier.h"
#include "meetings/services/meeting_params.h"
#include "meetings/services/meeting_service.h"
#include "meetings/services/rooms_notifier.h"
#include "platform/state/family.h"
#include "platform/state/future_provider.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace pelorin::meetings {

/// What a change holder gives when its call returns nothing.
struct Done
{
    bool operator==(const Done &) const = default;
};

/// The one meeting service; kept.
extern const platform::Provider<std::shared_ptr<MeetingService>> meetingServiceProvider;
/// The meetings of one local calendar day; kept until reset.
extern const platform::Family<platform::FutureProvider<QList<Meeting>>, QDate>
    upcomingMeetingsProvider;
/// The meetings of one room; kept until reset.
extern const platform::Family<platform::FutureProvider<QList<Meeting>>, QString>
    schedulesByRoomProvider;
/// The rooms, paged; kept until reset (a reset starts again from the first page).
extern const platform::NotifierProvider<RoomsNotifier> roomsProvider;
/// The meeting history, paged; released once unwatched.
extern const platform::NotifierProvider<MeetingHistoryNotifier> meetingHistoryProvider;
/// The stored "currentWorkspaceId" as read at first use (the empty text when none); reset
/// only at sign-out.
extern const platform::Provider<QString> corvaleIdProvider;
/// A room's members as received; kept until reset.
extern const platform::Family<platform::FutureProvider<QList<QJsonObject>>, QString>
    roomMembersProvider;
/// The signed-in user's member object of a room, or none; a request of its own. Kept.
extern const platform::Family<platform::FutureProvider<std::optional<QJsonObject>>, QString>
    roomMembershipProvider;
/// A meeting's insights; released once unwatched.
extern const platform::Family<platform::FutureProvider<MeetingAnalyticsModel>, QString>
    meetingAnalyticsProvider;
/// A meeting's participants; released once unwatched.
extern const platform::Family<platform::FutureProvider<QList<ParticipantModel>>, QString>
    participantListProvider;
/// A meeting's recordings; released once unwatched.
extern const platform::Family<platform::FutureProvider<QList<RecordingModel>>, QString>
    recordingListProvider;

// One entry per parameter record: each call makes a fresh record, so each runs its request
// exactly once. Entries are released once their result has been awaited.
template <typename Params, typename Result>
using ChangeFamily = platform::Family<platform::FutureProvider<Result>, platform::Identity<Params>>;

extern const ChangeFamily<CreateRoomParams, MeetingRoom> createRoomProvider;
extern const ChangeFamily<UpdateRoomSettingsParams, MeetingRoom> updateRoomSettingsProvider;
extern const ChangeFamily<DeleteRoomParams, Done> deleteRoomProvider;
extern const ChangeFamily<AddRoomMemberParams, Done> addRoomMemberProvider;
extern const ChangeFamily<RemoveRoomMemberParams, Done> removeRoomMemberProvider;
extern const ChangeFamily<ChangeRoomMemberRoleParams, Done> changeRoomMemberRoleProvider;
extern const ChangeFamily<ScheduleParams, Meeting> scheduleMeetingProvider;
extern const ChangeFamily<UpdateMeetingParams, Meeting> updateMeetingProvider;
extern const ChangeFamily<StartInstantMeetingParams, QJsonObject> startInstantMeetingProvider;
extern const ChangeFamily<StartScheduledMeetingParams, QJsonObject> startScheduledMeetingProvider;
extern const ChangeFamily<JoinMeetingParams, QJsonObject> joinMeetingProvider;
extern const ChangeFamily<PublicJoinParams, QJsonObject> publicJoinMeetingProvider;

/// A fresh parameter record for a change holder.
template <typename Params>
platform::Identity<Params> params(Params value)
{
    return std::make_shared<const Params>(std::move(value));
}

} // namespace pelorin::meetings
