/*
 * Builds the route configuration shared by the resolver and router tests. The token function is
 * copied into both the root's redirect and the global redirect and is called each time one of them
 * runs, so a test can sign in or out after the configuration is built. Page and shell builders are
 * optional, which lets tests exercise navigation without creating widgets.
 */
#pragma once

#include "platform/router/router_config.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace pelorin::platform::testing {

/// A table shaped like the program's: public pages, a redirecting root, pages with parameters,
/// a shell around module pages, and a global redirect to "/login" without a token.
inline RouterConfig
appLikeRoutes(std::function<QString()> token, PageBuilder page = {}, ShellBuilder shell = {})
{
    // An empty std::function would make a route count as having no page, so a builder that returns
    // no widget is put in its place.
    if (!page)
        page = [](const RouteState &, QWidget *) -> QWidget * {
            return nullptr;
        };
    if (!shell)
        shell = [](const RouteState &, QWidget *navigator, QWidget *) {
            return navigator;
        };

    RouterConfig config;
    config.routes = {
        Route{.path = QStringLiteral("/"),
              .builder = {},
              .redirect =
                  [token](const RouteState &) {
                      return token().isEmpty() ? QStringLiteral("/login") : QStringLiteral("/chat");
                  }},
        Route{.path = QStringLiteral("/login"), .builder = page, .redirect = {}},
        Route{.path = QStringLiteral("/signup"), .builder = page, .redirect = {}},
        Route{.path = QStringLiteral("/forgot-password"), .builder = page, .redirect = {}},
        Route{
            .path = QStringLiteral("/reset-password/:uid/:token"), .builder = page, .redirect = {}},
        Route{.path = QStringLiteral("/splash"), .builder = page, .redirect = {}},
        Route{.path = QStringLiteral("/join/:meetingId"), .builder = page, .redirect = {}},
        Route{.path = QStringLiteral("/book/:bookingId"), .builder = page, .redirect = {}},
        Route{.path = QStringLiteral("/questionnaire"), .builder = page, .redirect = {}},
        ShellRoute{
            .builder = shell,
            .routes = {Route{.path = QStringLiteral("/chat"), .builder = page, .redirect = {}},
                       Route{.path = QStringLiteral("/meet"), .builder = page, .redirect = {}},
                       Route{.path = QStringLiteral("/board"), .builder = page, .redirect = {}}}},
    };
    config.redirect = [token](const RouteState &state) -> QString {
        // An empty result means no redirect, so a signed-in user is not moved by the global rule,
        // not even away from "/login".
        if (!token().isEmpty())
            return {};
        // These are compared with the whole location, query included: "/login" passes, but
        // "/login?next=%2Fchat" does not and is sent to plain "/login".
        static const QStringList open = {QStringLiteral("/login"),
                                         QStringLiteral("/signup"),
                                         QStringLiteral("/forgot-password"),
                                         QStringLiteral("/splash")};
        // The prefix checks let parameters and queries through, as in "/join/42?password=p". They
        // also pass locations that match no route, such as "/join", which then end as an error and
        // not at "/login".
        if (open.contains(state.location) || state.location.startsWith(u"/reset-password")
            || state.location.startsWith(u"/join"))
            return {};
        return QStringLiteral("/login");
    };
    return config;
}

} // namespace pelorin::platform::testing
