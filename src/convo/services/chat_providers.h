#pragma once

#include "convo/models/chat.h"
#include "convo/models/huddle_call.h"
#include "convo/models/member.h"
#include "convo/models/message.h"
#include "convo/services/attachments_notifier.h"
#include "convo/services/chat_events_notifier.h"
#include "convo/services/chat_service.h"
#include "convo/services/messages_notifier.h"
#include "convo/services/pending_sends.h"
#include "platform/state/family.h"
#include "platform/state/future_provider.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider.h"
#include "platform/state/state_provider.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace pelorin::convo {

class ChatFeeds;

/// The key of createTeamProvider: compared by identity, so every submit is a new request.
struct CreateTeamParams
{
    QString name;
    QList<Member> members;
    /// The store key the form awaited; not used by the holder.
    QByteArray encryptionKey;
};

/// The one chat service; invalidating it makes a new one and reloads getTeamsProvider.
extern const platform::Provider<std::shared_ptr<ChatService>> chatServiceProvider;
/// The current Corvale's channels, read after the store key; auto-disposed. Invalidate it after
/// storing a new "currentWorkspaceId".
extern const platform::FutureProvider<QList<Chat>> getTeamsProvider;
/// The message state of each channel id, kept; a new entry starts loading its first page.
extern const platform::Family<platform::NotifierProvider<MessagesNotifier>, QString>
    messagesProvider;
/// The file list of each channel id; auto-disposed, loads its first page when made.
extern const platform::Family<platform::NotifierProvider<AttachmentsNotifier>, QString>
    attachmentsProvider;
/// The latest chat event of the feeds (none before the first), kept.
extern const platform::NotifierProvider<ChatEventsNotifier> chatEventsProvider;
/// A channel's list entry with the latest pushed message applied: its text and time, and an
/// unread count of 0 when it is the open conversation, else the list's count plus 1.
extern const platform::Family<platform::Provider<Chat>, QString> chatUpdatesProvider;
/// The signed-in user's id (settings "userId"), or none when no user id is stored; follows
/// sign-in and sign-out.
extern const platform::Provider<std::optional<QString>> currentUserIdProvider;
/// The open conversation, or none; set by the conversation screen.
extern const platform::StateProvider<std::optional<Chat>> currentChatProvider;
/// The pinned messages of each channel id, kept.
extern const platform::Family<platform::FutureProvider<QList<Message>>, QString>
    pinnedMessagesProvider;
/// The members of each channel id, kept.
extern const platform::Family<platform::FutureProvider<QList<Member>>, QString>
    channelMembersProvider;
/// Creates a team channel once per key; auto-disposed.
extern const platform::Family<platform::FutureProvider<Chat>, platform::Identity<CreateTeamParams>>
    createTeamProvider;
/// The huddle history; auto-disposed.
extern const platform::FutureProvider<QList<HuddleCall>> huddleHistoryProvider;
/// Clears the whole huddle history, then invalidates huddleHistoryProvider; auto-disposed, so
/// the next read clears again.
extern const platform::FutureProvider<bool> clearAllHuddleHistoryProvider;
/// Clears one huddle entry by id, then invalidates huddleHistoryProvider; auto-disposed.
extern const platform::Family<platform::FutureProvider<bool>, QString> clearHuddleCallProvider;
/// What the signed-in user's sends wait for, in every channel, kept: it outlives the channels'
/// message holders.
extern const platform::Provider<std::shared_ptr<PendingSends>> pendingSendsProvider;
/// Every chat feed of the run, closed together when the session ends.
extern const platform::Provider<std::shared_ptr<ChatFeeds>> chatFeedsProvider;

} // namespace pelorin::convo
