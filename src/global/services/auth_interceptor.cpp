#include "auth_interceptor.h"

#include "global/services/platform_providers.h"
#include "global/services/secure_storage.h"
#include "global/services/settings_keys.h"
#include "global/utils/log_categories.h"
#include "platform/boxes/box.h"
#include "platform/router/router.h"
#include "platform/state/provider_container.h"

namespace pelorin::global {

AuthInterceptor::AuthInterceptor(platform::ProviderContainer &container)
    : m_container(container)
{}

QCoro::Task<HttpReply> AuthInterceptor::interceptResponse(HttpReply reply)
{
    if (reply.statusCode != 401 && reply.statusCode != 403)
        co_return reply;

    qCInfo(lcAuth) << "Token refused with status" << reply.statusCode << "- signing out";
    if (platform::Box *auth = authBoxIfOpen(m_container))
        auth->remove(SettingsKeys::token);

    // The avatar and the two interface preferences outlive a refused token.
    platform::Box &settings = settingsBox(m_container);
    for (const QString &key : {SettingsKeys::currentWorkspaceId,
                               SettingsKeys::selectedBoardId,
                               SettingsKeys::userEmail,
                               SettingsKeys::userId,
                               SettingsKeys::userData,
                               SettingsKeys::userName}) {
        settings.remove(key);
    }

    platform::Router *router = m_container.read(routerProvider);
    if (router && router->isMounted())
        router->go(QStringLiteral("/login"));
    co_return reply;
}

} // namespace pelorin::global
