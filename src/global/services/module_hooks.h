#pragma once

#include "platform/state/provider.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::global {

/// What a feature module does at the program-wide moments that the session and the shell drive.
/// Each module fills one beside its holders; the shell and the session never name a feature
/// holder themselves.
struct ModuleHooks
{
    using Step = std::function<void(platform::ProviderContainer &)>;

    QString name;
    /// After the current Corvale changed; its id is already stored.
    Step corvaleSwitched;
    /// A first Corvale was made current because the stored one was not the user's.
    Step corvaleChosen;
    /// The side navigation's "Data Refresh".
    Step refreshed;
    /// The signed-in user is gone: per-user holders reset, feeds closed.
    Step signedOut;
    /// The shell was built while the module's route was shown.
    QString route;
    Step shellBuiltOnRoute;
    /// The top bar's search text changed (already trimmed and lower-cased).
    std::function<void(platform::ProviderContainer &, const QString &)> searchTextChanged;
};

/// The feature modules of the program in the order their steps run.
class ModuleRegistry
{
public:
    /// Adds a module; a module of the same name is replaced in its place.
    void add(ModuleHooks hooks);
    const QList<ModuleHooks> &modules() const { return m_modules; }

    void corvaleSwitched(platform::ProviderContainer &container) const;
    void corvaleChosen(platform::ProviderContainer &container) const;
    void refreshed(platform::ProviderContainer &container) const;
    void signedOut(platform::ProviderContainer &container) const;
    void shellBuilt(platform::ProviderContainer &container, const QString &route) const;
    void searchTextChanged(platform::ProviderContainer &container, const QString &text) const;

private:
    QList<ModuleHooks> m_modules;
};

/// The registry of the run; empty until the application (or a test) adds its modules.
extern const platform::Provider<std::shared_ptr<ModuleRegistry>> moduleRegistryProvider;

/// Signals of the signed-in state that lower layers raise and the session answers.
class AuthEvents : public QObject
{
    Q_OBJECT

signals:
    /// The shared client got a 401 or 403 reply.
    void tokenRefused(int statusCode);
};

/// The one event source of the run.
extern const platform::Provider<std::shared_ptr<AuthEvents>> authEventsProvider;

} // namespace pelorin::global
