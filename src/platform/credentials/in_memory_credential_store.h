#pragma once

#include "platform/credentials/credential_store.h"

#include <QHash>

namespace pelorin::platform {

/// A credential store held in memory, for tests. It can be told to fail every call, to drive
/// the error paths of its users, and counts its calls.
class InMemoryCredentialStore : public CredentialStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

    /// With a message, every later call throws CredentialError with it; nullopt heals the store.
    void setFailure(std::optional<QString> message) { m_failure = std::move(message); }

    /// The entries now stored, for checks.
    QHash<QString, QString> entries() const { return m_entries; }

    int readCount() const { return m_readCount; }
    int writeCount() const { return m_writeCount; }

private:
    void throwIfFailing() const;

    QHash<QString, QString> m_entries;
    std::optional<QString> m_failure;
    int m_readCount = 0;
    int m_writeCount = 0;
};

} // namespace pelorin::platform
