#pragma once

#include <QString>

namespace pelorin::platform {
class EnvFile;
}

namespace pelorin::global {

/// Addresses of the backend and of the web pages the program links to.
class ApiConfig
{
public:
    /// "BASE_URL" of the environment when the key is present (even empty), else the built-in
    /// default; without a trailing "/". Throws when the environment is not loaded.
    static QString baseUrl(const platform::EnvFile &env);
    /// "WEBSOCKET_URL" of the environment when present, else the built-in default.
    static QString webSocketBaseUrl(const platform::EnvFile &env);
    /// The web app's address that share links start with.
    static QString webAppUrl();
    /// The address copied document links start with (before "/doc/" and the id).
    static QString documentsShareUrl();
    /// The public web site's address.
    static QString publicSiteUrl();
    /// The code of the invite link.
    static QString invitationCode();
};

} // namespace pelorin::global
