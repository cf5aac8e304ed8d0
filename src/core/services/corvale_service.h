#pragma once

#include "global/services/api_client.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider.h"
#include "platform/state/state_provider.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <memory>
#include <optional>

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::core {

/// The backend's Corvale endpoints, on the shared client: a refused token signs the user out
/// before the method's own status test fails.
class CorvaleService
{
public:
    CorvaleService(QString baseUrl, platform::ProviderContainer &container);

    QString baseUrl() const { return m_api.baseUrl(); }

    /// The user's membership items. Throws "Failed to fetch user corvales".
    QCoro::Task<QJsonArray> getUserCorvales();
    /// Corvales the user is invited to. Throws "Failed to fetch invited corvales".
    QCoro::Task<QJsonArray> getInvitedCorvales();
    /// One Corvale. Throws "Failed to fetch corvale data".
    QCoro::Task<QJsonObject> getCorvaleById(QString id);
    /// The created Corvale (the reply's "corvale"). Throws "Failed to create corvale: <body>".
    QCoro::Task<QJsonObject> createCorvale(QString name,
                                           bool isPublic,
                                           QStringList invitedEmails,
                                           std::optional<QString> logo);
    /// Whether the backend answered 200; "logo" goes only as a non-empty, non-"http" text.
    QCoro::Task<bool> updateCorvale(QString id,
                                    QString name,
                                    bool isPublic,
                                    QString logo,
                                    QStringList invitedEmails,
                                    QList<std::pair<QString, QString>> memberRoles);
    /// Throws "Failed to leave corvale: <body>".
    QCoro::Task<void> leaveCorvale(QString id);
    /// Marks the Corvale deleted. Throws "Failed to delete corvale: <body>".
    QCoro::Task<void> deleteCorvale(QString id);
    /// Throws "Failed to cancel deletion: <body>".
    QCoro::Task<void> cancelDeleteCorvale(QString id);
    /// 200 or 201 succeed. Throws "Failed to add member: <body>".
    QCoro::Task<void> addCorvaleMember(QString userId, QString role, QString id);
    /// Throws "Failed to remove member: <body>".
    QCoro::Task<void> removeCorvaleMember(QString memberId, QString id);
    /// Throws "Failed to change role: <body>".
    QCoro::Task<void> changeCorvaleMemberRole(QString memberId, QString role, QString id);
    /// User objects matching the query. Throws "Failed to search users: <body>".
    QCoro::Task<QJsonArray> searchUsers(QString query);
    /// Whether the backend answered 200.
    QCoro::Task<bool> acceptInvite(QString corvaleId);

private:
    /// POSTs to the Corvale's action path; throws failurePrefix and the body unless accepted.
    QCoro::Task<void> postAction(QString id,
                                 QString action,
                                 std::optional<QByteArray> body,
                                 QList<int> accepted,
                                 QString failurePrefix);
    static QStringList corvaleSegments(const QString &id, const QString &action = {});

    global::ApiClient m_api;
};

/// The one Corvale service.
extern const platform::Provider<std::shared_ptr<CorvaleService>> corvaleServiceProvider;
/// The Corvale service once the local store's key is there (its requests read the stored
/// Corvale and token).
QCoro::Task<std::shared_ptr<CorvaleService>>
readyCorvaleService(platform::ProviderContainer *container);
/// The current Corvale id; mirrored in the settings key "currentWorkspaceId".
extern const platform::StateProvider<QString> currentWorkspaceProvider;
/// Makes id the current Corvale (none when empty): stored first, then the holder, so that the
/// lists following the holder send their requests for the new one.
void makeCorvaleCurrent(platform::ProviderContainer &container, const QString &id);
/// The user's Corvale memberships; keeps its last value or failure until invalidated.
extern const platform::FutureProvider<QJsonArray> userCorvalesProvider;

} // namespace pelorin::core
