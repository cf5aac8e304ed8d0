#pragma once

#include "platform/credentials/credential_store.h"

#include <memory>

namespace pelorin::platform {

/// The credential store of the desktop (Secret Service, macOS Keychain, Windows Credential
/// Manager) through QtKeychain. Entries are grouped under one service name. There is no
/// plain-text fallback: without a working backend every call throws.
class KeychainCredentialStore : public CredentialStore
{
public:
    explicit KeychainCredentialStore(QString service);

    /// Loads, on a thread of its own, the desktop's credential-store library that the first job
    /// would load (on Linux the Secret Service client, with its GLib stack): a third of the first
    /// read's time, done meanwhile. Callable before the application object exists; does nothing
    /// where there is no such library.
    static void loadBackendAhead();

    QString service() const { return m_service; }

    /// Starts reading key now, for a caller that reads it soon: the next read of it takes this
    /// answer (waiting for it if need be) instead of asking again. Writing or removing key
    /// drops it.
    void readAhead(const QString &key);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

    struct PendingJob;

private:
    QString m_service;
    QString m_aheadKey;
    std::shared_ptr<PendingJob> m_ahead;
};

} // namespace pelorin::platform
