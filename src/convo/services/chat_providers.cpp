/*
 * Ties the chat's services, requests and live state to providers, which screens and
 * chatModuleHooks read and invalidate. The loaders take the shared ChatService and, except for
 * createTeam, wait for the encryption key before they send their request. Live updates take
 * another path: channelEntry lays the latest event over the loaded team list to give the current
 * entry of one channel. Clearing huddles invalidates the history, so that it is fetched again.
 */
#include "chat_providers.h"

#include "convo/services/chat_feeds.h"
#include "global/services/api_config.h"
#include "global/services/platform_providers.h"
#include "global/services/secure_storage.h"
#include "global/services/settings_keys.h"
#include "global/utils/app_exception.h"
#include "platform/boxes/box.h"
#include "platform/json/json_text.h"
#include "platform/state/provider_container.h"
#include "platform/state/ref.h"

namespace pelorin::convo {

namespace {

QCoro::Task<QList<Chat>> loadTeams(platform::Ref ref)
{
    auto service = ref.watch(chatServiceProvider);
    // The value is not used here; the wait keeps the request from starting before the key has
    // loaded. If the wait throws, no request is sent. The loaders below follow the same order.
    co_await ref.readFuture(global::encryptionKeyProvider);
    co_return co_await service->getTeams();
}

QCoro::Task<QList<Message>> loadPinned(platform::Ref ref, QString channelId)
{
    auto service = ref.read(chatServiceProvider);
    co_await ref.readFuture(global::encryptionKeyProvider);
    co_return co_await service->getPinnedMessages(std::move(channelId));
}

QCoro::Task<QList<Member>> loadMembers(platform::Ref ref, QString channelId)
{
    auto service = ref.read(chatServiceProvider);
    co_await ref.readFuture(global::encryptionKeyProvider);
    co_return co_await service->getChannelMembers(std::move(channelId));
}

QCoro::Task<Chat> createTeam(platform::Ref ref, platform::Identity<CreateTeamParams> params)
{
    // There is no wait for the key here, because TeamForm::submit has waited for it before it
    // builds params.
    auto service = ref.watch(chatServiceProvider);
    co_return co_await service->createTeamChannel(params->members, params->name);
}

QCoro::Task<QList<HuddleCall>> loadHuddleHistory(platform::Ref ref)
{
    auto service = ref.read(chatServiceProvider);
    co_await ref.readFuture(global::encryptionKeyProvider);
    co_return co_await service->fetchHuddleHistory();
}

QCoro::Task<bool> clearAllHuddles(platform::Ref ref)
{
    auto service = ref.read(chatServiceProvider);
    co_await ref.readFuture(global::encryptionKeyProvider);
    co_await service->clearAllHuddleHistory();
    // Reached only when the service call did not throw, so a failed clearing leaves the held
    // history as it is. The same holds for clearHuddle.
    ref.container().invalidate(huddleHistoryProvider);
    co_return true;
}

QCoro::Task<bool> clearHuddle(platform::Ref ref, QString huddleId)
{
    auto service = ref.read(chatServiceProvider);
    co_await ref.readFuture(global::encryptionKeyProvider);
    co_await service->clearSingleHuddle(std::move(huddleId));
    ref.container().invalidate(huddleHistoryProvider);
    co_return true;
}

// Computes what a channel list shows for one channel. It starts from the loaded entry, or from an
// empty chat when the id is not in the list, and changes it only if the latest event is a message
// of this channel.
Chat channelEntry(platform::Ref &ref, const QString &channelId)
{
    // Both sources are watched, so a reloaded list and a new event each lead to a new entry.
    const platform::AsyncValue<QList<Chat>> teams = ref.watch(getTeamsProvider);
    const auto latest = ref.watch(chatEventsProvider);

    // While the list reloads after an invalidation, the list it held serves.
    Chat base = Chat::empty();
    if (teams.hasValue()) {
        for (const Chat &chat : teams.value()) {
            if (chat.id() == channelId) {
                base = chat;
                break;
            }
        }
    }
    // The cast gives null both for another kind of event and for the null pointer held before the
    // first event, so one check below covers both.
    const auto *event =
        latest.hasValue() ? dynamic_cast<const NewMessageEvent *>(latest.value().get()) : nullptr;
    if (!event || event->message().channel() != channelId)
        return base;

    const Message &message = event->message();
    // An unreadable time leaves the entry without one rather than failing the entry.
    const std::optional<QDateTime> time = message.createdLocalTime();
    // A change of an older message (a pin, an edit) is no news to the channel.
    if (event->isUpdate())
        return base.withChangedMessage(message.id(), time, message.content().value_or(QString()));
    const std::optional<Chat> open = ref.read(currentChatProvider);
    // The condition is the whole "open and same id" test. With 3 unread in the list, a new message
    // makes 4, or 0 when this channel is the open chat.
    const qint64 unread = open && open->id() == base.id() ? 0 : base.unreadCount() + 1;
    return base.copyWith(message.content().value_or(QString()), time, unread, message.id());
}

std::optional<QString> readCurrentUserId(platform::Ref &ref)
{
    platform::Box &settings = global::settingsBox(ref.container());
    // Follows sign-in and sign-out: a change of the stored id computes it anew.
    const platform::Ref self = ref;
    const QMetaObject::Connection connection =
        QObject::connect(&settings, &platform::Box::changed, [self](const QString &key) {
            // An empty key stands for a clearing of the whole box, which removes the id as well.
            // isCurrent keeps a superseded computation from invalidating its successor.
            if ((key.isEmpty() || key == global::SettingsKeys::userId) && self.isCurrent())
                self.invalidateSelf();
        });
    // The connection has no receiver object that would end it, so it is cut by hand; otherwise
    // each new computation would leave one more handler on the box.
    ref.onDispose([connection] { QObject::disconnect(connection); });
    const QJsonValue stored = settings.value(global::SettingsKeys::userId);
    // None rather than a failure: this holder is recomputed inside the sign-out itself, where
    // a throw would escape into the session's steps.
    if (stored.isUndefined() || stored.isNull())
        return std::nullopt;
    return platform::textOfValue(stored);
}

} // namespace

const platform::Provider<std::shared_ptr<ChatService>> chatServiceProvider{
    QStringLiteral("chatService"), [](platform::Ref &ref) {
        // The env file must be there by the first read, as it is dereferenced without a check.
        const platform::EnvFile *env = ref.read(global::envProvider);
        return std::make_shared<ChatService>(global::ApiConfig::baseUrl(*env), ref.container());
    }};

const platform::FutureProvider<QList<Chat>> getTeamsProvider{
    QStringLiteral("getTeams"), &loadTeams, platform::AutoDispose};

// One notifier for each channel id. It is not marked AutoDispose, so sign-out has to invalidate
// it, as chatModuleHooks does.
const platform::Family<platform::NotifierProvider<MessagesNotifier>, QString> messagesProvider{
    QStringLiteral("messages"), [](platform::Ref &ref, const QString &channelId) {
        return std::make_unique<MessagesNotifier>(ref, channelId);
    }};

const platform::Family<platform::NotifierProvider<AttachmentsNotifier>, QString>
    attachmentsProvider{QStringLiteral("attachments"),
                        [](platform::Ref &ref, const QString &channelId) {
                            return std::make_unique<AttachmentsNotifier>(ref, channelId);
                        },
                        platform::AutoDispose};

const platform::NotifierProvider<ChatEventsNotifier> chatEventsProvider{
    QStringLiteral("chatEvents")};

const platform::Family<platform::Provider<Chat>, QString> chatUpdatesProvider{
    QStringLiteral("chatUpdates"), &channelEntry};

const platform::Provider<std::optional<QString>> currentUserIdProvider{
    QStringLiteral("currentUserId"), &readCurrentUserId};

// Holds no chat at first. channelEntry compares it with the channel of a new message to decide
// whether that message counts as unread.
const platform::StateProvider<std::optional<Chat>> currentChatProvider{
    QStringLiteral("currentChat"), [](platform::Ref &) {
        return std::optional<Chat>();
    }};

// Like the members below, kept without AutoDispose and dropped by the invalidation at sign-out, so
// one user's data does not stay for the next.
const platform::Family<platform::FutureProvider<QList<Message>>, QString> pinnedMessagesProvider{
    QStringLiteral("pinnedMessages"), &loadPinned};

const platform::Family<platform::FutureProvider<QList<Member>>, QString> channelMembersProvider{
    QStringLiteral("channelMembers"), &loadMembers};

// Each submit of the form makes a new params object, also when the name and the members are the
// same as before.
const platform::Family<platform::FutureProvider<Chat>, platform::Identity<CreateTeamParams>>
    createTeamProvider{QStringLiteral("createTeam"), &createTeam, platform::AutoDispose};

const platform::FutureProvider<QList<HuddleCall>> huddleHistoryProvider{
    QStringLiteral("huddleHistory"), &loadHuddleHistory, platform::AutoDispose};

const platform::FutureProvider<bool> clearAllHuddleHistoryProvider{
    QStringLiteral("clearAllHuddleHistory"), &clearAllHuddles, platform::AutoDispose};

const platform::Family<platform::FutureProvider<bool>, QString> clearHuddleCallProvider{
    QStringLiteral("clearHuddleCall"), &clearHuddle, platform::AutoDispose};

// Readers share one object until sign-out invalidates it; a later read then starts with a new one.
const platform::Provider<std::shared_ptr<PendingSends>> pendingSendsProvider{
    QStringLiteral("pendingSends"), [](platform::Ref &) {
        return std::make_shared<PendingSends>();
    }};

// Must be a single shared object, or closeAll would miss feeds tracked elsewhere. Sign-out first
// asks whether it exists, so it is not created just to be closed.
const platform::Provider<std::shared_ptr<ChatFeeds>> chatFeedsProvider{
    QStringLiteral("chatFeeds"), [](platform::Ref &ref) {
        return std::make_shared<ChatFeeds>(ref.container());
    }};

} // namespace pelorin::convo
