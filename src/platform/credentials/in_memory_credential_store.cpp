/*
 * Answers from a hash, without ever suspending. Reads and writes are counted before the failure
 * check, so failed calls count too, and a failing call leaves the entries as they were.
 */
#include "platform/credentials/in_memory_credential_store.h"

#include "platform/credentials/credential_error.h"

namespace pelorin::platform {

QCoro::Task<std::optional<QString>> InMemoryCredentialStore::read(QString key)
{
    ++m_readCount;
    throwIfFailing();
    const auto found = m_entries.constFind(key);
    if (found == m_entries.cend())
        co_return std::nullopt;
    co_return *found;
}

QCoro::Task<void> InMemoryCredentialStore::write(QString key, QString value)
{
    ++m_writeCount;
    throwIfFailing();
    m_entries.insert(key, value);
    co_return;
}

QCoro::Task<void> InMemoryCredentialStore::remove(QString key)
{
    throwIfFailing();
    m_entries.remove(key);
    co_return;
}

// Thrown inside a coroutine, the error reaches the caller on awaiting the task.
void InMemoryCredentialStore::throwIfFailing() const
{
    if (m_failure)
        throw CredentialError(m_failure->toStdString());
}

} // namespace pelorin::platform
