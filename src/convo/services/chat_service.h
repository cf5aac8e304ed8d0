#pragma once

#include "convo/models/attachment.h"
#include "convo/models/chat.h"
#include "convo/models/huddle_call.h"
#include "convo/models/member.h"
#include "convo/models/message.h"
#include "convo/models/paginated_message_response.h"
#include "global/services/api_client.h"
#include "platform/json/paginated_response.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::convo {

/// A file to send with a message: its name and its content bytes (none when they could not be
/// read, which fails the send before anything goes out).
struct ChatFile
{
    QString name;
    std::optional<QByteArray> bytes;
};

/// The chat's REST client. Every call first takes the authentication headers, so a missing
/// token throws "Token not found" before anything is sent; calls on the shared client let a
/// refused token sign the user out before their own status test fails. Failures throw
/// global::AppException with the text to show, platform::JsonError for a reply of the wrong
/// shape and global::HttpException when no reply came.
class ChatService
{
public:
    ChatService(QString baseUrl, platform::ProviderContainer &container);
    // Where a failure below names "<body>", it holds the message of an error in the body
    // (global::errorMessage), or the body itself when no error stands in it.

    QString baseUrl() const { return m_api.baseUrl(); }

    /// The address a page link stands for: a relative link after the base address; an absolute
    /// one only when its scheme, host and port are the base address's. None otherwise.
    std::optional<QUrl> pageAddress(const QString &link) const;

    /// The current Corvale's channels in reply order. Throws "Corvale ID not found" without a
    /// stored Corvale (nothing sent), "Failed to load teams: <body>" on another status than 200.
    QCoro::Task<QList<Chat>> getTeams();
    /// Marks the channel read. Throws "Failed to mark channel read: <body>".
    QCoro::Task<void> markRead(QString channelId);
    /// Posts a message on the plain client: JSON without files, multipart with them. Returns
    /// the 201 reply's message. Throws "Corvale ID not found", "File has no content: <name>"
    /// (nothing sent), "Failed to send message: <body>" or "Failed to send with attachments:
    /// <body>".
    QCoro::Task<Message> sendMessage(QString channelId,
                                     QString content,
                                     std::optional<QList<ChatFile>> files,
                                     QString tempId);
    /// One page of messages (see pageAddress); a link that is not followed gives an empty page
    /// without a next page and sends nothing. The status is not tested: a reply that is not a
    /// page throws platform::JsonError. A "next" link that would not be followed is dropped.
    QCoro::Task<PaginatedMessageResponse> getMessagesByUrl(QString url);
    /// The channel's pinned messages. Throws "Failed to load pinned messages: <body>".
    QCoro::Task<QList<Message>> getPinnedMessages(QString channelId);
    /// Pins or unpins. Throws "Failed to toggle pin: <body>".
    QCoro::Task<void> togglePin(QString messageId);
    /// Adds or takes back the user's reaction. Throws "Failed to react: <body>".
    QCoro::Task<void> reactToMessage(QString emoji, QString messageId);
    /// Deletes for everyone ("scope" "all") or for the user ("me"). Throws "Delete failed:
    /// <body>" on another status than 204.
    QCoro::Task<void> deleteMessage(QString messageId, bool forEveryone);
    /// A direct channel with the user. Throws "Failed to start chat: <body>".
    QCoro::Task<Chat> startDirectChat(QString userId);
    /// A team channel. Throws "Corvale ID not found" before even the token check, then "Failed
    /// to create team: <body>".
    QCoro::Task<Chat> createTeamChannel(QList<Member> members, QString name);
    /// Throws "Failed to delete channel: <body>" on another status than 204.
    QCoro::Task<void> deleteChannel(QString channelId);
    /// Throws "Failed to archive chat: <body>".
    QCoro::Task<void> archiveChannel(QString channelId);
    /// Throws "Failed to unarchive chat: <body>".
    QCoro::Task<void> unarchiveChannel(QString channelId);
    /// Throws "Failed to star channel: <body>".
    QCoro::Task<void> starChannel(QString channelId);
    /// Throws "Failed to unstar channel: <body>".
    QCoro::Task<void> unstarChannel(QString channelId);
    /// Throws "Failed to load members".
    QCoro::Task<QList<Member>> getChannelMembers(QString channelId);
    /// Accepts 200 and 201. Throws "Add member failed: <body>".
    QCoro::Task<Chat> addTeamMember(QString role, QString channelId, QString userId);
    /// Throws "Remove member failed: <body>".
    QCoro::Task<Chat> removeTeamMember(QString channelId, QString userId);
    /// Throws "Change role failed: <body>".
    QCoro::Task<Chat> changeTeamMemberRole(QString role, QString channelId, QString userId);
    /// Throws "Failed to load group info: <body>".
    QCoro::Task<Chat> getGroupInfo(QString channelId);
    /// Saves name, description and optionally a new picture on the plain client. Throws
    /// "Corvale ID not found", then "Error updating group info: " followed by the failure's
    /// text ("Exception: Failed to update group info: <body>" for a refused reply).
    QCoro::Task<void> updateGroupInfo(QString description,
                                      QString channelId,
                                      std::optional<QByteArray> avatar,
                                      QString name);
    /// The team channels shared with the user. Throws "Failed to load shared groups".
    QCoro::Task<QList<Chat>> getSharedGroups(QString userId);
    /// The first page of 15 files. Throws "HTTP <status>: <body>".
    QCoro::Task<platform::PaginatedResponse<Attachment>> getAttachmentsPage(QString channelId);
    /// A further page of files (see pageAddress; a link not followed gives an empty last page
    /// and sends nothing). Throws "HTTP <status>: <body>".
    QCoro::Task<platform::PaginatedResponse<Attachment>> getAttachmentsPageByUrl(QString url);
    /// The current Corvale's members matching search (user objects as sent). Throws "Corvale
    /// ID not found", "Failed to load users: <body>".
    QCoro::Task<QJsonArray> getCorvaleMembersUsers(QString search);
    /// The users outside the current Corvale matching search. Throws as getCorvaleMembersUsers.
    QCoro::Task<QJsonArray> getOtherMembersUsers(QString search);
    /// The huddle history from {"results": [...]} or a bare list. Throws "Unexpected payload for
    /// huddle history" for another 200 reply, "Failed to load huddle history: <body>".
    QCoro::Task<QList<HuddleCall>> fetchHuddleHistory();
    /// Throws "Failed to clear huddle: <body>" on another status than 204.
    QCoro::Task<void> clearSingleHuddle(QString huddleId);
    /// Throws "Failed to clear all huddles: <body>" on another status than 204.
    QCoro::Task<void> clearAllHuddleHistory();

private:
    /// Sends request and reads the channel the server answers with.
    QCoro::Task<Chat> channelReply(global::ApiRequest request);
    QCoro::Task<QJsonArray> searchUsers(QString segment, QString search);
    QCoro::Task<platform::PaginatedResponse<Attachment>>
    attachmentsPage(global::ApiRequest request);

    global::ApiClient m_api;
};

} // namespace pelorin::convo
