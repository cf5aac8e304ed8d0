/*
 * Supplies the backend addresses from the environment or else from built-in values, and the web
 * addresses and the invitation code from built-in values alone.
 */
#include "api_config.h"

#include "platform/env/env_file.h"

namespace pelorin::global {

namespace {

QString withoutTrailingSlash(QString url)
{
    // Takes off one slash at most: "a//" becomes "a/", and an empty text stays empty.
    if (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

} // namespace

QString ApiConfig::baseUrl(const platform::EnvFile &env)
{
    return withoutTrailingSlash(
        env.value(QStringLiteral("BASE_URL")).value_or(QStringLiteral(PELORIN_DEFAULT_API_URL)));
}

QString ApiConfig::webSocketBaseUrl(const platform::EnvFile &env)
{
    // A key present but empty still counts as set, so the default does not replace it.
    return withoutTrailingSlash(env.value(QStringLiteral("WEBSOCKET_URL"))
                                    .value_or(QStringLiteral(PELORIN_DEFAULT_WEBSOCKET_URL)));
}

QString ApiConfig::webAppUrl()
{
    return QStringLiteral(PELORIN_WEB_APP_URL);
}

QString ApiConfig::documentsShareUrl()
{
    return QStringLiteral(PELORIN_DOCUMENTS_SHARE_URL);
}

QString ApiConfig::publicSiteUrl()
{
    return QStringLiteral(PELORIN_PUBLIC_SITE_URL);
}

QString ApiConfig::invitationCode()
{
    return QStringLiteral(PELORIN_INVITATION_CODE);
}

} // namespace pelorin::global
