/*
 * Runs the real startup sequence against a temporary directory and checks where the booking route
 * leads with and without a stored token. The order matters: the environment file is written,
 * startup runs to its end, the token is stored, and only then does the router navigate. The page
 * type is checked only when a token is present.
 */
#include "app_router/startup.h"
#include "global/services/platform_providers.h"
#include "global/services/settings_keys.h"
#include "global/widgets/app_frame.h"
#include "platform/boxes/box.h"
#include "platform/boxes/box_store.h"
#include "platform/credentials/in_memory_credential_store.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"
#include "slot/screens/public_booking.h"
#include "tests/support/wait_for_task.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace pelorin;

class SlotRoutesTest : public QObject
{
    Q_OBJECT

private slots:
    // Numeric and textual identifiers must behave alike. With a token the location stays as
    // requested; without one both kinds end on the login route.
    void bookingRouteShowsPlaceholderForAnyIdWithToken_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("landsOn");
        QTest::newRow("numericId") << "/book/123" << true << "/book/123";
        QTest::newRow("textId") << "/book/abc" << true << "/book/abc";
        QTest::newRow("numericIdWithoutToken") << "/book/123" << false << "/login";
        QTest::newRow("textIdWithoutToken") << "/book/abc" << false << "/login";
    }

    void bookingRouteShowsPlaceholderForAnyIdWithToken()
    {
        QFETCH(QString, location);
        QFETCH(bool, signedIn);
        QFETCH(QString, landsOn);
        QTemporaryDir dir;
        const QString envPath = dir.filePath(QStringLiteral("env.prod"));
        QFile env(envPath);
        QVERIFY(env.open(QIODevice::WriteOnly));
        // The base URL names the local machine, so the outcome does not depend on an outside
        // server.
        env.write("BASE_URL=http://127.0.0.1:9\n");
        // Closing flushes the buffered text to disk, so startup finds the complete file.
        env.close();
        // Container and window are declared before the startup object that receives them, so they
        // are destroyed after it.
        platform::ProviderContainer container;
        global::AppFrame window;
        app::Startup startup({dir.filePath(QStringLiteral("data")),
                              envPath,
                              std::make_shared<platform::InMemoryCredentialStore>(),
                              {}},
                             container,
                             window);
        QVERIFY(testing::waitForTask(startup.run()));
        // Being signed in means here that the auth box holds a token. It is stored after startup
        // has finished and before navigation begins, so the route is resolved with the token in
        // place.
        if (signedIn) {
            container.read(global::boxStoreProvider)
                ->box(global::SettingsKeys::authBox)
                ->put(global::SettingsKeys::token, QStringLiteral("tok"));
        }
        startup.router()->go(location);
        // The location may settle after go() returns, so the comparison is retried while events
        // are processed.
        QTRY_COMPARE(startup.router()->currentLocation(), landsOn);
        if (!signedIn)
            return;
        auto *view = window.findChild<platform::RouterView *>();
        QVERIFY(view);
        QTRY_VERIFY(qobject_cast<slot::PublicBooking *>(view->currentPage()));
    }
};

QTEST_MAIN(SlotRoutesTest)
#include "slot_routes_test.moc"
