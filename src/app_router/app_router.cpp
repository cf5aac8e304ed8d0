/*
 * Builds the table of pages and decides whether a visitor must sign in before reaching one.
 * config() ties each path to a page factory or a redirect, and its general redirect hands the
 * location and the current token state to globalRedirect(), where an empty answer means stay. The
 * module pages are gathered under one shell route and so share the frame built around the
 * navigator. create() puts the table into a router and ties it to the auth box. The closures keep
 * a plain pointer to the container, which therefore has to outlive the router.
 */
#include "app_router.h"

#include "core/screens/create_workspace_screen.h"
#include "core/screens/forgot_password_home.h"
#include "core/screens/onboarding_questionnaire.h"
#include "core/screens/set_password_screen.h"
#include "core/screens/signin.h"
#include "core/screens/signup.h"
#include "global/services/secure_storage.h"
#include "global/utils/route_paths.h"
#include "meetings/screens/meeting_landing_host.h"
#include "meetings/screens/meeting_landing_page.h"
#include "platform/boxes/box.h"
#include "platform/router/router.h"
#include "platform/state/provider_container.h"
#include "shell/side_nav/module_table.h"
#include "shell/side_nav/shell_gate.h"
#include "shell/splashscreen.h"
#include "slot/screens/public_booking.h"

#include <QLabel>
#include <QVBoxLayout>

namespace pelorin::app {

namespace RoutePaths = global::RoutePaths;

namespace {

// Asked anew for each decision rather than remembered, so a sign-in or sign-out counts from the
// next redirect on. A stored but empty token counts as signed out.
bool hasToken(platform::ProviderContainer &container)
{
    const std::optional<QString> token = global::storedToken(container);
    return token && !token->isEmpty();
}

QWidget *errorPage(const platform::RouteState &, QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setAccessibleName(QStringLiteral("Page not found"));
    auto *label = new QLabel(QStringLiteral("Page not found"), page);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(label);
    return page;
}

QWidget *shellFrame(platform::ProviderContainer &container, QWidget *navigator, QWidget *parent)
{
    return new shell::ShellGate(container, navigator, parent);
}

} // namespace

QString AppRouter::globalRedirect(const QString &location, bool signedIn)
{
    if (signedIn)
        return {};
    // Compared as whole texts. The login path has to be in this list: without it a signed-out
    // visitor on the sign-in page would be redirected to that same page again.
    static const QStringList publicLocations = {
        RoutePaths::login, RoutePaths::signup, RoutePaths::forgotPassword, RoutePaths::splash};
    if (publicLocations.contains(location))
        return {};
    // Matched by prefix because the rest of these paths varies: "/join/42" stays put without a
    // token, whatever the meeting id.
    if (location.startsWith(QLatin1String("/reset-password"))
        || location.startsWith(QLatin1String("/join"))) {
        return {};
    }
    return RoutePaths::login;
}

platform::RouterConfig AppRouter::config(platform::ProviderContainer &container)
{
    // The lambdas below run after this call has returned, so they copy this pointer instead of
    // capturing the reference parameter.
    platform::ProviderContainer *c = &container;
    platform::RouterConfig config;
    config.initialLocation = RoutePaths::root;
    config.redirect = [c](const platform::RouteState &state) {
        return globalRedirect(state.location, hasToken(*c));
    };
    config.errorBuilder = &errorPage;

    using platform::Route;
    platform::ShellRoute shell;
    shell.builder = [c](const platform::RouteState &, QWidget *navigator, QWidget *parent) {
        return shellFrame(*c, navigator, parent);
    };
    // Each module's route and page are paired by position: the index i is captured by value and
    // given to pageAt() when the page is built, so both must keep the same order.
    const QList<shell::ModuleEntry> &modules = shell::ModuleTable::entries();
    for (int i = 0; i < modules.size(); ++i) {
        shell.routes.append(Route{modules.at(i).route,
                                  [c, i](const platform::RouteState &, QWidget *parent) {
                                      return shell::ModuleTable::pageAt(i, *c, parent);
                                  },
                                  {}});
    }

    // The shell is copied into this list, so its builder and routes have to be complete by now; a
    // module added to it afterwards would not reach the config.
    config.routes = {
        Route{RoutePaths::root,
              {},
              [c](const platform::RouteState &) {
                  // The root has no page builder, only this choice of where to go on to.
                  return hasToken(*c) ? RoutePaths::chat : RoutePaths::login;
              }},
        Route{RoutePaths::login,
              [c](const platform::RouteState &, QWidget *parent) {
                  return new core::Signin(*c, parent);
              },
              {}},
        Route{RoutePaths::questionnaire,
              [c](const platform::RouteState &, QWidget *parent) {
                  return new core::OnboardingQuestionnaire(*c, parent);
              },
              {}},
        Route{RoutePaths::signup,
              [c](const platform::RouteState &, QWidget *parent) {
                  return new core::Signup(*c, parent);
              },
              {}},
        Route{RoutePaths::forgotPassword,
              [c](const platform::RouteState &, QWidget *parent) {
                  return new core::ForgotPasswordHome(*c, parent);
              },
              {}},
        Route{RoutePaths::resetPassword,
              [c](const platform::RouteState &state, QWidget *parent) {
                  // The two names must match the placeholders in the route's path; a name that is
                  // not found yields an empty text.
                  return new core::SetPasswordScreen(
                      *c,
                      state.pathParams.value(QStringLiteral("uid")),
                      state.pathParams.value(QStringLiteral("token")),
                      parent);
              },
              {}},
        Route{RoutePaths::splash,
              [](const platform::RouteState &, QWidget *parent) {
                  return new shell::Splashscreen(parent);
              },
              {}},
        Route{RoutePaths::join,
              [c](const platform::RouteState &state, QWidget *parent) -> QWidget * {
                  // Looked up with constFind to keep a missing password (no value) apart from one
                  // that is present but empty, a difference value() would lose.
                  const auto found = state.queryParams.constFind(QStringLiteral("password"));
                  const std::optional<QString> password = found == state.queryParams.constEnd()
                                                              ? std::nullopt
                                                              : std::optional<QString>(*found);
                  const QString meetingId = state.pathParams.value(QStringLiteral("meetingId"));
                  // Signed in, the page has a way back to the workspace.
                  if (hasToken(*c))
                      return new meetings::MeetingLandingHost(*c, meetingId, password, parent);
                  // The two branches return different widget classes, hence the lambda's
                  // spelled-out return type.
                  return new meetings::MeetingLandingPage(*c, meetingId, password, parent);
              },
              {}},
        // The booking page needs an id in its path but shows the same page for every one.
        Route{RoutePaths::book,
              [](const platform::RouteState &, QWidget *parent) {
                  return new slot::PublicBooking(parent);
              },
              {}},
        shell,
        Route{RoutePaths::newCorvale,
              [c](const platform::RouteState &, QWidget *parent) {
                  // Listed beside the shell rather than among its routes, so this page appears
                  // without the shell's frame.
                  return new core::CreateWorkspaceScreen(*c, parent);
              },
              {}},
    };
    return config;
}

// When the auth box is not open yet, the router comes back without the refresh connection, and the
// caller has to add it with refreshOn() after opening the box, as Startup::run() does.
std::unique_ptr<platform::Router> AppRouter::create(platform::ProviderContainer &container)
{
    auto router = std::make_unique<platform::Router>(config(container));
    if (platform::Box *auth = global::authBoxIfOpen(container))
        router->refreshOn(auth, &platform::Box::changed);
    return router;
}

} // namespace pelorin::app
