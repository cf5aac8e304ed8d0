#pragma once

#include "platform/state/future_provider.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace pelorin::platform {
class Box;
class ProviderContainer;
} // namespace pelorin::platform

namespace pelorin::global {

/// Name of the credential-store entry that keeps the local store's key.
inline const QString storeKeyEntry = QStringLiteral("local-store-key");

/// The 32-byte store key: read from the credential store (anew on every call, so everything else
/// awaits encryptionKeyProvider instead), or made from 32 secure random bytes and saved there
/// base64-encoded. Throws when the store cannot be read
/// or written, or the entry does not decode to 32 bytes.
QCoro::Task<QByteArray> getEncryptionKey(platform::ProviderContainer &container);

/// The future of the store key, read once per run.
extern const platform::FutureProvider<QByteArray> encryptionKeyProvider;

/// The encrypted box "auth", opened with key; the open box when it is already open.
platform::Box &openSecureBox(platform::ProviderContainer &container, const QByteArray &key);

/// The plain box "settings"; it is opened at start-up.
platform::Box &settingsBox(platform::ProviderContainer &container);

/// The box "auth" when it is open, else nullptr.
platform::Box *authBoxIfOpen(platform::ProviderContainer &container);

/// The stored token, or nullopt.
std::optional<QString> getToken(platform::ProviderContainer &container, const QByteArray &key);

/// Stores the token; written when this returns.
void storeToken(platform::ProviderContainer &container,
                const QString &token,
                const QByteArray &key);

/// The stored token read from the already open box "auth"; nullopt when absent or not open.
std::optional<QString> storedToken(platform::ProviderContainer &container);

} // namespace pelorin::global
