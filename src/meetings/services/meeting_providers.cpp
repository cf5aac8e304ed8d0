/*
 * Defines the module's providers and the loaders behind them. A loader takes the shared
 * MeetingService from meetingServiceProvider, calls one of its methods and returns the result as
 * the provider's value. Reads are keyed by a day or an id and mostly go through fetchByKey, while
 * changes are keyed by the identity of a parameter record and have a small loader each. Calls that
 * return nothing are turned into a Done by completed, so that they too have a value to wait for.
 */
#include "meeting_providers.h"

#include "global/services/api_config.h"
#include "global/services/platform_providers.h"
#include "global/services/secure_storage.h"
#include "global/services/settings_keys.h"
#include "platform/boxes/box.h"
#include "platform/json/json_text.h"
#include "platform/state/provider_container.h"
#include "platform/state/ref.h"

#include <functional>
#include <type_traits>

namespace pelorin::meetings {

namespace {

using platform::AutoDispose;
using platform::Identity;
using platform::Ref;

// Returns a shared pointer, so whoever holds the result keeps the service alive for as long as its
// request runs.
std::shared_ptr<MeetingService> service(const Ref &ref)
{
    return ref.read(meetingServiceProvider);
}

/// A family's loader: calls one service method with the family's key.
template <auto fetch, typename Key>
auto fetchByKey(Ref ref, Key key) -> std::invoke_result_t<decltype(fetch), MeetingService &, Key>
{
    // The local lives in the coroutine frame and so outlasts the await; the service method is a
    // member coroutine that still uses its object after it resumes.
    auto meetings = service(ref);
    co_return co_await std::invoke(fetch, *meetings, std::move(key));
}

/// Done once action has completed; the service is kept until then.
QCoro::Task<Done> completed(std::shared_ptr<MeetingService> keep, QCoro::Task<void> action)
{
    // An exception from the action leaves through this await, so Done is given on success alone.
    co_await std::move(action);
    // Being a by-value parameter, keep stays in the coroutine frame until the end; this line
    // merely marks it as used.
    Q_UNUSED(keep);
    co_return Done{};
}

// Finds the user's own entry by loading the room's whole member list and returning the first one
// whose id matches. A user who is not in the list gives nullopt, not an error.
QCoro::Task<std::optional<QJsonObject>> loadMembership(Ref ref, QString roomId)
{
    auto meetings = service(ref);
    const QList<QJsonObject> members = co_await meetings->fetchRoomMembers(roomId);
    // Read after the await, so the comparison uses the id stored at the time the reply has
    // arrived.
    const QJsonValue userId =
        global::settingsBox(ref.container()).value(global::SettingsKeys::userId);
    // Without a stored id there is nobody to look for, which counts as no membership.
    if (userId.isUndefined() || userId.isNull())
        co_return std::nullopt;
    // The stored value need not be a string, so it is brought to text before it is compared.
    const QString own = platform::textOfValue(userId);
    for (const QJsonObject &member : members) {
        // A numeric id never equals the stored text.
        const QJsonValue id = member.value(QStringLiteral("id"));
        if (id.isString() && id.toString() == own)
            co_return member;
    }
    co_return std::nullopt;
}

// The record is held by value in the coroutine frame, so its fields stay valid for the whole
// request. The change loaders below rely on the same.
QCoro::Task<MeetingRoom> createRoom(Ref ref, Identity<CreateRoomParams> p)
{
    auto meetings = service(ref);
    co_return co_await meetings->createRoom(p->name);
}

QCoro::Task<MeetingRoom> updateRoomSettings(Ref ref, Identity<UpdateRoomSettingsParams> p)
{
    auto meetings = service(ref);
    co_return co_await meetings->updateRoomSettings(
        p->roomId, p->name, p->autoRecord, p->requirePassword, p->defaultPassword);
}

// Not a coroutine itself: it returns the task made by completed. The local pointer ends with this
// function, so it has to be passed along, or the service could be released while the request is
// still running.
QCoro::Task<Done> deleteRoom(Ref ref, Identity<DeleteRoomParams> p)
{
    auto meetings = service(ref);
    return completed(meetings, meetings->deleteRoom(p->roomId));
}

// Follows deleteRoom, as do the two member changes after it: the service pointer travels with the
// action.
QCoro::Task<Done> addRoomMember(Ref ref, Identity<AddRoomMemberParams> p)
{
    auto meetings = service(ref);
    return completed(meetings, meetings->addRoomMember(p->roomId, p->memberId, p->role));
}

QCoro::Task<Done> removeRoomMember(Ref ref, Identity<RemoveRoomMemberParams> p)
{
    auto meetings = service(ref);
    return completed(meetings, meetings->removeRoomMember(p->roomId, p->memberId));
}

QCoro::Task<Done> changeRoomMemberRole(Ref ref, Identity<ChangeRoomMemberRoleParams> p)
{
    auto meetings = service(ref);
    return completed(meetings, meetings->changeRoomMemberRole(p->roomId, p->memberId, p->newRole));
}

QCoro::Task<Meeting> scheduleMeeting(Ref ref, Identity<ScheduleParams> p)
{
    auto meetings = service(ref);
    co_return co_await meetings->scheduleMeeting(
        p->title, p->description, p->roomId, p->start, p->recurring, p->recurrenceRule);
}

// Passes no room, unlike scheduleMeeting, because the record has none.
QCoro::Task<Meeting> updateMeeting(Ref ref, Identity<UpdateMeetingParams> p)
{
    auto meetings = service(ref);
    co_return co_await meetings->updateMeeting(
        p->meetingId, p->title, p->description, p->start, p->recurring, p->recurrenceRule);
}

// Hands on the reply's JSON object unparsed, as the other start and join loaders do.
QCoro::Task<QJsonObject> startInstant(Ref ref, Identity<StartInstantMeetingParams> p)
{
    auto meetings = service(ref);
    co_return co_await meetings->startInstantMeeting(p->roomId, p->title, p->video, p->audio);
}

QCoro::Task<QJsonObject> startScheduled(Ref ref, Identity<StartScheduledMeetingParams> p)
{
    auto meetings = service(ref);
    co_return co_await meetings->startScheduledMeeting(p->meetingId, p->video, p->audio);
}

QCoro::Task<QJsonObject> joinMeeting(Ref ref, Identity<JoinMeetingParams> p)
{
    auto meetings = service(ref);
    // The password is the second argument here although it comes last in the record.
    co_return co_await meetings->joinMeeting(p->joinId, p->password, p->video, p->audio);
}

QCoro::Task<QJsonObject> publicJoin(Ref ref, Identity<PublicJoinParams> p)
{
    auto meetings = service(ref);
    co_return co_await meetings->publicJoinMeeting(p->joinId, p->displayName, p->password);
}

} // namespace

// The base URL is worked out once, when the service is built. The environment file must be present
// by then, since the pointer is dereferenced straight away.
const platform::Provider<std::shared_ptr<MeetingService>> meetingServiceProvider{
    QStringLiteral("meetingService"), [](Ref &ref) {
        const platform::EnvFile *env = ref.read(global::envProvider);
        return std::make_shared<MeetingService>(global::ApiConfig::baseUrl(*env), ref.container());
    }};

// The key is a plain date without a time, so reads made at different hours of one day use an equal
// key.
const platform::Family<platform::FutureProvider<QList<Meeting>>, QDate> upcomingMeetingsProvider{
    QStringLiteral("upcomingMeetings"), &fetchByKey<&MeetingService::fetchMeetingsByDate, QDate>};

const platform::Family<platform::FutureProvider<QList<Meeting>>, QString> schedulesByRoomProvider{
    QStringLiteral("schedulesByRoom"), &fetchByKey<&MeetingService::fetchMeetingsByRoom, QString>};

// RoomsNotifier is given the service when it is built, which is why it needs a factory of its own;
// MeetingHistoryNotifier reads the service anew for each page.
const platform::NotifierProvider<RoomsNotifier> roomsProvider{
    QStringLiteral("rooms"), [](Ref &ref) {
        return std::make_unique<RoomsNotifier>(ref, ref.read(meetingServiceProvider));
    }};

const platform::NotifierProvider<MeetingHistoryNotifier> meetingHistoryProvider{
    QStringLiteral("meetingHistory"), AutoDispose};

// A missing or non-text value becomes the empty text here, whereas storedCorvaleId in the history
// notifier keeps "none" apart from an empty text.
const platform::Provider<QString> corvaleIdProvider{
    QStringLiteral("corvaleId"), [](Ref &ref) {
        return global::settingsBox(ref.container())
            .value(global::SettingsKeys::currentWorkspaceId)
            .toString();
    }};

const platform::Family<platform::FutureProvider<QList<QJsonObject>>, QString> roomMembersProvider{
    QStringLiteral("roomMembers"), &fetchByKey<&MeetingService::fetchRoomMembers, QString>};

// Uses its own loader because it needs the stored user id as well as the room id that fetchByKey
// would pass.
const platform::Family<platform::FutureProvider<std::optional<QJsonObject>>, QString>
    roomMembershipProvider{QStringLiteral("roomMembership"), &loadMembership};

const platform::Family<platform::FutureProvider<MeetingAnalyticsModel>, QString>
    meetingAnalyticsProvider{QStringLiteral("meetingAnalytics"),
                             &fetchByKey<&MeetingService::fetchMeetingAnalytics, QString>,
                             AutoDispose};

const platform::Family<platform::FutureProvider<QList<ParticipantModel>>, QString>
    participantListProvider{QStringLiteral("participantList"),
                            &fetchByKey<&MeetingService::fetchParticipantsForMeeting, QString>,
                            AutoDispose};

const platform::Family<platform::FutureProvider<QList<RecordingModel>>, QString>
    recordingListProvider{QStringLiteral("recordingList"),
                          &fetchByKey<&MeetingService::fetchRecordingsForMeeting, QString>,
                          AutoDispose};

// The key is a record's identity, so an entry cannot be found again without that very record.
// AutoDispose on this and the following change providers keeps used entries from piling up.
const ChangeFamily<CreateRoomParams, MeetingRoom> createRoomProvider{
    QStringLiteral("createRoom"), &createRoom, AutoDispose};
const ChangeFamily<UpdateRoomSettingsParams, MeetingRoom> updateRoomSettingsProvider{
    QStringLiteral("updateRoomSettings"), &updateRoomSettings, AutoDispose};
const ChangeFamily<DeleteRoomParams, Done> deleteRoomProvider{
    QStringLiteral("deleteRoom"), &deleteRoom, AutoDispose};
const ChangeFamily<AddRoomMemberParams, Done> addRoomMemberProvider{
    QStringLiteral("addRoomMember"), &addRoomMember, AutoDispose};
const ChangeFamily<RemoveRoomMemberParams, Done> removeRoomMemberProvider{
    QStringLiteral("removeRoomMember"), &removeRoomMember, AutoDispose};
const ChangeFamily<ChangeRoomMemberRoleParams, Done> changeRoomMemberRoleProvider{
    QStringLiteral("changeRoomMemberRole"), &changeRoomMemberRole, AutoDispose};
const ChangeFamily<ScheduleParams, Meeting> scheduleMeetingProvider{
    QStringLiteral("scheduleMeeting"), &scheduleMeeting, AutoDispose};
const ChangeFamily<UpdateMeetingParams, Meeting> updateMeetingProvider{
    QStringLiteral("updateMeeting"), &updateMeeting, AutoDispose};
const ChangeFamily<StartInstantMeetingParams, QJsonObject> startInstantMeetingProvider{
    QStringLiteral("startInstantMeeting"), &startInstant, AutoDispose};
const ChangeFamily<StartScheduledMeetingParams, QJsonObject> startScheduledMeetingProvider{
    QStringLiteral("startScheduledMeeting"), &startScheduled, AutoDispose};
const ChangeFamily<JoinMeetingParams, QJsonObject> joinMeetingProvider{
    QStringLiteral("joinMeeting"), &joinMeeting, AutoDispose};
const ChangeFamily<PublicJoinParams, QJsonObject> publicJoinMeetingProvider{
    QStringLiteral("publicJoinMeeting"), &publicJoin, AutoDispose};

} // namespace pelorin::meetings
