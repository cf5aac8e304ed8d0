#pragma once

#include "platform/router/router_config.h"

#include <QString>

#include <memory>

namespace pelorin::platform {
class ProviderContainer;
class Router;
} // namespace pelorin::platform

namespace pelorin::app {

/// The program's route table and its sign-in redirect.
class AppRouter
{
public:
    /// The location to go to instead of location, or the empty text to stay: every location
    /// needs a stored non-empty token except the public ones.
    static QString globalRedirect(const QString &location, bool hasToken);

    /// The route table; pages and redirects read the container.
    static platform::RouterConfig config(platform::ProviderContainer &container);

    /// The router, refreshed whenever the box "auth" changes; the box must be open.
    static std::unique_ptr<platform::Router> create(platform::ProviderContainer &container);
};

} // namespace pelorin::app
