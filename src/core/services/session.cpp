#include "session.h"

#include "core/services/auth_service.h"
#include "core/services/corvale_service.h"
#include "global/services/auth_headers.h"
#include "global/services/module_hooks.h"
#include "global/services/platform_providers.h"
#include "global/services/secure_storage.h"
#include "global/services/settings_keys.h"
#include "global/utils/log_categories.h"
#include "platform/boxes/box.h"
#include "platform/boxes/box_store.h"
#include "platform/state/provider_container.h"
#include "platform/state/ref.h"

namespace pelorin::core {

namespace SettingsKeys = global::SettingsKeys;

Session::Session(platform::ProviderContainer &container)
    : m_container(container)
{
    connect(m_container.read(global::authEventsProvider).get(),
            &global::AuthEvents::tokenRefused,
            this,
            [this](int) { end(EndRoad::TokenRefused); });
}

void Session::begin(const QString &token,
                    const QByteArray &key,
                    const QJsonValue &user,
                    UserKeyOrder order)
{
    // A previous user's lists (or their failures) never show to the next one.
    resetUserHolders();
    // The sign-in call may have stored it already; it is written once.
    if (global::getToken(m_container, key) != token)
        global::storeToken(m_container, token, key);
    storeUserDetails(global::settingsBox(m_container), user, order);
    m_container.set(authStateProvider, true);
}

QCoro::Task<QJsonObject> Session::signOut()
{
    const QByteArray key = co_await m_container.future(global::encryptionKeyProvider);
    std::shared_ptr<AuthService> service = m_container.read(authServiceProvider);
    // The reply does not matter: the client signs out locally whatever the backend said.
    const QJsonObject reply = co_await service->logout(key);
    // The service ends the session itself unless the backend refused with an error.
    if (global::storedToken(m_container))
        end(EndRoad::SignOut);
    co_return reply;
}

void Session::end(EndRoad road)
{
    if (road == EndRoad::SignOut) {
        if (platform::Box *auth = global::authBoxIfOpen(m_container))
            auth->clear();
        global::settingsBox(m_container).clear();
    } else {
        if (platform::Box *auth = global::authBoxIfOpen(m_container))
            auth->remove(SettingsKeys::token);
        // The avatar and the two interface preferences outlive a refused token.
        platform::Box &settings = global::settingsBox(m_container);
        for (const QString &key : {SettingsKeys::currentWorkspaceId,
                                   SettingsKeys::selectedBoardId,
                                   SettingsKeys::userEmail,
                                   SettingsKeys::userId,
                                   SettingsKeys::userData,
                                   SettingsKeys::userName}) {
            settings.remove(key);
        }
    }
    // Boxes once set aside as damaged may still hold this user's e-mail, name or Corvale.
    if (platform::BoxStore *store = m_container.read(global::boxStoreProvider)) {
        const int removed = store->removeSetAside();
        if (removed > 0)
            qCInfo(global::lcAuth) << "Removed" << removed << "set-aside store file(s)";
    }
    // After a refused token the holders keep their failure until the next sign-in starts them
    // afresh: resetting them now would send their requests again while the user still sees
    // the page that failed.
    if (road == EndRoad::SignOut)
        resetUserHolders();
    m_container.set(authStateProvider, false);
    qCInfo(global::lcAuth) << "Signed out";
    emit ended(road);
}

void Session::resetUserHolders()
{
    m_container.set(currentWorkspaceProvider, global::currentWorkspaceId(m_container));
    m_container.invalidate(userCorvalesProvider);
    m_container.invalidate(userProfileProvider);
    m_container.read(global::moduleRegistryProvider)->signedOut(m_container);
}

const platform::Provider<std::shared_ptr<Session>> sessionProvider{
    QStringLiteral("session"), [](platform::Ref &ref) {
        return std::make_shared<Session>(ref.container());
    }};

} // namespace pelorin::core
