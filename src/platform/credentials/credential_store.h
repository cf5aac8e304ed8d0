#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace pelorin::platform {

/// The operating system's credential store: secret texts under fixed entry names.
class CredentialStore
{
public:
    CredentialStore() = default;
    CredentialStore(const CredentialStore &) = delete;
    CredentialStore &operator=(const CredentialStore &) = delete;
    virtual ~CredentialStore();

    /// The text stored under key, or nullopt when there is no such entry.
    /// Throws CredentialError when the store cannot be read.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;

    /// Stores value under key, replacing an earlier one. Throws CredentialError on failure.
    virtual QCoro::Task<void> write(QString key, QString value) = 0;

    /// Deletes the entry; deleting an absent entry succeeds. Throws CredentialError on failure.
    virtual QCoro::Task<void> remove(QString key) = 0;
};

} // namespace pelorin::platform
