#include "chat_providers.h"

#include "global/services/api_config.h"
#include "global/services/platform_providers.h"
#include "global/services/secure_storage.h"
#include "platform/state/provider_container.h"
#include "platform/state/ref.h"

namespace pelorin::convo {

namespace {

QCoro::Task<QList<Chat>> loadTeams(platform::Ref ref)
{
    auto service = ref.watch(chatServiceProvider);
    co_await ref.readFuture(global::encryptionKeyProvider);
    co_return co_await service->getTeams();
}

} // namespace

const platform::Provider<std::shared_ptr<ChatService>> chatServiceProvider{
    QStringLiteral("chatService"), [](platform::Ref &ref) {
        const platform::EnvFile *env = ref.read(global::envProvider);
        return std::make_shared<ChatService>(global::ApiConfig::baseUrl(*env), ref.container());
    }};

const platform::FutureProvider<QList<Chat>> getTeamsProvider{
    QStringLiteral("getTeams"), &loadTeams, platform::AutoDispose};

const platform::Family<platform::NotifierProvider<MessagesNotifier>, QString> messagesProvider{
    QStringLiteral("messages"), [](platform::Ref &ref, const QString &channelId) {
        return std::make_unique<MessagesNotifier>(ref, channelId);
    }};

} // namespace pelorin::convo
