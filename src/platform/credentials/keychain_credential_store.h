#pragma once

#include "platform/credentials/credential_store.h"

namespace pelorin::platform {

/// The credential store of the desktop (Secret Service, macOS Keychain, Windows Credential
/// Manager) through QtKeychain. Entries are grouped under one service name. There is no
/// plain-text fallback: without a working backend every call throws.
class KeychainCredentialStore : public CredentialStore
{
public:
    explicit KeychainCredentialStore(QString service);

    QString service() const { return m_service; }

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

private:
    QString m_service;
};

} // namespace pelorin::platform
