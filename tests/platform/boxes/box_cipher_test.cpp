/*
 * Checks the cipher from the caller's side: seal() returns nonce, ciphertext and tag in one array,
 * and open() returns the plain bytes or an empty optional. The refusal tests for sealed values
 * change one input at a time, be it the bytes, the associated data or the key, and expect
 * std::nullopt. A key of the wrong length throws from the constructor instead.
 */
#include "platform/boxes/box_cipher.h"

#include "platform/boxes/box_error.h"

#include <QTest>

using pelorin::platform::BoxCipher;
using pelorin::platform::BoxError;

namespace {

QByteArray keyOf(char fill)
{
    return QByteArray(BoxCipher::KeySize, fill);
}

} // namespace

class BoxCipherTest : public QObject
{
    Q_OBJECT

private slots:
    void sealsAndOpens_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::newRow("text") << QByteArray("[\"a1b2c3\"]");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("long") << QByteArray(5000, 'x');
    }

    void sealsAndOpens()
    {
        QFETCH(QByteArray, plain);
        const BoxCipher cipher(keyOf('k'));
        const QByteArray sealed = cipher.seal(plain, "entry");

        QCOMPARE(sealed.size(), BoxCipher::NonceSize + plain.size() + BoxCipher::TagSize);
        // An empty array counts as contained in any array, so this check would fail for the
        // "empty" row.
        if (!plain.isEmpty())
            QVERIFY(!sealed.contains(plain));
        // For the "empty" row this is an optional holding an empty array, which differs from the
        // nullopt of a refusal.
        QCOMPARE(cipher.open(sealed, "entry"), std::optional<QByteArray>(plain));
    }

    void drawsAFreshNonceForEverySeal()
    {
        const BoxCipher cipher(keyOf('k'));
        const QByteArray first = cipher.seal("same", "entry");
        const QByteArray second = cipher.seal("same", "entry");
        QVERIFY(first.left(BoxCipher::NonceSize) != second.left(BoxCipher::NonceSize));
        // Key, text and associated data are equal, so the rest can differ only if the nonce feeds
        // into it.
        QVERIFY(first.mid(BoxCipher::NonceSize) != second.mid(BoxCipher::NonceSize));
    }

    void refusesAlteredBytes_data()
    {
        QTest::addColumn<qsizetype>("position");
        QTest::newRow("nonce") << qsizetype(0);
        // The text has 10 bytes: + 2 hits the third ciphertext byte, and + 10 + 5 the sixth byte
        // of the tag.
        QTest::newRow("ciphertext") << BoxCipher::NonceSize + 2;
        QTest::newRow("tag") << BoxCipher::NonceSize + 10 + 5;
    }

    void refusesAlteredBytes()
    {
        QFETCH(qsizetype, position);
        const BoxCipher cipher(keyOf('k'));
        QByteArray sealed = cipher.seal("0123456789", "entry");
        sealed[position] = char(sealed.at(position) ^ 0x01);
        QCOMPARE(cipher.open(sealed, "entry"), std::nullopt);
    }

    void refusesShortInput_data()
    {
        QTest::addColumn<QByteArray>("sealed");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("shorterThanNonceAndTag") << QByteArray(27, 'a');
    }

    void refusesShortInput()
    {
        QFETCH(QByteArray, sealed);
        QCOMPARE(BoxCipher(keyOf('k')).open(sealed, "entry"), std::nullopt);
    }

    void refusesTruncatedValue()
    {
        const BoxCipher cipher(keyOf('k'));
        const QByteArray sealed = cipher.seal("0123456789", "entry");
        // The value is still longer than nonce and tag together, so a mere length check would not
        // refuse it.
        QCOMPARE(cipher.open(sealed.chopped(1), "entry"), std::nullopt);
    }

    void refusesOtherAssociatedData()
    {
        const BoxCipher cipher(keyOf('k'));
        QCOMPARE(cipher.open(cipher.seal("value", "token"), "userId"), std::nullopt);
    }

    void refusesOtherKey()
    {
        const QByteArray sealed = BoxCipher(keyOf('k')).seal("value", "entry");
        QCOMPARE(BoxCipher(keyOf('j')).open(sealed, "entry"), std::nullopt);
    }

    void refusesKeyOfOtherLength_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("empty") << 0;
        QTest::newRow("aes128") << 16;
        QTest::newRow("oneShort") << 31;
        QTest::newRow("oneLong") << 33;
        // 44 characters is what 32 bytes take up in base64, as when a caller forgets to decode the
        // key.
        QTest::newRow("base64Text") << 44;
    }

    void refusesKeyOfOtherLength()
    {
        QFETCH(int, length);
        QVERIFY_THROWS_EXCEPTION(BoxError, BoxCipher(QByteArray(length, 'k')));
    }

    void comparesKeys()
    {
        const BoxCipher cipher(keyOf('k'));
        QVERIFY(cipher.hasKey(keyOf('k')));
        QVERIFY(!cipher.hasKey(keyOf('j')));
        QVERIFY(!cipher.hasKey(QByteArray(16, 'k')));
    }
};

QTEST_GUILESS_MAIN(BoxCipherTest)
#include "box_cipher_test.moc"
