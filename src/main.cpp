#include "app_router/startup.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/assets.h"
#include "global/widgets/theme.h"
#include "platform/credentials/keychain_credential_store.h"
#include "platform/state/provider_container.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

using namespace pelorin;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelorin"));
    QApplication::setOrganizationName(QStringLiteral("Pelorin"));
    global::Theme::apply(&app);

    global::AppFrame window;
    window.setWindowTitle(QStringLiteral("Pelorin"));
    window.setMinimumSize(800, 600);
    window.resize(1280, 720);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), window.size());
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    // Start-up goes on without waiting for the window to be shown and focused.
    QTimer::singleShot(0, &window, [&window] {
        window.show();
        window.activateWindow();
    });

    platform::ProviderContainer container;
    app::Startup startup({QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                          global::Assets::path(QStringLiteral("env.prod")),
                          std::make_shared<platform::KeychainCredentialStore>(
                              QStringLiteral("Pelorin"))},
                         container,
                         window);
    auto started = startup.run();
    Q_UNUSED(started);
    return QApplication::exec();
}
