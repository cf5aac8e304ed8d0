#include "test_environment.h"

#include "app_router/feature_modules.h"
#include "global/services/http_client.h"
#include "global/services/platform_providers.h"
#include "global/services/secure_storage.h"
#include "platform/boxes/box.h"
#include "tests/support/wait_for_task.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QEvent>
#include <QFile>
#include <QTest>

namespace pelorin::testing {

TestEnvironment::TestEnvironment()
{
    if (!backend.listen())
        qFatal("The fake backend cannot listen");
    const QString envPath = m_dir.filePath(QStringLiteral("env.prod"));
    QFile file(envPath);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("Cannot write the test environment file");
    file.write(QStringLiteral("BASE_URL=%1\nWEBSOCKET_URL=%2/ws\n")
                   .arg(backend.baseUrl(), backend.wsBaseUrl())
                   .toUtf8());
    file.close();
    env.load(envPath);

    boxes = std::make_unique<platform::BoxStore>(m_dir.filePath(QStringLiteral("boxes")));
    container = std::make_unique<platform::ProviderContainer>();
    container->overrideValue(global::boxStoreProvider, boxes.get());
    container->overrideValue(global::secureStorageProvider,
                             static_cast<platform::CredentialStore *>(&credentials));
    container->overrideValue(global::envProvider, static_cast<const platform::EnvFile *>(&env));
    global::settingsBox(*container);
    global::openSecureBox(*container, key());
    // As in the program: the modules' hooks registered and the session there from the start.
    app::installFeatureModules(*container);
}

TestEnvironment::~TestEnvironment()
{
    // As the program quits: the requests still running end while all they reach stands.
    global::HttpClient::endRunningRequests();
    container.reset();
    // Coroutines told of a closed sheet or a disposed holder resume from queued calls; run them
    // now, as the program's event loop would, so none stays suspended past the test. The routes
    // and listeners may point into a fixture already gone, so requests still arriving meanwhile
    // go unanswered by them.
    backend.clearRoutes();
    backend.disconnect();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QByteArray TestEnvironment::key()
{
    return waitForTask(container->future(global::encryptionKeyProvider));
}

platform::Box &TestEnvironment::auth()
{
    return global::openSecureBox(*container, key());
}

platform::Box &TestEnvironment::settings()
{
    return global::settingsBox(*container);
}

void TestEnvironment::storeToken(const QString &token)
{
    global::storeToken(*container, token, key());
}

} // namespace pelorin::testing
