#include "startup.h"

#include "app_router/app_router.h"
#include "app_router/feature_modules.h"
#include "app_router/my_app.h"
#include "core/services/corvale_service.h"
#include "global/services/feed_socket.h"
#include "global/services/platform_providers.h"
#include "global/services/secure_storage.h"
#include "global/services/settings_keys.h"
#include "global/utils/app_exception.h"
#include "global/utils/log_categories.h"
#include "global/utils/signal_waiter.h"
#include "global/utils/sleep_while_alive.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/startup_warmup.h"
#include "platform/boxes/box.h"
#include "platform/boxes/box_cipher.h"
#include "platform/boxes/box_store.h"
#include "platform/credentials/credential_store.h"
#include "platform/env/env_file.h"
#include "platform/router/router.h"
#include "platform/state/provider_container.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QStringList>
#include <QTimer>
#include <QWindow>

#include <optional>

namespace pelorin::app {

namespace {

// How long the root view waits for the window to be mapped at most.
constexpr std::chrono::milliseconds exposeLimit{20};

// Goes (and is destroyed) once the window it watches is exposed, that is mapped on the screen.
class ExposeWatch : public QObject
{
public:
    explicit ExposeWatch(QWindow *window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Expose)
            deleteLater();
        return false;
    }
};

} // namespace

Startup::Startup(Options options, platform::ProviderContainer &container, global::AppFrame &window)
    : m_options(std::move(options))
    , m_container(container)
    , m_window(window)
{
    m_window.holdFirstFrame(&m_window, global::AppFrame::firstFrameLimit);
}

Startup::~Startup() = default;

QCoro::Task<bool> Startup::run()
{
    QString step = QStringLiteral("opening the local store");
    bool mounted = false;
    try {
        QDir().mkpath(m_options.dataDirectory);
        m_boxes = std::make_unique<platform::BoxStore>(m_options.dataDirectory);
        m_container.overrideValue(global::boxStoreProvider, m_boxes.get());
        m_container.overrideValue(global::secureStorageProvider, m_options.credentials.get());

        // Without a token on file the first screen is the sign-in screen whatever the auth box
        // holds: it is shown without the store key, which is read, and the box opened, after
        // the first frame. Otherwise what needs no key is done while the credential store
        // answers.
        const bool tokenMayBeStored = m_options.tokenMayBeStored
                                          ? *m_options.tokenMayBeStored
                                          : tokenMayBeStoredIn(m_options.dataDirectory);
        std::optional<QCoro::Task<QByteArray>> keyRead;
        if (tokenMayBeStored) {
            step = QStringLiteral("reading the store key from the credential store");
            keyRead = m_container.future(global::encryptionKeyProvider);
            platform::BoxCipher::prepareAhead();
        }

        // A box that cannot be opened is moved aside and started anew, so a damaged file never
        // keeps the program from starting; the user is told once the window shows.
        step = QStringLiteral("opening the box \"settings\"");
        m_boxes->openBoxOrSetAside(global::SettingsKeys::settingsBox);

        step = QStringLiteral("loading the environment file");
        m_env = std::make_unique<platform::EnvFile>();
        m_env->load(m_options.envFile);
        m_container.overrideValue(global::envProvider,
                                  static_cast<const platform::EnvFile *>(m_env.get()));

        if (tokenMayBeStored) {
            co_await openAuthBox(std::move(*keyRead), step);
            if (global::storedToken(m_container)) {
                // The signed-in window waits for the Corvale list: asked before the pages
                // behind it are built, it is answered before their lists. Its feeds open within
                // its first frames.
                m_container.read(core::userCorvalesProvider);
                global::FeedSocket::prepareAhead();
                // The splash screen's logo; the sign-in screen does without it.
                global::StartupWarmup::decodeAhead(QStringLiteral("image/logo_2.png"));
            }
        }

        step = QStringLiteral("mounting the root view");
        // The window is asked to come to the front once it is mapped, and its focus comes with
        // that: when the mapping is seen before the first screen is built, the focus reaches
        // the first field before the first frame, which is then drawn once rather than twice.
        if (QWindow *handle = m_window.windowHandle();
            handle && m_window.isVisible() && !handle->isExposed()) {
            auto *watch = new ExposeWatch(handle);
            QTimer::singleShot(exposeLimit, watch, &QObject::deleteLater);
            const bool exposed = co_await global::SignalWaiter(watch, &QObject::destroyed);
            Q_UNUSED(exposed);
        }
        global::StartupWarmup::wait();
        installFeatureModules(m_container);
        m_router = AppRouter::create(m_container);
        m_container.overrideValue(global::routerProvider, m_router.get());
        // Made inside the window: a tree made apart and moved in is styled anew, widget by widget.
        m_window.setContent(new MyApp(m_router.get(), &m_window));
        mounted = true;
        // A page that loads its first screen may hold the frame on.
        m_window.releaseFirstFrame(&m_window);

        if (!tokenMayBeStored) {
            // The first frame is drawn first, even when the key is there already. A window
            // closed meanwhile ends the run.
            const bool alive =
                co_await global::sleepWhileAlive(&m_window, std::chrono::milliseconds(0));
            if (!alive)
                co_return true;
            step = QStringLiteral("reading the store key from the credential store");
            QCoro::Task<QByteArray> laterKeyRead =
                m_container.future(global::encryptionKeyProvider);
            platform::BoxCipher::prepareAhead();
            co_await openAuthBox(std::move(laterKeyRead), step);
            // The token's arrival and removal move the router, as when the box was open first.
            m_router->refreshOn(m_boxes->box(global::SettingsKeys::authBox),
                                &platform::Box::changed);
        }
        if (!m_options.initialRoute.isEmpty())
            m_router->go(m_options.initialRoute);
        tellOfSetAsideBoxes();
        tellOfFailedWrites();
        co_return true;
    } catch (...) {
        m_window.releaseFirstFrame(&m_window);
        // A start that stops leaves the window empty, also when its first screen showed already.
        if (mounted)
            m_window.setContent(nullptr);
        // The message names the failing step and the error; neither carries the key.
        qCCritical(global::lcStartup).noquote()
            << "Start-up stopped while" << step + QStringLiteral(":")
            << global::currentExceptionText();
        co_return false;
    }
}

