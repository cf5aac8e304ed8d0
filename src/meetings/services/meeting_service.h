#pragma once

#include "global/services/api_client.h"
#include "meetings/models/meeting.h"
#include "meetings/models/meeting_analytics_model.h"
#include "meetings/models/meeting_history_model.h"
#include "meetings/models/meeting_room.h"
#include "meetings/models/participant_model.h"
#include "meetings/models/recording_model.h"
#include "platform/json/paginated_response.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::meetings {

/// The meetings module's REST client on the shared client. Every call but publicJoinMeeting
/// sends the authentication headers, so without a stored token it throws "Token not found"
/// before anything is sent. Failures throw global::AppException with the texts below; a reply
/// that does not decode throws platform::JsonError. The stored Corvale id is used in three
/// ways: required (not stored: "Corvale ID not found" before sending), optional (not stored:
/// the query key alone or JSON null) and non-empty (not stored or empty: "Corvale ID not
/// found").
class MeetingService
{
public:
    MeetingService(QString baseUrl, platform::ProviderContainer &container);
    // Where a failure below is followed by "the body", it is the message of an error in the
    // body (global::errorMessage), or the body itself when no error stands in it.

    QString baseUrl() const { return m_api.baseUrl(); }

    /// The meetings of one day (Corvale required); "Failed to load meetings (<status>)".
    QCoro::Task<QList<Meeting>> fetchMeetingsByDate(QDate day);
    /// The meetings of one room (Corvale required), earliest start first; "Failed to load room
    /// schedules (<status>)".
    QCoro::Task<QList<Meeting>> fetchMeetingsByRoom(QString roomId);
    /// Schedules a meeting (Corvale required), start sent in UTC; "Schedule meeting failed: ".
    QCoro::Task<Meeting> scheduleMeeting(QString title,
                                         QString description,
                                         QString roomId,
                                         QDateTime start,
                                         bool recurring,
                                         std::optional<QString> recurrenceRule);
    /// Changes a meeting; "Failed to update meeting: " and the body.
    QCoro::Task<Meeting> updateMeeting(QString meetingId,
                                       QString title,
                                       QString description,
                                       QDateTime start,
                                       bool recurring,
                                       std::optional<QString> recurrenceRule);
    /// Deletes a meeting; "Failed to delete meeting (<status>)".
    QCoro::Task<void> deleteMeeting(QString meetingId);
    /// Starts a meeting in a room now; the reply object. "Start meeting failed: " and the body.
    QCoro::Task<QJsonObject>
    startInstantMeeting(QString roomId, QString title, bool video, bool audio);
    /// Starts a scheduled meeting; the reply object. "Start meeting failed: " and the body.
    QCoro::Task<QJsonObject> startScheduledMeeting(QString meetingId, bool video, bool audio);
    /// Joins by join ID ("password" only when given); "Join meeting failed: " and the body.
    QCoro::Task<QJsonObject>
    joinMeeting(QString joinId, std::optional<QString> password, bool video, bool audio);
    /// Joins without an account: no token, no Corvale header; "Public join failed: ".
    QCoro::Task<QJsonObject>
    publicJoinMeeting(QString joinId, QString displayName, std::optional<QString> password);
    /// Twenty history entries from offset (Corvale optional);
    /// "fetchMyMeetingHistory failed: <status> <body>".
    QCoro::Task<QList<MeetingHistoryModel>> fetchMyMeetingHistory(int offset);
    /// Five rooms from offset (Corvale optional); "fetchRoomsPage failed: " and the body.
    QCoro::Task<QList<MeetingRoom>> fetchRoomsPage(int offset);
    /// Creates a room (Corvale optional); "createRoom failed: " and the body.
    QCoro::Task<MeetingRoom> createRoom(QString name);
    /// Changes a room's settings (Corvale optional); "updateRoomSettings failed: ".
    QCoro::Task<MeetingRoom> updateRoomSettings(QString roomId,
                                                QString name,
                                                bool autoRecord,
                                                bool requirePassword,
                                                std::optional<QString> defaultPassword);
    /// Deletes a room; "Failed to delete room: " and the body.
    QCoro::Task<void> deleteRoom(QString roomId);
    /// A room's members as received; "Failed to load room members (<status>)".
    QCoro::Task<QList<QJsonObject>> fetchRoomMembers(QString roomId);
    /// Adds a member; any status outside 2xx: "Failed to add member: " and the body.
    QCoro::Task<void> addRoomMember(QString roomId, QString memberId, QString role);
    /// Removes a member; outside 2xx: "Failed to remove member: " and the body.
    QCoro::Task<void> removeRoomMember(QString roomId, QString memberId);
    /// Changes a member's role; outside 2xx: "Failed to change role: " and the body.
    QCoro::Task<void> changeRoomMemberRole(QString roomId, QString memberId, QString newRole);
    /// Other members of the Corvale matching the text (Corvale non-empty), entries as
    /// received; "Failed to load users: " and the body.
    QCoro::Task<QJsonArray> getOtherMembersUsers(QString search);
    /// A meeting's insights from an object or the first object of a list;
    /// "Failed to load analytics (<status>)", "No analytics found for meeting <id>",
    /// "Unexpected analytics payload".
    QCoro::Task<MeetingAnalyticsModel> fetchMeetingAnalytics(QString meetingId);
    /// "Failed to load participants (<status>)".
    QCoro::Task<QList<ParticipantModel>> fetchParticipantsForMeeting(QString meetingId);
    /// "Failed to load recordings (<status>)".
    QCoro::Task<QList<RecordingModel>> fetchRecordingsForMeeting(QString meetingId);
    /// "Failed to delete recording (<status>)".
    QCoro::Task<void> deleteRecording(QString recordingId);

private:
    using FailureText = std::function<QString(const global::HttpReply &)>;

    /// The stored Corvale id, the empty text included; "Corvale ID not found" when none is
    /// stored (after the token check).
    QCoro::Task<QString> requiredCorvaleId();
    /// The stored Corvale id, or none.
    std::optional<QString> optionalCorvaleId() const;
    /// Any 2xx status.
    static constexpr int anySuccess = 0;
    /// Sends and returns the reply when its status is status (or any 2xx for anySuccess),
    /// else throws failure's text.
    QCoro::Task<global::HttpReply>
    sendExpecting(global::ApiRequest request, int status, FailureText failure);
    /// sendExpecting, then the reply's JSON object.
    QCoro::Task<QJsonObject>
    objectExpecting(global::ApiRequest request, int status, FailureText failure);
    /// GET "meet/<resource>?meeting_id=<id>"; the body on 200, else "<prefix><status>)".
    QCoro::Task<QByteArray>
    meetingResource(QString resource, QString meetingId, QString failurePrefix);
    /// POST "meet/rooms/<id>/<action>" with body; any 2xx, else failurePrefix and the message.
    QCoro::Task<void>
    postToRoom(QString roomId, QString action, QByteArray body, QString failurePrefix);
    /// DELETE the record at segments; 204, else failure's text.
    QCoro::Task<void> deleteAt(QStringList segments, FailureText failure);

    global::ApiClient m_api;
};

} // namespace pelorin::meetings
