#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace pelorin::platform {

/// AES-256-GCM under one 32-byte key. A sealed value is nonce (12 bytes), ciphertext and tag
/// (16 bytes); every seal draws a fresh random nonce. The associated data is authenticated but
/// not stored, so a value only opens with the same associated data it was sealed with.
class BoxCipher
{
public:
    static constexpr qsizetype KeySize = 32;
    static constexpr qsizetype NonceSize = 12;
    static constexpr qsizetype TagSize = 16;

    /// Sets the crypto library up on a worker (its configuration and the cipher's lookup, a few
    /// milliseconds, paid by the first cipher of a process otherwise), for a caller that opens
    /// an encrypted box soon. Any thread; once per process.
    static void prepareAhead();

    /// Throws BoxError when the key is not 32 bytes long.
    explicit BoxCipher(QByteArrayView key);
    ~BoxCipher();
    BoxCipher(const BoxCipher &) = delete;
    BoxCipher &operator=(const BoxCipher &) = delete;

    /// The sealed form of plain. Throws BoxError when the crypto library fails.
    QByteArray seal(QByteArrayView plain, QByteArrayView associatedData) const;

    /// The plain text of sealed, or nullopt when it fails authentication (another key, other
    /// associated data, or altered bytes).
    std::optional<QByteArray> open(QByteArrayView sealed, QByteArrayView associatedData) const;

    /// Whether key is this cipher's key, compared in constant time.
    bool hasKey(QByteArrayView key) const;

private:
    unsigned char m_key[KeySize];
};

} // namespace pelorin::platform
