/*
 * Manages the key of the encrypted box and the token kept in it, and opens the settings box.
 * getEncryptionKey comes first: it takes the key from the credential store or makes one, and
 * getToken and storeToken then need that key to open the box. storedToken needs no key, as it
 * looks only into a box that is already open.
 */
#include "secure_storage.h"

#include "global/services/platform_providers.h"
#include "global/services/settings_keys.h"
#include "global/utils/app_exception.h"
#include "platform/boxes/box.h"
#include "platform/boxes/box_store.h"
#include "platform/credentials/credential_store.h"
#include "platform/state/provider_container.h"

#include <openssl/rand.h>

namespace pelorin::global {

namespace {

constexpr int keyLength = 32;

QByteArray randomKey()
{
    // RAND_bytes fills the whole buffer, so it needs no initial value; after any return but 1 the
    // contents must not become a key.
    QByteArray key(keyLength, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), keyLength) != 1)
        throw AppException(QStringLiteral("No secure random source for the store key"));
    return key;
}

QCoro::Task<QByteArray> loadKey(platform::Ref ref)
{
    return getEncryptionKey(ref.container());
}

} // namespace

QCoro::Task<QByteArray> getEncryptionKey(platform::ProviderContainer &container)
{
    platform::CredentialStore *store = container.read(secureStorageProvider);
    const std::optional<QString> stored = co_await store->read(storeKeyEntry);
    if (!stored) {
        const QByteArray key = randomKey();
        // Stored before it is handed out, so that no box gets encrypted with a key that was never
        // saved. The 32 bytes make 44 base64 characters.
        co_await store->write(storeKeyEntry, QString::fromLatin1(key.toBase64()));
        co_return key;
    }
    // Without the abort option Qt skips characters that are not base64 and would yield different
    // bytes as the key.
    const auto decoded =
        QByteArray::fromBase64Encoding(stored->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // A damaged entry throws instead of being replaced, since a new key could not open a box
    // encrypted with the old one.
    if (!decoded)
        throw AppException(QStringLiteral("The stored store key is not base64"));
    if (decoded.decoded.size() != keyLength)
        throw AppException(QStringLiteral("The stored store key does not have 32 bytes"));
    co_return decoded.decoded;
}

const platform::FutureProvider<QByteArray> encryptionKeyProvider{QStringLiteral("encryptionKey"),
                                                                 &loadKey};

platform::Box &openSecureBox(platform::ProviderContainer &container, const QByteArray &key)
{
    platform::BoxStore *store = container.read(boxStoreProvider);
    return *store->openEncryptedBox(SettingsKeys::authBox, key);
}

platform::Box &settingsBox(platform::ProviderContainer &container)
{
    platform::BoxStore *store = container.read(boxStoreProvider);
    return *store->openBox(SettingsKeys::settingsBox);
}

platform::Box *authBoxIfOpen(platform::ProviderContainer &container)
{
    return container.read(boxStoreProvider)->box(SettingsKeys::authBox);
}

std::optional<QString> getToken(platform::ProviderContainer &container, const QByteArray &key)
{
    const QJsonValue token = openSecureBox(container, key).value(SettingsKeys::token);
    // Covers a missing token as well as a value of another type.
    if (!token.isString())
        return std::nullopt;
    return token.toString();
}

void storeToken(platform::ProviderContainer &container, const QString &token, const QByteArray &key)
{
    openSecureBox(container, key).put(SettingsKeys::token, token);
}

std::optional<QString> storedToken(platform::ProviderContainer &container)
{
    platform::Box *box = authBoxIfOpen(container);
    if (!box)
        return std::nullopt;
    const QJsonValue token = box->value(SettingsKeys::token);
    if (!token.isString())
        return std::nullopt;
    return token.toString();
}

} // namespace pelorin::global
