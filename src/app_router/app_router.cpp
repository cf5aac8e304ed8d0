#include "app_router.h"

#include "app_router/placeholder_page.h"
#include "core/screens/create_workspace_screen.h"
#include "core/screens/forgot_password_home.h"
#include "core/screens/onboarding_questionnaire.h"
#include "core/screens/set_password_screen.h"
#include "core/screens/signin.h"
#include "core/screens/signup.h"
#include "global/screens/side_nav/shell_gate.h"
#include "global/screens/splashscreen.h"
#include "global/services/secure_storage.h"
#include "mail/screens/pelorin_email_app.h"
#include "platform/boxes/box.h"
#include "platform/router/router.h"
#include "platform/state/provider_container.h"

#include <QLabel>
#include <QVBoxLayout>

namespace pelorin::app {

namespace {

bool hasToken(platform::ProviderContainer &container)
{
    const std::optional<QString> token = global::storedToken(container);
    return token && !token->isEmpty();
}

platform::PageBuilder placeholder(const QString &name)
{
    return [name](const platform::RouteState &) {
        return new PlaceholderPage(name);
    };
}

QWidget *errorPage(const platform::RouteState &)
{
    auto *page = new QWidget;
    page->setAccessibleName(QStringLiteral("Page not found"));
    auto *label = new QLabel(QStringLiteral("Page not found"), page);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(label);
    return page;
}

QWidget *shellFrame(platform::ProviderContainer &container, QWidget *navigator)
{
    return new global::ShellGate(container, navigator);
}

} // namespace

QString AppRouter::globalRedirect(const QString &location, bool signedIn)
{
    if (signedIn)
        return {};
    static const QStringList publicLocations = {QStringLiteral("/login"),
                                                QStringLiteral("/signup"),
                                                QStringLiteral("/forgot-password"),
                                                QStringLiteral("/splash")};
    if (publicLocations.contains(location))
        return {};
    if (location.startsWith(QLatin1String("/reset-password"))
        || location.startsWith(QLatin1String("/join"))) {
        return {};
    }
    return QStringLiteral("/login");
}

platform::RouterConfig AppRouter::config(platform::ProviderContainer &container)
{
    platform::ProviderContainer *c = &container;
    platform::RouterConfig config;
    config.initialLocation = QStringLiteral("/");
    config.redirect = [c](const platform::RouteState &state) {
        return globalRedirect(state.location, hasToken(*c));
    };
    config.errorBuilder = &errorPage;

    using platform::Route;
    platform::ShellRoute shell;
    shell.builder = [c](const platform::RouteState &, QWidget *navigator) {
        return shellFrame(*c, navigator);
    };
    shell.routes = {
        Route{QStringLiteral("/meet"), placeholder(QStringLiteral("Meet")), {}},
        Route{QStringLiteral("/chat"), placeholder(QStringLiteral("Chat")), {}},
        Route{QStringLiteral("/slot"), placeholder(QStringLiteral("Slot")), {}},
        Route{QStringLiteral("/board"), placeholder(QStringLiteral("Board")), {}},
        Route{QStringLiteral("/mail"),
              [](const platform::RouteState &) { return new mail::PelorinEmailApp; },
              {}},
        Route{QStringLiteral("/calendar"), placeholder(QStringLiteral("Calendar")), {}},
        Route{QStringLiteral("/doc"), placeholder(QStringLiteral("Doc")), {}},
        Route{QStringLiteral("/drive"), placeholder(QStringLiteral("Drive")), {}},
        Route{QStringLiteral("/workflow"), placeholder(QStringLiteral("Flow+")), {}},
    };

    config.routes = {
        Route{QStringLiteral("/"),
              {},
              [c](const platform::RouteState &) {
                  return hasToken(*c) ? QStringLiteral("/chat") : QStringLiteral("/login");
              }},
        Route{QStringLiteral("/login"),
              [c](const platform::RouteState &) { return new core::Signin(*c); },
              {}},
        Route{QStringLiteral("/questionnaire"),
              [c](const platform::RouteState &) { return new core::OnboardingQuestionnaire(*c); },
              {}},
        Route{QStringLiteral("/signup"),
              [c](const platform::RouteState &) { return new core::Signup(*c); },
              {}},
        Route{QStringLiteral("/forgot-password"),
              [c](const platform::RouteState &) { return new core::ForgotPasswordHome(*c); },
              {}},
        Route{QStringLiteral("/reset-password/:uid/:token"),
              [c](const platform::RouteState &state) {
                  return new core::SetPasswordScreen(
                      *c,
                      state.pathParams.value(QStringLiteral("uid")),
                      state.pathParams.value(QStringLiteral("token")));
              },
              {}},
        Route{QStringLiteral("/splash"),
              [](const platform::RouteState &) { return new global::Splashscreen; },
              {}},
        Route{QStringLiteral("/join/:meetingId"), placeholder(QStringLiteral("Join meeting")), {}},
        Route{QStringLiteral("/book/:bookingId"), placeholder(QStringLiteral("Booking")), {}},
        shell,
        Route{QStringLiteral("/new/corvale"),
              [c](const platform::RouteState &) { return new core::CreateWorkspaceScreen(*c); },
              {}},
    };
    return config;
}

std::unique_ptr<platform::Router> AppRouter::create(platform::ProviderContainer &container)
{
    auto router = std::make_unique<platform::Router>(config(container));
    if (platform::Box *auth = global::authBoxIfOpen(container))
        router->refreshOn(auth, &platform::Box::changed);
    return router;
}

} // namespace pelorin::app
