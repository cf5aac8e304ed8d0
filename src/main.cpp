#include "app_router/route_handover.h"
#include "app_router/single_instance.h"
#include "app_router/startup.h"
#include "core/screens/auth_look.h"
#include "global/services/http_client.h"
#include "global/services/secure_storage.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/assets.h"
#include "global/widgets/startup_warmup.h"
#include "global/widgets/theme.h"
#include "platform/credentials/keychain_credential_store.h"
#include "platform/router/router.h"
#include "platform/state/provider_container.h"

#include <QApplication>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QThreadPool>

#include <memory>

using namespace pelorin;

int main(int argc, char *argv[])
{
    QApplication::setApplicationName(QStringLiteral("Pelorin"));
    QApplication::setOrganizationName(QStringLiteral("Pelorin"));
    const QString dataDirectory = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // A start that may be signed in needs the store key before its first screen: the credential
    // store's library is loaded meanwhile the application object is made, and the key asked for
    // early. A signed-out start reads it after its first frame.
    const bool keyNeededFirst = app::Startup::tokenMayBeStoredIn(dataDirectory);
    if (keyNeededFirst)
        platform::KeychainCredentialStore::loadBackendAhead();
    QApplication app(argc, argv);
    // The window's accessibility bridge connects to the session bus when the window is first
    // shown, and the showing waits for it: connected on a worker meanwhile, it is there by then.
    if (const QString platform = QGuiApplication::platformName();
        platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland")))
        QThreadPool::globalInstance()->start([] { QDBusConnection::sessionBus(); });
    QString initialRoute;
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) {
        initialRoute = app::Startup::routeFromArgument(arguments.at(1));
        if (initialRoute.isEmpty())
            qWarning("Not a route of this program; starting at the usual place");
    }
    // The user's program runs already: it takes the route and comes to the front.
    const QString instanceName = app::SingleInstance::serverName();
    if (app::SingleInstance::handOver(instanceName, initialRoute))
        return 0;
    app::SingleInstance instance;
    if (!instance.listen(instanceName))
        qWarning("Another start of the program would open a second window");
    // Fonts, the icon font's table, the brand logo and the sign-in card's shadow are prepared on
    // workers first: the first text laid out waits for them, and a signed-out start for nothing
    // else. (The signed-in window's logo is decoded once start-up knows that window comes.)
    const qreal ratio = app.devicePixelRatio();
    global::StartupWarmup::start({QStringLiteral("image/fulllogo_white.png")},
                                 [ratio] { core::AuthLook::prepareLightCardShadow(ratio); });
    // The store key is asked for next: the credential store answers over several round trips,
    // longer than all start-up does before a signed-in start needs the key.
    auto credentials =
        std::make_shared<platform::KeychainCredentialStore>(QStringLiteral("Pelorin"));
    if (keyNeededFirst)
        credentials->readAhead(global::storeKeyEntry);
    global::Theme::apply(&app);

    // The container and what start-up opens outlive every page that holds them: the window
    // (and with it every page) is destroyed first, below.
    platform::ProviderContainer container;
    auto frame = std::make_unique<global::AppFrame>();
    global::AppFrame &window = *frame;
    window.setWindowTitle(QStringLiteral("Pelorin"));
    window.setMinimumSize(800, 600);
    window.resize(1280, 720);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect placed(QPoint(), window.size());
        placed.moveCenter(screen->availableGeometry().center());
        window.move(placed.topLeft());
    }
    app::Startup startup({dataDirectory,
                          global::Assets::path(QStringLiteral("env.prod")),
                          credentials,
                          initialRoute,
                          keyNeededFirst},
                         container,
                         window);
    // Shown at once (the store key is on its way already), so that the window is mapped while the
    // key is read; start-up holds its first frame until the first screen is set.
    QObject::connect(&instance,
                     &app::SingleInstance::routeReceived,
                     &window,
                     [&window, &startup](const QString &route) {
                         app::RouteHandover::take(window, startup.router(), route);
                     });
    window.show();
    window.activateWindow();
    auto started = startup.run();
    Q_UNUSED(started);
    const int code = QApplication::exec();
    frame.reset();
    // The requests still running end now, their failure paths meeting the holders they reach
    // still there; after the container they would touch freed memory.
    global::HttpClient::endRunningRequests();
    return code;
}
