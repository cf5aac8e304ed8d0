#pragma once

#include "convo/models/chat.h"
#include "convo/services/chat_service.h"
#include "convo/services/messages_notifier.h"
#include "platform/state/family.h"
#include "platform/state/future_provider.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider.h"

#include <QList>
#include <QString>

#include <memory>

namespace pelorin::convo {

/// The one chat service; invalidating it makes a new one and reloads getTeamsProvider.
extern const platform::Provider<std::shared_ptr<ChatService>> chatServiceProvider;
/// The current Corvale's channels, read after the store key; auto-disposed. Invalidate it after
/// storing a new "currentWorkspaceId".
extern const platform::FutureProvider<QList<Chat>> getTeamsProvider;
/// The message state of each channel id, kept; a new entry starts loading its first page.
extern const platform::Family<platform::NotifierProvider<MessagesNotifier>, QString>
    messagesProvider;

} // namespace pelorin::convo
