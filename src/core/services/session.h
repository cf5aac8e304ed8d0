#pragma once

#include "core/services/user_details.h"
#include "platform/state/provider.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>

#include <memory>

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::core {

/// The signed-in user's session: sign-in, sign-out and the refused-token road. Nothing here
/// navigates: deleting the token makes the router's redirect move to "/login".
class Session : public QObject
{
    Q_OBJECT

public:
    /// How a session ends; each road keeps what its rule keeps.
    enum class EndRoad {
        /// "SIGN OUT": both boxes are cleared.
        SignOut,
        /// A 401 or 403 on the shared client: the token and the user's keys go; the avatar and
        /// the interface preferences stay.
        TokenRefused,
    };

    explicit Session(platform::ProviderContainer &container);

    /// Starts a session: every per-user holder starts fresh, the token is stored (the one
    /// write of it), then the user's keys in the order of the screen that signed in, and the
    /// signed-in state is set. Throws when the local store cannot be written.
    void
    begin(const QString &token, const QByteArray &key, const QJsonValue &user, UserKeyOrder order);

    /// The settings dialog's sign-out: waits for the store key, tells the backend, then ends
    /// the session whatever it answered. Returns the service's reply; throws only when the
    /// local sign-out itself failed.
    QCoro::Task<QJsonObject> signOut();

    /// Ends the session by the given road: boxes as the road says; on "SIGN OUT" the current
    /// Corvale and every per-user holder reset (through each module's hooks; a refused token
    /// leaves them to the next sign-in); the signed-in state off.
    void end(EndRoad road);

signals:
    /// The session ended; the token is gone.
    void ended(pelorin::core::Session::EndRoad road);

private:
    void resetUserHolders();

    platform::ProviderContainer &m_container;
};

/// The one session of the run. Read it once at start so refused tokens reach it.
extern const platform::Provider<std::shared_ptr<Session>> sessionProvider;

} // namespace pelorin::core