bool Startup::tokenMayBeStoredIn(const QString &dataDirectory)
{
    return platform::BoxStore::mayHold(
        dataDirectory, global::SettingsKeys::authBox, global::SettingsKeys::token);
}

QCoro::Task<> Startup::openAuthBox(QCoro::Task<QByteArray> keyRead, QString &step)
{
    step = QStringLiteral("reading the store key from the credential store");
    const QByteArray key = co_await std::move(keyRead);
    step = QStringLiteral("opening the box \"auth\"");
    m_boxes->openEncryptedBoxOrSetAside(global::SettingsKeys::authBox, key);
}

void Startup::tellOfSetAsideBoxes()
{
    if (m_boxes->setAside().isEmpty())
        return;
    for (const platform::BoxStore::SetAside &box : m_boxes->setAside()) {
        qCWarning(global::lcStartup).noquote()
            << box.reason + QStringLiteral("; the file was moved to") << box.movedTo;
    }
    m_window.showMessage(setAsideMessage(m_boxes->setAside()), global::MessageKind::Error);
}

QString Startup::setAsideMessage(const QList<platform::BoxStore::SetAside> &boxes)
{
    QStringList causes;
    bool auth = false;
    bool settings = false;
    for (const platform::BoxStore::SetAside &box : boxes) {
        auth = auth || box.name == global::SettingsKeys::authBox;
        settings = settings || box.name == global::SettingsKeys::settingsBox;
        causes
            << QStringLiteral("%1 (kept as %2)").arg(box.reason, QFileInfo(box.movedTo).fileName());
    }
    // Only what was reset is named.
    QStringList outcomes;
    if (auth)
        outcomes << QStringLiteral("you may need to sign in again");
    if (settings)
        outcomes << QStringLiteral("settings are back to their defaults");
    QString text = QStringLiteral("Saved data could not be read and was put aside");
    if (!outcomes.isEmpty())
        text += QStringLiteral("; ") + outcomes.join(QStringLiteral(", and "));
    return text + QStringLiteral(". %1.").arg(causes.join(QStringLiteral("; ")));
}

void Startup::tellOfFailedWrites()
{
    for (const QString &name : {global::SettingsKeys::authBox, global::SettingsKeys::settingsBox}) {
        platform::Box *box = m_boxes->box(name);
        QObject::connect(box, &platform::Box::writeFailed, box, [this](const QString &cause) {
            qCWarning(global::lcStartup).noquote() << cause;
            m_window.showMessage(
                QStringLiteral("A change could not be saved and may be lost when the program "
                               "restarts. %1.")
                    .arg(cause),
                global::MessageKind::Error);
        });
    }
}

QString Startup::routeFromArgument(const QString &argument)
{
    QString route = argument.trimmed();
    const QLatin1String scheme("pelorin:");
    if (route.startsWith(scheme, Qt::CaseInsensitive)) {
        route = route.mid(scheme.size());
        // "pelorin://calendar" names the route as an authority; "pelorin:///calendar" too.
        if (route.startsWith(QLatin1String("//")))
            route = route.mid(2);
        if (!route.startsWith(QLatin1Char('/')))
            route.prepend(QLatin1Char('/'));
    }
    if (!route.startsWith(QLatin1Char('/')) || route.startsWith(QLatin1String("//")))
        return {};
    return route;
}

} // namespace pelorin::app
