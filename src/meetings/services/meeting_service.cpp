/*
 * Turns calls of the meetings module into HTTP requests and their replies into models or plain
 * JSON. A public method builds an ApiRequest and sends it, directly or through a helper, by way of
 * sendExpecting, which compares the status with the expected one and throws an AppException with
 * the method's own failure text if it differs. Only then is the body parsed. The Corvale id is
 * read from the settings at each call: some requests cannot go out without it, others pass it on
 * as optional, and several do not use it.
 */
#include "meeting_service.h"

#include "global/services/secure_storage.h"
#include "global/services/settings_keys.h"
#include "global/utils/app_exception.h"
#include "meetings/models/meeting_json.h"
#include "platform/boxes/box.h"
#include "platform/date_format/iso8601.h"
#include "platform/json/json_error.h"
#include "platform/json/json_read.h"
#include "platform/json/ordered_json_object.h"

namespace pelorin::meetings {

using global::ApiRequest;
using global::HttpReply;
using platform::OrderedJsonObject;
using platform::Url;

namespace {

const QString meet = QStringLiteral("meet");
const QString meetingsPath = QStringLiteral("meetings");
const QString roomsPath = QStringLiteral("rooms");

// The failure "<prefix><status>)".
std::function<QString(const HttpReply &)> statusInBrackets(QString prefix)
{
    // The prefix brings the opening bracket: "Failed to load meetings (" with status 404 reads
    // "Failed to load meetings (404)". It is captured by copy because the function is called after
    // this one has returned.
    return [prefix](const HttpReply &reply) {
        return prefix + QString::number(reply.statusCode) + QLatin1Char(')');
    };
}

// The failure "<prefix><the message of an error in the body>", or the body itself.
std::function<QString(const HttpReply &)> withMessage(QString prefix)
{
    // The Failure object is built once and moved into the function, which is then handed the reply
    // whose text it has to find.
    return [failure = global::Failure::withMessage(std::move(prefix))](const HttpReply &reply) {
        return failure.text(reply);
    };
}

// Takes the request by value and returns it, so it can be wrapped around ApiRequest::get in a
// single expression.
ApiRequest formQuery(ApiRequest request)
{
    request.queryStyle = Url::QueryStyle::FormKeepEmpty;
    return request;
}

// GET segments?corvale=&limit=&offset=, one page of a counted list.
ApiRequest
pageRequest(const QStringList &segments, int limit, int offset, std::optional<QString> corvaleId)
{
    // The id stays an optional up to the request, so a missing one is not turned into an empty
    // text here.
    return formQuery(ApiRequest::get(segments,
                                     {{QStringLiteral("corvale"), std::move(corvaleId)},
                                      {QStringLiteral("limit"), QString::number(limit)},
                                      {QStringLiteral("offset"), QString::number(offset)}}));
}

// Parses a JSON array into records in the order received. Record needs a static fromJson; what is
// the list's name, passed along with each element.
template <typename Record>
QList<Record> recordsOf(const QByteArray &body, const QString &what)
{
    QList<Record> records;
    for (const QJsonValue &element : platform::readArray(body))
        records.append(Record::fromJson(platform::JsonFields::objectElement(element, what)));
    return records;
}

// Builds the body shared by scheduling and updating. An absent room or Corvale id leaves its key
// out altogether, which is how an update avoids naming either.
QByteArray meetingBody(const QString &title,
                       const QString &description,
                       const std::optional<QString> &roomId,
                       const QDateTime &start,
                       bool recurring,
                       const std::optional<QString> &rule,
                       const std::optional<QString> &corvaleId)
{
    OrderedJsonObject body{{QStringLiteral("title"), title},
                           {QStringLiteral("description"), description}};
    if (roomId)
        body.append(QStringLiteral("room"), *roomId);
    // The server gets UTC: 09:30 local time at two hours ahead is sent as 07:30.
    body.append(QStringLiteral("start_time"), platform::Iso8601::write(start.toUTC()));
    // "recurring" is also the type text that WeeklyRecurrence::daysOf looks for when the days are
    // read back.
    body.append(QStringLiteral("meeting_type"),
                recurring ? QStringLiteral("recurring") : QStringLiteral("scheduled"));
    // The key is present even without a rule, so an update that ends the repetition sends an empty
    // text in place of the old rule.
    body.append(QStringLiteral("recurrence_rule"), rule.value_or(QString()));
    if (corvaleId)
        body.append(QStringLiteral("corvale"), *corvaleId);
    return body.toJson();
}

} // namespace

MeetingService::MeetingService(QString baseUrl, platform::ProviderContainer &container)
    : m_api(std::move(baseUrl), container)
{}

// Being a coroutine, it reports a missing token or id through its task: the exception appears
// where the caller awaits it, before any request has been built.
QCoro::Task<QString> MeetingService::requiredCorvaleId()
{
    // Checked first, so when both are missing the message speaks of the token.
    if (!global::storedToken(m_api.container()))
        throw global::AppException(QStringLiteral("Token not found"));
    const std::optional<QString> id = optionalCorvaleId();
    if (!id)
        throw global::AppException(QStringLiteral("Corvale ID not found"));
    co_return *id;
}

std::optional<QString> MeetingService::optionalCorvaleId() const
{
    const QJsonValue value =
        global::settingsBox(m_api.container()).value(global::SettingsKeys::currentWorkspaceId);
    // An empty stored text is still a string and counts as an id; only a missing or non-text value
    // gives none.
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// The gate for replies: the caller gets one back only if its status was accepted.
QCoro::Task<HttpReply>
MeetingService::sendExpecting(ApiRequest request, int status, FailureText failure)
{
    HttpReply reply = co_await m_api.send(std::move(request));
    // anySuccess is a marker that admits 200 to 299. Any other value must match exactly, so a 200
    // fails where 201 is expected.
    const bool accepted = status == anySuccess ? reply.statusCode >= 200 && reply.statusCode < 300
                                               : reply.statusCode == status;
    // The failure function sees the whole reply, so its text can use the status or the body.
    if (!accepted)
        throw global::AppException(failure(reply));
    co_return reply;
}

QCoro::Task<QJsonObject>
MeetingService::objectExpecting(ApiRequest request, int status, FailureText failure)
{
    const HttpReply reply = co_await sendExpecting(std::move(request), status, std::move(failure));
    // Reached after the status check, so the body of a refused request is never parsed as the
    // expected object.
    co_return platform::readObject(reply.body);
}

// Fetches something that belongs to a meeting, with the id in the query and not in the path.
// Returns the raw bytes because fetchMeetingAnalytics needs the original text, while the other
// callers parse a list.
QCoro::Task<QByteArray>
MeetingService::meetingResource(QString resource, QString meetingId, QString failurePrefix)
{
    ApiRequest request =
        formQuery(ApiRequest::get({meet, resource}, {{QStringLiteral("meeting_id"), meetingId}}));
    const HttpReply reply =
        co_await sendExpecting(std::move(request), 200, statusInBrackets(failurePrefix));
    co_return reply.body;
}

QCoro::Task<void>
MeetingService::postToRoom(QString roomId, QString action, QByteArray body, QString failurePrefix)
{
    // Posts to meet/rooms/<roomId>/<action>. Any 2xx status will do, and the body of the reply is
    // ignored.
    ApiRequest request = ApiRequest::post({meet, roomsPath, roomId, action}, std::move(body));
    co_await sendExpecting(std::move(request), anySuccess, withMessage(failurePrefix));
}

QCoro::Task<void> MeetingService::deleteAt(QStringList segments, FailureText failure)
{
    // Only 204 counts as deleted; a 200 would raise the failure.
    co_await sendExpecting(ApiRequest::remove(std::move(segments)), 204, std::move(failure));
}

QCoro::Task<QList<Meeting>> MeetingService::fetchMeetingsByDate(QDate day)
{
    // Awaited before the request is built, so without a token or an id nothing is sent.
    const QString corvaleId = co_await requiredCorvaleId();
    // The day goes out as a calendar date such as 2025-03-09, with no time and no conversion to
    // UTC, unlike the start time in meetingBody. Instant meetings are excluded by the query.
    ApiRequest request = formQuery(
        ApiRequest::get({meet, meetingsPath},
                        {{QStringLiteral("corvale"), corvaleId},
                         {QStringLiteral("start_date"), day.toString(QStringLiteral("yyyy-MM-dd"))},
                         {QStringLiteral("exclude"), QStringLiteral("instant")}}));
    const HttpReply reply = co_await sendExpecting(
        std::move(request), 200, statusInBrackets(QStringLiteral("Failed to load meetings (")));
    co_return recordsOf<Meeting>(reply.body, QStringLiteral("meetings"));
}

QCoro::Task<QList<Meeting>> MeetingService::fetchMeetingsByRoom(QString roomId)
{
    const QString corvaleId = co_await requiredCorvaleId();
    // Filters by room in place of the start date, so the reply is not limited to one day.
    ApiRequest request =
        formQuery(ApiRequest::get({meet, meetingsPath},
                                  {{QStringLiteral("corvale"), corvaleId},
                                   {QStringLiteral("room"), roomId},
                                   {QStringLiteral("exclude"), QStringLiteral("instant")}}));
    const HttpReply reply =
        co_await sendExpecting(std::move(request),
                               200,
                               statusInBrackets(QStringLiteral("Failed to load room schedules (")));
    // Held earliest first: the schedule's redraws then only cut it, never sort it again.
    QList<Meeting> meetings = recordsOf<Meeting>(reply.body, QStringLiteral("meetings"));
    Meeting::sortByStart(meetings);
    co_return meetings;
}

QCoro::Task<Meeting> MeetingService::scheduleMeeting(QString title,
                                                     QString description,
                                                     QString roomId,
                                                     QDateTime start,
                                                     bool recurring,
                                                     std::optional<QString> recurrenceRule)
{
    const QString corvaleId = co_await requiredCorvaleId();
    // Room and Corvale id are both given here, so both keys appear in the body.
    ApiRequest request = ApiRequest::post(
        {meet, meetingsPath},
        meetingBody(title, description, roomId, start, recurring, recurrenceRule, corvaleId));
    // Creation must answer 201, and its body is the saved meeting, which becomes the result.
    co_return Meeting::fromJson(co_await objectExpecting(
        std::move(request), 201, withMessage(QStringLiteral("Schedule meeting failed: "))));
}

QCoro::Task<Meeting> MeetingService::updateMeeting(QString meetingId,
                                                   QString title,
                                                   QString description,
                                                   QDateTime start,
                                                   bool recurring,
                                                   std::optional<QString> recurrenceRule)
{
    // The meeting is named by the path alone. Both nullopt arguments keep room and Corvale id out
    // of the body, so this call works without a stored id.
    ApiRequest request = ApiRequest::patch(
        {meet, meetingsPath, meetingId},
        meetingBody(
            title, description, std::nullopt, start, recurring, recurrenceRule, std::nullopt));
    co_return Meeting::fromJson(co_await objectExpecting(
        std::move(request), 200, withMessage(QStringLiteral("Failed to update meeting: "))));
}

QCoro::Task<void> MeetingService::deleteMeeting(QString meetingId)
{
    // Returns the task of deleteAt without being a coroutine. That holds because deleteAt takes
    // its arguments by value and keeps them in its own frame.
    return deleteAt({meet, meetingsPath, meetingId},
                    statusInBrackets(QStringLiteral("Failed to delete meeting (")));
}

QCoro::Task<QJsonObject>
MeetingService::startInstantMeeting(QString roomId, QString title, bool video, bool audio)
{
    // The dynamic id is switched off for each instant meeting; callers have no say in it.
    const OrderedJsonObject body{{QStringLiteral("room_id"), roomId},
                                 {QStringLiteral("title"), title},
                                 {QStringLiteral("video_enabled"), video},
                                 {QStringLiteral("audio_enabled"), audio},
                                 {QStringLiteral("use_dynamic_id"), false}};
    ApiRequest request = ApiRequest::post(
        {meet, meetingsPath, QStringLiteral("start-instant-meeting")}, body.toJson());
    // The request is moved into the returned task, so nothing local is needed once this function
    // has returned.
    return objectExpecting(
        std::move(request), 201, withMessage(QStringLiteral("Start meeting failed: ")));
}

QCoro::Task<QJsonObject>
MeetingService::startScheduledMeeting(QString meetingId, bool video, bool audio)
{
    // The id travels as "meeting_pk" here, while the join calls send their joinId as "meeting_id";
    // the two keys are not interchangeable.
    const OrderedJsonObject body{{QStringLiteral("meeting_pk"), meetingId},
                                 {QStringLiteral("video_enabled"), video},
                                 {QStringLiteral("audio_enabled"), audio}};
    ApiRequest request = ApiRequest::post(
        {meet, meetingsPath, QStringLiteral("start-scheduled-meeting")}, body.toJson());
    return objectExpecting(
        std::move(request), 201, withMessage(QStringLiteral("Start meeting failed: ")));
}

QCoro::Task<QJsonObject>
MeetingService::joinMeeting(QString joinId, std::optional<QString> password, bool video, bool audio)
{
    OrderedJsonObject body{{QStringLiteral("meeting_id"), joinId}};
    // Without a password the key is left out, which differs from sending an empty one.
    if (password)
        body.append(QStringLiteral("password"), *password);
    body.append(QStringLiteral("video_enabled"), video);
    body.append(QStringLiteral("audio_enabled"), audio);
    body.append(QStringLiteral("t"), QStringLiteral("u"));
    // The authentication headers already carry "Content-Type: application/json".
    ApiRequest request =
        ApiRequest::post({meet, meetingsPath, QStringLiteral("join")}, body.toJson());
    return objectExpecting(
        std::move(request), 200, withMessage(QStringLiteral("Join meeting failed: ")));
}

QCoro::Task<QJsonObject> MeetingService::publicJoinMeeting(QString joinId,
                                                           QString displayName,
                                                           std::optional<QString> password)
{
    // Takes no media choice from the caller: a public join asks for video and audio to be off.
    OrderedJsonObject body{{QStringLiteral("meeting_id"), joinId},
                           {QStringLiteral("display_name"), displayName},
                           {QStringLiteral("video_enabled"), false},
                           {QStringLiteral("audio_enabled"), false}};
    if (password)
        body.append(QStringLiteral("password"), *password);
    ApiRequest request =
        ApiRequest::post({meet, QStringLiteral("public_join_meeting")}, body.toJson());
    // With custom headers the content type is stated here by hand, since this request does not use
    // the authentication headers that carry it for joinMeeting.
    request.headers = ApiRequest::Headers::Custom;
    request.extraHeaders = {{"Content-Type", "application/json; charset=utf-8"}};
    return objectExpecting(
        std::move(request), 200, withMessage(QStringLiteral("Public join failed: ")));
}

QCoro::Task<QList<MeetingHistoryModel>> MeetingService::fetchMyMeetingHistory(int offset)
{
    // The limit of 20 must equal MeetingHistoryNotifier::pageSize. The notifier takes a page of
    // any other size for the last one, so a limit of 10 here would end the history after ten
    // entries.
    ApiRequest request = pageRequest(
        {meet, meetingsPath, QStringLiteral("my-meetings")}, 20, offset, optionalCorvaleId());
    // This failure text gives both the status and the reply's text, as in "fetchMyMeetingHistory
    // failed: 500 ...".
    const QJsonObject page =
        co_await objectExpecting(std::move(request), 200, [](const HttpReply &failed) {
            return QStringLiteral("fetchMyMeetingHistory failed: ")
                   + QString::number(failed.statusCode) + QLatin1Char(' ') + failed.text();
        });
    // Only the entries are passed on; the caller has to tell from their number whether more pages
    // follow.
    co_return platform::PaginatedResponse<MeetingHistoryModel>::fromCountedJson(
        page, &MeetingHistoryModel::fromJson)
        .results;
}

QCoro::Task<QList<MeetingRoom>> MeetingService::fetchRoomsPage(int offset)
{
    // Rooms come five to a page, so successive pages start at offsets 0, 5, 10 and so on. The id
    // is optional, and its absence does not stop the request.
    ApiRequest request = pageRequest({meet, roomsPath}, 5, offset, optionalCorvaleId());
    const QJsonObject page = co_await objectExpecting(
        std::move(request), 200, withMessage(QStringLiteral("fetchRoomsPage failed: ")));
    co_return platform::PaginatedResponse<MeetingRoom>::fromCountedJson(page,
                                                                        &MeetingRoom::fromJson)
        .results;
}

QCoro::Task<MeetingRoom> MeetingService::createRoom(QString name)
{
    // The description is written as an explicit null, because this method has no parameter for
    // one.
    const OrderedJsonObject body{{QStringLiteral("name"), name},
                                 {QStringLiteral("description"), nullptr},
                                 {QStringLiteral("corvale"), optionalCorvaleId()}};
    ApiRequest request = ApiRequest::post({meet, roomsPath}, body.toJson());
    co_return MeetingRoom::fromJson(co_await objectExpecting(
        std::move(request), 201, withMessage(QStringLiteral("createRoom failed: "))));
}

QCoro::Task<MeetingRoom> MeetingService::updateRoomSettings(QString roomId,
                                                            QString name,
                                                            bool autoRecord,
                                                            bool requirePassword,
                                                            std::optional<QString> defaultPassword)
{
    OrderedJsonObject body{{QStringLiteral("name"), name},
                           {QStringLiteral("corvale"), optionalCorvaleId()},
                           {QStringLiteral("auto_record"), autoRecord},
                           {QStringLiteral("require_password"), requirePassword}};
    // A password is sent only together with the requirement. With requirePassword false, a given
    // default password is dropped.
    if (requirePassword && defaultPassword)
        body.append(QStringLiteral("default_password"), *defaultPassword);
    ApiRequest request = ApiRequest::patch({meet, roomsPath, roomId}, body.toJson());
    co_return MeetingRoom::fromJson(co_await objectExpecting(
        std::move(request), 200, withMessage(QStringLiteral("updateRoomSettings failed: "))));
}

QCoro::Task<void> MeetingService::deleteRoom(QString roomId)
{
    // Shares deleteAt with deleteMeeting but takes the failure text from the reply's message, not
    // from its status.
    return deleteAt({meet, roomsPath, roomId},
                    withMessage(QStringLiteral("Failed to delete room: ")));
}

QCoro::Task<QList<QJsonObject>> MeetingService::fetchRoomMembers(QString roomId)
{
    ApiRequest request = ApiRequest::get({meet, roomsPath, roomId, QStringLiteral("members")});
    const HttpReply reply = co_await sendExpecting(
        std::move(request), 200, statusInBrackets(QStringLiteral("Failed to load room members (")));
    // Members stay plain JSON objects, which lets loadMembership check the type of "id" before
    // comparing it.
    QList<QJsonObject> members;
    const QString key = QStringLiteral("members");
    for (const QJsonValue &element : platform::readArray(reply.body))
        members.append(platform::JsonFields::objectElement(element, key));
    co_return members;
}

QCoro::Task<void> MeetingService::addRoomMember(QString roomId, QString memberId, QString role)
{
    const OrderedJsonObject body{{QStringLiteral("member_id"), memberId},
                                 {QStringLiteral("role"), role}};
    // Adding, removing and changing a role differ only in the action segment, the body and the
    // failure prefix; postToRoom does the rest.
    return postToRoom(roomId,
                      QStringLiteral("add_member"),
                      body.toJson(),
                      QStringLiteral("Failed to add member: "));
}

QCoro::Task<void> MeetingService::removeRoomMember(QString roomId, QString memberId)
{
    // Removal is a POST to an action with the member in the body, not a DELETE, so success is any
    // 2xx and not just 204.
    const OrderedJsonObject body{{QStringLiteral("member_id"), memberId}};
    return postToRoom(roomId,
                      QStringLiteral("remove_member"),
                      body.toJson(),
                      QStringLiteral("Failed to remove member: "));
}

QCoro::Task<void>
MeetingService::changeRoomMemberRole(QString roomId, QString memberId, QString newRole)
{
    // The role key is "new_role" here but "role" when a member is added.
    const OrderedJsonObject body{{QStringLiteral("member_id"), memberId},
                                 {QStringLiteral("new_role"), newRole}};
    return postToRoom(roomId,
                      QStringLiteral("change_role"),
                      body.toJson(),
                      QStringLiteral("Failed to change role: "));
}

QCoro::Task<QJsonArray> MeetingService::getOtherMembersUsers(QString search)
{
    // Uses the check of m_api and not requiredCorvaleId, and sends the id as "corvale_id" where
    // the meeting requests use "corvale".
    const QString corvaleId = co_await m_api.requireCorvaleId();
    ApiRequest request = formQuery(ApiRequest::get(
        {QStringLiteral("users"), QStringLiteral("other-members")},
        {{QStringLiteral("corvale_id"), corvaleId}, {QStringLiteral("search"), search}}));
    const HttpReply reply = co_await sendExpecting(
        std::move(request), 200, withMessage(QStringLiteral("Failed to load users: ")));
    // The users are returned as the received array, with no check of its elements.
    co_return platform::readArray(reply.body);
}

// Accepts two shapes of reply: an object is the analytics itself, and of a list the first entry is
// used and the rest ignored.
QCoro::Task<MeetingAnalyticsModel> MeetingService::fetchMeetingAnalytics(QString meetingId)
{
    const QByteArray body = co_await meetingResource(
        QStringLiteral("analytics"), meetingId, QStringLiteral("Failed to load analytics ("));
    // Parsed to learn the shape; the model is then read from the original text, not from this
    // value.
    const QJsonValue payload = platform::readValue(body);
    if (payload.isArray()) {
        // Splits the list into the raw text of its elements, so the model receives the first one
        // as it was sent.
        const QList<QByteArray> entries = platform::readRawElements(body);
        // An empty list gets a message of its own and must be caught before entries.first(), which
        // needs an element.
        if (entries.isEmpty()) {
            throw global::AppException(QStringLiteral("No analytics found for meeting ")
                                       + meetingId);
        }
        // Only the first element is checked: [5, {}] fails although an object follows.
        if (!payload.toArray().first().isObject())
            throw platform::JsonError(QStringLiteral("The analytics list holds no object"));
        co_return MeetingAnalyticsModel::fromJsonText(entries.first());
    }
    if (payload.isObject())
        co_return MeetingAnalyticsModel::fromJsonText(body);
    // A payload that is neither a list nor an object, such as a bare number, ends here.
    throw global::AppException(QStringLiteral("Unexpected analytics payload"));
}

QCoro::Task<QList<ParticipantModel>> MeetingService::fetchParticipantsForMeeting(QString meetingId)
{
    const QByteArray body = co_await meetingResource(
        QStringLiteral("participants"), meetingId, QStringLiteral("Failed to load participants ("));
    // An empty array gives an empty list, not an error as with the analytics; recordings behave
    // the same.
    co_return recordsOf<ParticipantModel>(body, QStringLiteral("participants"));
}

QCoro::Task<QList<RecordingModel>> MeetingService::fetchRecordingsForMeeting(QString meetingId)
{
    const QByteArray body = co_await meetingResource(
        QStringLiteral("recordings"), meetingId, QStringLiteral("Failed to load recordings ("));
    co_return recordsOf<RecordingModel>(body, QStringLiteral("recordings"));
}

QCoro::Task<void> MeetingService::deleteRecording(QString recordingId)
{
    // Needs the recording's id alone; the meeting it belongs to is not part of the path.
    return deleteAt({meet, QStringLiteral("recordings"), recordingId},
                    statusInBrackets(QStringLiteral("Failed to delete recording (")));
}

} // namespace pelorin::meetings
