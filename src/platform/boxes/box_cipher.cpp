/*
 * Seals and opens byte strings with OpenSSL's AES-256-GCM. The object holds its own copy of the
 * key from construction until the destructor wipes it, and seal() and open() each run a fresh
 * context over it. seal() lays nonce, ciphertext and tag into one buffer and open() cuts it up by
 * the same sizes, so the two must change together. Failed sealing throws; bytes that do not
 * authenticate come back as nullopt.
 */
#include "platform/boxes/box_cipher.h"

#include "platform/boxes/box_error.h"

#include <QThreadPool>

#include <cstring>
#include <memory>
#include <mutex>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace pelorin::platform {

namespace {

struct ContextDeleter
{
    void operator()(EVP_CIPHER_CTX *context) const { EVP_CIPHER_CTX_free(context); }
};

using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

Context newContext()
{
    Context context(EVP_CIPHER_CTX_new());
    if (!context)
        throw BoxError("Encryption is not available");
    return context;
}

const unsigned char *bytes(QByteArrayView view)
{
    return reinterpret_cast<const unsigned char *>(view.data());
}

} // namespace

void BoxCipher::prepareAhead()
{
    // The flag is static, so later calls queue no second job. The caller does not wait for the
    // worker.
    static std::once_flag once;
    std::call_once(once, [] {
        QThreadPool::globalInstance()->start([] {
            if (EVP_CIPHER_CTX *context = EVP_CIPHER_CTX_new()) {
                EVP_EncryptInit_ex(context, EVP_aes_256_gcm(), nullptr, nullptr, nullptr);
                EVP_CIPHER_CTX_free(context);
            }
            // The pool thread may outlive the library's own clean-up at exit: its share of the
            // library's state goes now.
            OPENSSL_thread_stop();
        });
    });
}

BoxCipher::BoxCipher(QByteArrayView key)
{
    // The check has to come before the copy, which reads KeySize bytes whatever the view holds.
    if (key.size() != KeySize)
        throw BoxError("The encryption key must be 32 bytes long");
    std::memcpy(m_key, key.data(), KeySize);
}

BoxCipher::~BoxCipher()
{
    // A plain memset on a dying object may be optimised away; this call is not.
    OPENSSL_cleanse(m_key, KeySize);
}

QByteArray BoxCipher::seal(QByteArrayView plain, QByteArrayView associatedData) const
{
    // For 5 bytes of plain text this is 12 + 5 + 16 = 33 bytes: nonce at 0, ciphertext at 12, tag
    // at 17.
    QByteArray sealed(NonceSize + plain.size() + TagSize, Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(sealed.data());
    // GCM breaks down when a nonce repeats under one key, so a failed draw must stop the seal.
    if (RAND_bytes(out, NonceSize) != 1)
        throw BoxError("Could not draw a random nonce");

    const Context context = newContext();
    int length = 0;
    int finalLength = 0;
    // The order is fixed: cipher, nonce length, then key and nonce; associated data (null output)
    // before the text; the tag only after the final step.
    const bool ok =
        EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, NonceSize, nullptr) == 1
        && EVP_EncryptInit_ex(context.get(), nullptr, nullptr, m_key, out) == 1
        && EVP_EncryptUpdate(
               context.get(), nullptr, &length, bytes(associatedData), int(associatedData.size()))
               == 1
        && EVP_EncryptUpdate(
               context.get(), out + NonceSize, &length, bytes(plain), int(plain.size()))
               == 1
        && EVP_EncryptFinal_ex(context.get(), out + NonceSize + length, &finalLength) == 1
        && EVP_CIPHER_CTX_ctrl(
               context.get(), EVP_CTRL_GCM_GET_TAG, TagSize, out + NonceSize + plain.size())
               == 1;
    if (!ok)
        throw BoxError("Could not encrypt a value");
    return sealed;
}

std::optional<QByteArray> BoxCipher::open(QByteArrayView sealed,
                                          QByteArrayView associatedData) const
{
    // 28 bytes, a sealed empty text, is the least that can be valid; less would make cipherSize
    // negative.
    if (sealed.size() < NonceSize + TagSize)
        return std::nullopt;
    const qsizetype cipherSize = sealed.size() - NonceSize - TagSize;
    const unsigned char *in = bytes(sealed);
    // The tag parameter is not const in OpenSSL's interface.
    unsigned char tag[TagSize];
    std::memcpy(tag, in + NonceSize + cipherSize, TagSize);

    QByteArray plain(cipherSize, Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(plain.data());
    const Context context = newContext();
    int length = 0;
    int finalLength = 0;
    // Mirrors seal(), except that the expected tag is set before the final step, which compares
    // it.
    const bool ok =
        EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, NonceSize, nullptr) == 1
        && EVP_DecryptInit_ex(context.get(), nullptr, nullptr, m_key, in) == 1
        && EVP_DecryptUpdate(
               context.get(), nullptr, &length, bytes(associatedData), int(associatedData.size()))
               == 1
        && EVP_DecryptUpdate(context.get(), out, &length, in + NonceSize, int(cipherSize)) == 1
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, TagSize, tag) == 1
        && EVP_DecryptFinal_ex(context.get(), out + length, &finalLength) == 1;
    if (!ok) {
        // The text was written out before the tag was checked, so what failed authentication is
        // wiped.
        OPENSSL_cleanse(plain.data(), size_t(plain.size()));
        return std::nullopt;
    }
    return plain;
}

bool BoxCipher::hasKey(QByteArrayView key) const
{
    // The size is tested first so that the comparison cannot read past a shorter key.
    return key.size() == KeySize && CRYPTO_memcmp(m_key, key.data(), KeySize) == 0;
}

} // namespace pelorin::platform
