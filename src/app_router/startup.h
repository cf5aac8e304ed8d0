#pragma once

#include "platform/boxes/box_store.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace pelorin::platform {
class BoxStore;
class CredentialStore;
class EnvFile;
class ProviderContainer;
class Router;
} // namespace pelorin::platform

namespace pelorin::global {
class AppFrame;
}

namespace pelorin::app {

/// Runs start-up after the window is shown: local store, store key, the two boxes (a box that
/// cannot be opened is moved aside and started empty, and the window says so once), the
/// environment file, then the root view. Without a token on file the root view (the sign-in
/// screen) comes first and the auth box is opened once the key is there. Owns what it opens for
/// the rest of the run.
class Startup
{
public:
    struct Options
    {
        QString dataDirectory;
        QString envFile;
        std::shared_ptr<platform::CredentialStore> credentials;
        /// A route asked for from outside (the command line or a "pelorin:" link), opened once
        /// the root view is mounted; the redirect rules apply as for any move.
        QString initialRoute;
        /// What tokenMayBeStoredIn told for dataDirectory, when the caller asked already;
        /// otherwise start-up asks.
        std::optional<bool> tokenMayBeStored = std::nullopt;
    };

    /// Whether the local store in dataDirectory may hold a token, told from the auth box's file
    /// without the store key: false only when it surely holds none (the start then shows the
    /// sign-in screen before it reads the key).
    static bool tokenMayBeStoredIn(const QString &dataDirectory);

    /// The route of a command-line argument: "/calendar" or "pelorin:/calendar" (also
    /// "pelorin://calendar"); the empty text for anything else.
    static QString routeFromArgument(const QString &argument);

    /// Holds the window's first frame (AppFrame::holdFirstFrame) until run() has set the root
    /// view or stopped: an empty frame drawn meanwhile would cost as much as the first screen and
    /// keep the display server busy with it while start-up asks it for more.
    Startup(Options options, platform::ProviderContainer &container, global::AppFrame &window);
    ~Startup();

    /// Whether the root view was mounted. A failing step leaves the window empty and writes one
    /// console line naming the cause.
    QCoro::Task<bool> run();

    platform::Router *router() const { return m_router.get(); }

    /// The message bar's text for boxes moved aside: what the user lost (a sign-in, the
    /// settings) for the boxes named, then each box's cause and the name it is kept under.
    static QString setAsideMessage(const QList<platform::BoxStore::SetAside> &boxes);

private:
    /// Waits for the store key and opens the auth box with it (moving aside a file it does not
    /// open); step names what is under way for the failure line.
    QCoro::Task<> openAuthBox(QCoro::Task<QByteArray> keyRead, QString &step);
    /// One message bar naming each box moved aside at start-up and why.
    void tellOfSetAsideBoxes();
    void tellOfFailedWrites();

    Options m_options;
    platform::ProviderContainer &m_container;
    global::AppFrame &m_window;
    std::unique_ptr<platform::BoxStore> m_boxes;
    std::unique_ptr<platform::EnvFile> m_env;
    std::unique_ptr<platform::Router> m_router;
};

} // namespace pelorin::app
