/*
 * Builds the header sets for requests from the stored token and the stored current Corvale id, or
 * from fixed text alone when only the content type is wanted.
 */
#include "auth_headers.h"

#include "global/services/secure_storage.h"
#include "global/services/settings_keys.h"
#include "global/utils/app_exception.h"
#include "platform/boxes/box.h"
#include "platform/state/provider_container.h"

namespace pelorin::global {

QCoro::Task<HttpHeaders> getAuthHeaders(platform::ProviderContainer &container)
{
    // The key is read from the credential store once per run, not once per request.
    const QByteArray key = co_await container.future(encryptionKeyProvider);
    // Needs the key awaited above, because the token is read with it.
    const std::optional<QString> token = getToken(container, key);
    if (!token)
        throw AppException(QStringLiteral("Token not found"));
    // A missing Corvale id does not throw here; its header then goes out with an empty value.
    co_return HttpHeaders{
        {QStringLiteral("Authorization"), QStringLiteral("Token ") + *token},
        {QStringLiteral("Content-Type"), QStringLiteral("application/json")},
        {QStringLiteral("x-corvale-id"), currentWorkspaceId(container)},
    };
}

HttpHeaders contentHeaders()
{
    return {{QStringLiteral("Content-Type"), QStringLiteral("application/json")}};
}

QString currentWorkspaceId(platform::ProviderContainer &container)
{
    const QJsonValue id = settingsBox(container).value(SettingsKeys::currentWorkspaceId);
    // Any value that is not a JSON string counts as no id: a stored number 7 gives the empty text,
    // not "7".
    return id.isString() ? id.toString() : QString();
}

} // namespace pelorin::global
