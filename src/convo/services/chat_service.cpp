/*
 * Builds HTTP requests for chat channels, messages, attachments and huddles, sends them through
 * the one ApiClient member and reads the replies into model objects. The helpers at the top put
 * together path, body and accepted statuses; a method then awaits the client call that fits its
 * reply, such as an object, a list or no content. Paging works by links the server sends:
 * pageAddress judges a link both before it is followed and before it is handed out in a page.
 * Between calls the service keeps no state but that client. A request must be complete, with
 * query, parts and deadline, before it is moved into the client.
 */
#include "chat_service.h"

#include "global/services/api_client.h"
#include "global/utils/app_exception.h"
#include "platform/json/json_error.h"
#include "platform/json/json_fields.h"
#include "platform/json/json_read.h"
#include "platform/json/ordered_json_array.h"
#include "platform/json/ordered_json_object.h"
#include "platform/state/provider_container.h"
#include "platform/url/url.h"

namespace pelorin::convo {

using global::ApiRequest;
using global::AppException;
using global::Failure;
using global::HttpReply;
using global::MultipartPart;
using Reader = platform::JsonFields;

namespace {

// These are path segments without slashes. channelsSegment also names the list in getTeams when an
// element cannot be read, so changing it changes that text too.
const QString chatSegment = QStringLiteral("chat");
const QString channelsSegment = QStringLiteral("channels");
const QString messagesSegment = QStringLiteral("messages");

/// A channel's or message's address under "chat", with the action after the id when given.
QStringList recordPath(const QString &kind, const QString &id, const QString &action)
{
    // Channel "42" with action "star" gives chat, channels, 42, star. Without an action the path
    // ends at the id and addresses the record itself, which is what the delete, archive and group
    // info calls use.
    QStringList segments{chatSegment, kind, id};
    if (!action.isEmpty())
        segments.append(action);
    return segments;
}

// The default empty action matters: recordPath then adds no fourth segment, so channelPath(id) is
// the channel itself and not an action on it.
QStringList channelPath(const QString &channelId, const QString &action = QString())
{
    return recordPath(channelsSegment, channelId, action);
}

QStringList messagePath(const QString &messageId, const QString &action = QString())
{
    return recordPath(messagesSegment, messageId, action);
}

/// Chat queries write an empty value as "key=": only a none value stands alone.
ApiRequest chatQuery(ApiRequest request)
{
    request.queryStyle = platform::Url::QueryStyle::FormKeepEmpty;
    return request;
}

/// The records of a reply's list; key names the list in a failure's text.
template <typename Record>
QList<Record> readRecords(const QJsonArray &list, const QString &key)
{
    // Order and count follow the reply. No element is skipped: if reading one throws, the records
    // read so far are lost with it and the caller gets no partial list.
    QList<Record> records;
    for (const QJsonValue &element : list)
        records.append(Record::fromJson(Reader::objectElement(element, key)));
    return records;
}

/// A POST without a body that succeeds with 200.
ApiRequest bareAction(QStringList segments, const QString &failurePrefix)
{
    // The channel or message in the path is the whole message to the server, so this suits actions
    // such as "star" or "pin" that need no further data. The prefix becomes the start of the error
    // text for any status but 200.
    return ApiRequest::post(std::move(segments))
        .expecting({200}, Failure::withMessage(failurePrefix));
}

/// The PATCH that archives or unarchives a channel.
ApiRequest archiving(const QString &channelId, bool archived, const QString &failurePrefix)
{
    // The body holds the one field that changes, so the PATCH names nothing else of the channel.
    // Both directions share this address and differ only in the boolean.
    platform::OrderedJsonObject body;
    body.append(QStringLiteral("is_archived"), archived);
    return ApiRequest::patch(channelPath(channelId), body.toJson())
        .expecting({200}, Failure::withMessage(failurePrefix));
}

/// A team member change: the user and, when given, the role, posted to the channel's action.
ApiRequest memberChange(const QString &channelId,
                        const QString &action,
                        const QString &userId,
                        const std::optional<QString> &role,
                        QList<int> statuses,
                        const QString &failurePrefix)
{
    // With a role the body is {"user_id": "7", "role": "admin"}; without one it is {"user_id":
    // "7"}. The role key is left out and not written as null, which is how removeTeamMember uses
    // it.
    platform::OrderedJsonObject body;
    body.append(QStringLiteral("user_id"), userId);
    if (role)
        body.append(QStringLiteral("role"), *role);
    return ApiRequest::post(channelPath(channelId, action), body.toJson())
        .expecting(std::move(statuses), Failure::withMessage(failurePrefix));
}

// The last two fields are the file name and content type, as the attachment parts in sendMessage
// show. They stay empty here because this is a plain form field, with its text in UTF-8.
MultipartPart textPart(const QString &name, const QString &value)
{
    return MultipartPart{name, value.toUtf8(), QString(), QByteArray()};
}

// Lets pageAddress treat a port that is written out and one that is left out as equal. The
// comparison is with lower-case names, which is how QUrl stores a scheme. For other schemes -1
// stands for "no port", as in QUrl::port(), so two such addresses without a port still match.
int defaultPort(const QString &scheme)
{
    if (scheme == QLatin1String("https") || scheme == QLatin1String("wss"))
        return 443;
    if (scheme == QLatin1String("http") || scheme == QLatin1String("ws"))
        return 80;
    return -1;
}

} // namespace

// The base address is kept only in the client. pageAddress reads it back from there, so links are
// measured against the same address the client was given.
ChatService::ChatService(QString baseUrl, platform::ProviderContainer &container)
    : m_api(std::move(baseUrl), container)
{}

// Used on both sides of paging: the "ByUrl" methods call it to decide whether to send, and the
// page readers call it to decide whether a "next" link may stay. Both must use the same rule, or a
// page could offer a link that then yields nothing.
std::optional<QUrl> ChatService::pageAddress(const QString &link) const
{
    const QUrl given = platform::Url::parse(link);
    if (!given.isValid())
        return std::nullopt;
    // A link starting with "//" names a host but no scheme, so it is not relative. The text test
    // is needed besides the host test because "///path" has an empty host as well. Such links fall
    // through to the origin comparison and fail there, as their scheme is empty.
    if (given.scheme().isEmpty() && given.host().isEmpty()
        && !link.startsWith(QLatin1String("//"))) {
        // Relative: after the base address, as the first page's link is written.
        QString joined = m_api.baseUrl();
        // The link is joined as text and not resolved as a browser would do it. A path within the
        // base address is therefore kept even when the link starts with "/": base "B/api" with
        // "/chat" or "chat" gives "B/api/chat" both times.
        if (!link.startsWith(QLatin1Char('/')))
            joined += QLatin1Char('/');
        const QUrl address = platform::Url::parse(joined + link);
        if (!address.isValid())
            return std::nullopt;
        return address;
    }
    const QUrl base = platform::Url::parse(m_api.baseUrl());
    // Scheme, host and port must all agree. An https base without a port and an https link with
    // port 443 both count as 443 and match; the same host over http does not, since the schemes
    // differ. The path plays no part.
    const bool sameOrigin =
        given.scheme() == base.scheme() && given.host() == base.host()
        && given.port(defaultPort(given.scheme())) == base.port(defaultPort(base.scheme()));
    if (!sameOrigin)
        return std::nullopt;
    return given;
}

// The shared ending of the calls that answer with one channel. Accepted statuses and failure text
// come from the caller's expecting(), so only the JSON is left to read. The request is taken by
// value because it must live in the coroutine while the call is suspended.
QCoro::Task<Chat> ChatService::channelReply(ApiRequest request)
{
    const QJsonObject reply = co_await m_api.object(std::move(request));
    co_return Chat::fromJson(reply);
}

QCoro::Task<QList<Chat>> ChatService::getTeams()
{
    // Must come before the request is built, since the id goes into the query. Calls that can do
    // without a Corvale use currentCorvaleId() instead and test for an empty string.
    const QString corvaleId = co_await m_api.requireCorvaleId();
    ApiRequest request =
        chatQuery(ApiRequest::get({chatSegment, channelsSegment},
                                  {{QStringLiteral("corvale_id"), corvaleId}}))
            .expecting({200}, Failure::withMessage(QStringLiteral("Failed to load teams: ")));
    const auto reply = co_await m_api.array(std::move(request));
    // The reply is a bare list with no key of its own, so the path segment serves as its name in
    // an error text.
    co_return readRecords<Chat>(reply, channelsSegment);
}

QCoro::Task<void> ChatService::markRead(QString channelId)
{
    const QString failure = QStringLiteral("Failed to mark channel read: ");
    ApiRequest request = bareAction(channelPath(channelId, QStringLiteral("mark_read")), failure);
    co_await m_api.noContent(std::move(request));
}

QCoro::Task<Message> ChatService::sendMessage(QString channelId,
                                              QString content,
                                              std::optional<QList<ChatFile>> files,
                                              QString tempId)
{
    const QString corvaleId = co_await m_api.requireCorvaleId();
    const QStringList path{chatSegment, messagesSegment};
    ApiRequest request;
    // An empty file list counts the same as none, so such a message goes out as JSON. Both
    // branches carry the same four fields under the same names; a field added to one belongs in
    // the other too.
    if (!files || files->isEmpty()) {
        platform::OrderedJsonObject body;
        body.append(QStringLiteral("channel"), channelId);
        body.append(QStringLiteral("content"), content);
        body.append(QStringLiteral("corvale"), corvaleId);
        body.append(QStringLiteral("temp_id"), tempId);
        request =
            ApiRequest::post(path, body.toJson())
                .plain()
                .expecting({201}, Failure::withMessage(QStringLiteral("Failed to send message: ")));
    } else {
        QList<MultipartPart> parts{textPart(QStringLiteral("channel"), channelId),
                                   textPart(QStringLiteral("content"), content),
                                   textPart(QStringLiteral("corvale"), corvaleId),
                                   textPart(QStringLiteral("temp_id"), tempId)};
        // All parts are gathered before the request is sent, so one unreadable file stops the
        // whole message: with three files and no bytes in the third, the throw comes on the third
        // turn and neither text nor files are posted.
        for (const ChatFile &file : std::as_const(*files)) {
            if (!file.bytes)
                throw AppException(QStringLiteral("File has no content: ") + file.name);
            // Every file uses the same part name, "attachments", and is told apart by its file
            // name. The content type is the general one for bytes, whatever the file holds.
            parts.append(MultipartPart{
                QStringLiteral("attachments"), *file.bytes, file.name, "application/octet-stream"});
        }
        request = ApiRequest::post(path).plain().expecting(
            {201}, Failure::withMessage(QStringLiteral("Failed to send with attachments: ")));
        request.parts = std::move(parts);
    }
    // The user watches it go: a reply that trickles in must not keep it on its way for ever.
    request.wholeDeadline = true;
    const auto reply = co_await m_api.object(std::move(request));
    co_return Message::fromJson(reply);
}

QCoro::Task<PaginatedMessageResponse> ChatService::getMessagesByUrl(QString url)
{
    const std::optional<QUrl> address = pageAddress(url);
    // A refused link is not an error: the caller sees an empty page without a next one, so its
    // paging simply ends.
    if (!address)
        co_return PaginatedMessageResponse{};
    // Only the address is set, since the link already carries its own query with channel and
    // position. No expecting() is given either, so the checks on the body below decide whether
    // this is a page.
    ApiRequest request;
    request.address = *address;
    // The page's shape is tested, not its status.
    const HttpReply reply = co_await m_api.send(std::move(request));

    const QJsonObject page = platform::readObject(reply.body);
    // Read only to check the page's shape.
    Reader::optionalText(page, QStringLiteral("previous"));
    // The value is not used. An error object such as {"detail": "..."} has no count, and this is
    // where it is turned down instead of passing for a page.
    Reader::requiredInteger(page, QStringLiteral("count"));
    PaginatedMessageResponse response =
        PaginatedMessageResponse::fromJson(page, &Message::fromJson);
    // Dropping the link here makes this the last page at once. Otherwise the caller would believe
    // there is more and would ask once again, only to get an empty page.
    if (response.next && !pageAddress(*response.next))
        response.next.reset();
    co_return response;
}

QCoro::Task<QList<Message>> ChatService::getPinnedMessages(QString channelId)
{
    // "corvale" must stay the last item, because the id is filled in below through query.last().
    // It starts as none, so without a stored Corvale the key is still sent, standing alone without
    // "=".
    ApiRequest request =
        chatQuery(ApiRequest::get({chatSegment, messagesSegment},
                                  {{QStringLiteral("channel"), channelId},
                                   {QStringLiteral("pinned"), QStringLiteral("true")},
                                   {QStringLiteral("corvale"), std::nullopt}}))
            .expecting({200},
                       Failure::withMessage(QStringLiteral("Failed to load pinned messages: ")));
    const QString corvaleId = m_api.currentCorvaleId();
    if (!corvaleId.isEmpty())
        request.query.last().second = corvaleId;
    const QJsonObject reply = co_await m_api.object(std::move(request));
    const QString key = QStringLiteral("results");
    // QJsonObject::value() gives an undefined value for a missing key, so a reply without
    // "results" fails here just like one where it is not a list. An empty list passes and gives no
    // messages.
    if (!reply.value(key).isArray())
        throw platform::JsonError(QStringLiteral("\"results\" is not a list"));
    co_return readRecords<Message>(reply.value(key).toArray(), key);
}

// The request does not say whether to pin or unpin, so the outcome depends on the state the server
// holds. Repeating a call is therefore not the same as making it once.
QCoro::Task<void> ChatService::togglePin(QString messageId)
{
    const QString failure = QStringLiteral("Failed to toggle pin: ");
    ApiRequest request = bareAction(messagePath(messageId, QStringLiteral("pin")), failure);
    co_await m_api.noContent(std::move(request));
}

// As with togglePin, adding and taking back use the same request: the emoji and the message are
// sent, but not which of the two is wanted.
QCoro::Task<void> ChatService::reactToMessage(QString emoji, QString messageId)
{
    platform::OrderedJsonObject body;
    body.append(QStringLiteral("emoji"), emoji);
    ApiRequest request =
        ApiRequest::post(messagePath(messageId, QStringLiteral("react")), body.toJson())
            .expecting({200}, Failure::withMessage(QStringLiteral("Failed to react: ")));
    co_await m_api.noContent(std::move(request));
}

QCoro::Task<void> ChatService::deleteMessage(QString messageId, bool forEveryone)
{
    ApiRequest request =
        ApiRequest::remove(messagePath(messageId))
            .expecting({204}, Failure::withMessage(QStringLiteral("Delete failed: ")));
    // The scope goes into the query because the DELETE has no body. It is set after building since
    // remove() is given just the path here, and the style line below does what chatQuery does for
    // the GET calls.
    request.query = {
        {QStringLiteral("scope"), forEveryone ? QStringLiteral("all") : QStringLiteral("me")}};
    request.queryStyle = platform::Url::QueryStyle::FormKeepEmpty;
    co_await m_api.noContent(std::move(request));
}

QCoro::Task<Chat> ChatService::startDirectChat(QString userId)
{
    const QString corvaleId = m_api.currentCorvaleId();
    platform::OrderedJsonObject body;
    body.append(QStringLiteral("channel_type"), QStringLiteral("direct"));
    // A list of one: the other user alone is named, not the signed-in one.
    body.append(QStringLiteral("members"), QStringList{userId});
    // A missing Corvale does not stop a direct chat. The key is written as null and not left out
    // or sent as an empty string, so the body has the same keys in both cases.
    body.append(QStringLiteral("corvale"),
                corvaleId.isEmpty() ? platform::JsonFragment(nullptr)
                                    : platform::JsonFragment(corvaleId));
    ApiRequest request =
        ApiRequest::post({chatSegment, channelsSegment}, body.toJson())
            .expecting({201}, Failure::withMessage(QStringLiteral("Failed to start chat: ")));
    co_return co_await channelReply(std::move(request));
}

QCoro::Task<Chat> ChatService::createTeamChannel(QList<Member> members, QString name)
{
    // Unlike the other calls, the Corvale is checked before the token.
    const QString corvaleId = m_api.currentCorvaleId();
    // An early throw here means no request is built. A direct chat may go without a Corvale, but a
    // team may not.
    if (corvaleId.isEmpty())
        throw AppException(QStringLiteral("Corvale ID not found"));
    QStringList ids;
    // Ids are passed on in the order given. Duplicates are not removed, and an empty member list
    // sends an empty array.
    for (const Member &member : std::as_const(members))
        ids.append(member.id());
    platform::OrderedJsonObject body;
    body.append(QStringLiteral("name"), name);
    body.append(QStringLiteral("channel_type"), QStringLiteral("group"));
    body.append(QStringLiteral("members"), ids);
    body.append(QStringLiteral("corvale"), corvaleId);
    ApiRequest request =
        ApiRequest::post({chatSegment, channelsSegment}, body.toJson())
            .expecting({201}, Failure::withMessage(QStringLiteral("Failed to create team: ")));
    co_return co_await channelReply(std::move(request));
}

QCoro::Task<void> ChatService::deleteChannel(QString channelId)
{
    // The same address as getGroupInfo and the archive calls; only the HTTP method sets them
    // apart.
    ApiRequest request =
        ApiRequest::remove(channelPath(channelId))
            .expecting({204}, Failure::withMessage(QStringLiteral("Failed to delete channel: ")));
    co_await m_api.noContent(std::move(request));
}

QCoro::Task<void> ChatService::archiveChannel(QString channelId)
{
    const QString failure = QStringLiteral("Failed to archive chat: ");
    co_await m_api.noContent(archiving(channelId, true, failure));
}

QCoro::Task<void> ChatService::unarchiveChannel(QString channelId)
{
    const QString failure = QStringLiteral("Failed to unarchive chat: ");
    co_await m_api.noContent(archiving(channelId, false, failure));
}

QCoro::Task<void> ChatService::starChannel(QString channelId)
{
    const QString failure = QStringLiteral("Failed to star channel: ");
    ApiRequest request = bareAction(channelPath(channelId, QStringLiteral("star")), failure);
    co_await m_api.noContent(std::move(request));
}

QCoro::Task<void> ChatService::unstarChannel(QString channelId)
{
    const QString failure = QStringLiteral("Failed to unstar channel: ");
    ApiRequest request = bareAction(channelPath(channelId, QStringLiteral("unstar")), failure);
    co_await m_api.noContent(std::move(request));
}

QCoro::Task<QList<Member>> ChatService::getChannelMembers(QString channelId)
{
    ApiRequest request =
        ApiRequest::get(channelPath(channelId, QStringLiteral("members")))
            .expecting({200}, Failure::fixed(QStringLiteral("Failed to load members")));
    const QList<QJsonObject> list = co_await m_api.objects(std::move(request));
    QList<Member> members;
    // objects() already yields JSON objects, so the element check that readRecords makes is not
    // needed here.
    for (const QJsonObject &member : list)
        members.append(Member::fromJson(member));
    co_return members;
}

// All three parameters are strings, and the role comes first here and in changeTeamMemberRole
// while removeTeamMember starts with the channel. The compiler cannot catch a swapped pair, so
// check the order at each call.
QCoro::Task<Chat> ChatService::addTeamMember(QString role, QString channelId, QString userId)
{
    ApiRequest request = memberChange(channelId,
                                      QStringLiteral("add-member"),
                                      userId,
                                      role,
                                      {200, 201},
                                      QStringLiteral("Add member failed: "));
    co_return co_await channelReply(std::move(request));
}

QCoro::Task<Chat> ChatService::removeTeamMember(QString channelId, QString userId)
{
    ApiRequest request = memberChange(channelId,
                                      QStringLiteral("remove-member"),
                                      userId,
                                      std::nullopt,
                                      {200},
                                      QStringLiteral("Remove member failed: "));
    co_return co_await channelReply(std::move(request));
}

QCoro::Task<Chat> ChatService::changeTeamMemberRole(QString role, QString channelId, QString userId)
{
    ApiRequest request = memberChange(channelId,
                                      QStringLiteral("change-role"),
                                      userId,
                                      role,
                                      {200},
                                      QStringLiteral("Change role failed: "));
    co_return co_await channelReply(std::move(request));
}

QCoro::Task<Chat> ChatService::getGroupInfo(QString channelId)
{
    ApiRequest request =
        ApiRequest::get(channelPath(channelId))
            .expecting({200}, Failure::withMessage(QStringLiteral("Failed to load group info: ")));
    co_return co_await channelReply(std::move(request));
}

QCoro::Task<void> ChatService::updateGroupInfo(QString description,
                                               QString channelId,
                                               std::optional<QByteArray> avatar,
                                               QString name)
{
    // Awaited outside the try block below, so a missing Corvale keeps its own text and does not
    // get the "Error updating group info: " prefix.
    const QString corvaleId = co_await m_api.requireCorvaleId();
    ApiRequest request =
        ApiRequest::post(channelPath(channelId, QStringLiteral("update_group_info"))).plain();
    QList<MultipartPart> parts{textPart(QStringLiteral("name"), name),
                               textPart(QStringLiteral("description"), description),
                               textPart(QStringLiteral("corvale"), corvaleId)};
    // Without a picture the part is left out altogether. A picture that is given but holds no
    // bytes is still sent, as an empty file.
    if (avatar) {
        parts.append(MultipartPart{QStringLiteral("avatar"),
                                   *avatar,
                                   QStringLiteral("group_avatar.jpg"),
                                   "application/octet-stream"});
    }
    request.parts = std::move(parts);
    const QString prefix = QStringLiteral("Error updating group info: ");
    // Declared before the try block so that the status test can stand after it. Inside the block,
    // the exception for a refused reply would be caught by the handler and get the prefix twice.
    HttpReply reply;
    try {
        reply = co_await m_api.send(std::move(request));
    } catch (const std::exception &error) {
        throw AppException(prefix + global::exceptionText(error));
    }
    if (reply.statusCode != 200) {
        throw AppException(
            prefix
            + global::shownFailureText(
                Failure::withMessage(QStringLiteral("Failed to update group info: ")).text(reply)));
    }
}

QCoro::Task<QList<Chat>> ChatService::getSharedGroups(QString userId)
{
    // One string does two jobs: it is the last path segment and the name of the list in an error
    // text.
    const QString key = QStringLiteral("shared-channels");
    ApiRequest request =
        chatQuery(ApiRequest::get({chatSegment, channelsSegment, key},
                                  {{QStringLiteral("user_id"), userId}}))
            .expecting({200}, Failure::fixed(QStringLiteral("Failed to load shared groups")));
    const auto reply = co_await m_api.array(std::move(request));
    co_return readRecords<Chat>(reply, key);
}

QCoro::Task<platform::PaginatedResponse<Attachment>>
ChatService::getAttachmentsPage(QString channelId)
{
    platform::Url::QueryItems query{{QStringLiteral("channel"), channelId},
                                    {QStringLiteral("page_size"), QStringLiteral("15")}};
    // Without a stored Corvale the item is missing from the query entirely, unlike in
    // getPinnedMessages, where the bare key stays.
    const QString corvaleId = m_api.currentCorvaleId();
    if (!corvaleId.isEmpty())
        query.append({QStringLiteral("corvale"), corvaleId});
    ApiRequest request =
        chatQuery(ApiRequest::get({chatSegment, QStringLiteral("attachments")}, query));
    auto page = co_await attachmentsPage(std::move(request));
    co_return page;
}

QCoro::Task<platform::PaginatedResponse<Attachment>>
ChatService::getAttachmentsPageByUrl(QString url)
{
    const std::optional<QUrl> address = pageAddress(url);
    if (!address)
        co_return platform::PaginatedResponse<Attachment>{};
    // The page size is not set again: the link is taken whole, with whatever query the server
    // wrote into it.
    ApiRequest request;
    request.address = *address;
    auto page = co_await attachmentsPage(std::move(request));
    co_return page;
}

QCoro::Task<platform::PaginatedResponse<Attachment>>
ChatService::attachmentsPage(ApiRequest request)
{
    const HttpReply reply = co_await m_api.send(std::move(request));
    // The status is tested before the body is parsed, so an error reply surfaces with its number,
    // as in "HTTP 404: ...", and not as a complaint about a malformed page. That is why neither
    // caller sets expecting().
    if (reply.statusCode != 200) {
        throw AppException(QStringLiteral("HTTP ") + QString::number(reply.statusCode)
                           + QStringLiteral(": ") + reply.text());
    }
    auto page = platform::PaginatedResponse<Attachment>::fromJson(platform::readObject(reply.body),
                                                                  &Attachment::fromJson);
    // The same rule as in getMessagesByUrl: a link that getAttachmentsPageByUrl would turn down is
    // removed now, so the page counts as the last.
    if (page.next && !pageAddress(*page.next))
        page.next.reset();
    co_return page;
}

QCoro::Task<QJsonArray> ChatService::getCorvaleMembersUsers(QString search)
{
    const QString segment = QStringLiteral("corvale-members");
    QJsonArray users = co_await searchUsers(segment, std::move(search));
    co_return users;
}

QCoro::Task<QJsonArray> ChatService::getOtherMembersUsers(QString search)
{
    const QString segment = QStringLiteral("other-members");
    QJsonArray users = co_await searchUsers(segment, std::move(search));
    co_return users;
}

// Does the work for both member searches, which differ only in the last path segment. An empty
// search text is still sent, as "search=", and is not treated as a reason to skip the request.
QCoro::Task<QJsonArray> ChatService::searchUsers(QString segment, QString search)
{
    const QString corvaleId = co_await m_api.requireCorvaleId();
    ApiRequest request =
        chatQuery(ApiRequest::get({QStringLiteral("users"), segment},
                                  {{QStringLiteral("corvale_id"), corvaleId},
                                   {QStringLiteral("search"), search}}))
            .expecting({200}, Failure::withMessage(QStringLiteral("Failed to load users: ")));
    QJsonArray users = co_await m_api.array(std::move(request));
    co_return users;
}

QCoro::Task<QList<HuddleCall>> ChatService::fetchHuddleHistory()
{
    ApiRequest request =
        ApiRequest::get(
            {QStringLiteral("meet"), QStringLiteral("meetings"), QStringLiteral("huddle-history")})
            .expecting({200},
                       Failure::withMessage(QStringLiteral("Failed to load huddle history: ")));
    // The body is read by hand because two top-level shapes are accepted, while object() and
    // array() are each used for one.
    const HttpReply reply = co_await m_api.expect(std::move(request));
    const QJsonValue payload = platform::readValue(reply.body);
    const QString key = QStringLiteral("results");
    QJsonArray list;
    // {"results": []} gives an empty history and a bare [] does too. {"results": null} has the
    // key, so it enters this branch and throws JsonError; {"items": []} lacks it and ends in the
    // "Unexpected payload" branch.
    if (payload.isObject() && payload.toObject().contains(key)) {
        const QJsonValue results = payload.toObject().value(key);
        if (!results.isArray())
            throw platform::JsonError(QStringLiteral("\"results\" is not a list"));
        list = results.toArray();
    } else if (payload.isArray()) {
        list = payload.toArray();
    } else {
        throw AppException(QStringLiteral("Unexpected payload for huddle history"));
    }
    QList<HuddleCall> calls;
    for (const QJsonValue &element : std::as_const(list))
        calls.append(HuddleCall::fromJson(Reader::objectElement(element, key)));
    co_return calls;
}

QCoro::Task<void> ChatService::clearSingleHuddle(QString huddleId)
{
    // The id stands in the middle of the path, before "clear", whereas clearing everything goes
    // through "huddle-history" and "clear-all" and takes no id.
    ApiRequest request =
        ApiRequest::remove(
            {QStringLiteral("meet"), QStringLiteral("meetings"), huddleId, QStringLiteral("clear")})
            .expecting({204}, Failure::withMessage(QStringLiteral("Failed to clear huddle: ")));
    co_await m_api.noContent(std::move(request));
}

QCoro::Task<void> ChatService::clearAllHuddleHistory()
{
    ApiRequest request =
        ApiRequest::remove({QStringLiteral("meet"),
                            QStringLiteral("meetings"),
                            QStringLiteral("huddle-history"),
                            QStringLiteral("clear-all")})
            .expecting({204},
                       Failure::withMessage(QStringLiteral("Failed to clear all huddles: ")));
    co_await m_api.noContent(std::move(request));
}

} // namespace pelorin::convo
