#include "platform/credentials/keychain_credential_store.h"

#include "platform/credentials/credential_error.h"
#include "tests/support/wait_for_task.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QThread>
#include <QUuid>

using pelorin::platform::CredentialError;
using pelorin::platform::KeychainCredentialStore;

namespace {

// Qt Test reports an escaping exception without its text; the backend's message is what tells
// a missing or locked keyring apart.
template <typename T>
T await(QCoro::Task<T> task)
{
    try {
        return pelorin::testing::waitForTask(std::move(task));
    } catch (const CredentialError &error) {
        qWarning("%s", error.what());
        throw;
    }
}

} // namespace

// Talks to the real Secret Service; scripts/test runs the suite inside a D-Bus session with an
// unlocked keyring.
class KeychainCredentialStoreTest : public QObject
{
    Q_OBJECT

private:
    // A fresh service per run, so runs never see each other's entries.
    const QString m_service =
        u"pelorin-test-"_qs + QUuid::createUuid().toString(QUuid::WithoutBraces);

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("no D-Bus session; run through scripts/test");
    }

    // First of the cases: the backend's library is loaded ahead (twice asked, once loaded)
    // before any job, and the jobs then work as ever.
    void jobsWorkAfterTheBackendIsLoadedAhead()
    {
        KeychainCredentialStore::loadBackendAhead();
        KeychainCredentialStore::loadBackendAhead();
        KeychainCredentialStore store(m_service);
        const QString key = u"ahead"_qs;
        await(store.write(key, u"value"_qs));
        QCOMPARE(await(store.read(key)), std::optional<QString>(u"value"_qs));
        await(store.remove(key));
    }

    void writesReadsAndRemoves()
    {
        KeychainCredentialStore store(m_service);
        const QString key = u"storeKey"_qs;
        const QString secret = u"q83v+Yx1Ah0pLk2nB5mT9wZr6cUeFjHs4gDi7oKtW0E="_qs;

        await(store.write(key, secret));
        QCOMPARE(await(store.read(key)), std::optional<QString>(secret));

        await(store.write(key, u"second"_qs));
        QCOMPARE(await(store.read(key)), std::optional<QString>(u"second"_qs));

        await(store.remove(key));
        QCOMPARE(await(store.read(key)), std::optional<QString>());
    }

    void survivesANewStoreObject()
    {
        const QString key = u"kept"_qs;
        await(KeychainCredentialStore(m_service).write(key, u"value"_qs));

        KeychainCredentialStore again(m_service);
        QCOMPARE(await(again.read(key)), std::optional<QString>(u"value"_qs));
        await(again.remove(key));
    }

    void missingEntryReadsAsNothing()
    {
        KeychainCredentialStore store(m_service);
        QCOMPARE(await(store.read(u"neverWritten"_qs)), std::optional<QString>());
    }

    void removingMissingEntrySucceeds()
    {
        KeychainCredentialStore store(m_service);
        await(store.remove(u"neverWritten"_qs));
    }

    // Start-up keeps the calling thread busy while the store key is read: the exchange with the
    // backend (several round trips) must go on without that thread's event loop.
    void answersWhileTheCallingThreadIsBusy()
    {
        KeychainCredentialStore store(m_service);
        await(store.write(u"busy"_qs, u"value"_qs));

        QCoro::Task<std::optional<QString>> reading = store.read(u"busy"_qs);
        // The thread stays busy until the answer is there: it lets in nothing but the answer's
        // hand-over (a future's call-out), so the backend's round trips cannot lean on it.
        const QDeadlineTimer deadline(std::chrono::seconds(20));
        while (!reading.isReady() && !deadline.hasExpired()) {
            QThread::msleep(5);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::FutureCallOut);
        }
        QVERIFY(reading.isReady());
        QCOMPARE(await(std::move(reading)), std::optional<QString>(u"value"_qs));
        await(store.remove(u"busy"_qs));
    }

    // A read started ahead answers the next read of its entry; a write meanwhile wins.
    void readAheadAnswersTheNextReadUnlessWrittenMeanwhile()
    {
        const QString key = u"ahead"_qs;
        {
            KeychainCredentialStore writer(m_service);
            await(writer.write(key, u"first"_qs));
        }
        KeychainCredentialStore store(m_service);
        store.readAhead(key);
        QCOMPARE(await(store.read(key)), std::optional<QString>(u"first"_qs));
        // Taken once: the next read asks again and sees a change made by another store.
        KeychainCredentialStore other(m_service);
        await(other.write(key, u"second"_qs));
        QCOMPARE(await(store.read(key)), std::optional<QString>(u"second"_qs));

        store.readAhead(key);
        await(store.write(key, u"third"_qs));
        QCOMPARE(await(store.read(key)), std::optional<QString>(u"third"_qs));

        store.readAhead(key);
        await(store.remove(key));
        QCOMPARE(await(store.read(key)), std::optional<QString>());
    }

    void servicesAreSeparate()
    {
        KeychainCredentialStore first(m_service);
        KeychainCredentialStore other(m_service + u"-other"_qs);
        await(first.write(u"shared"_qs, u"first"_qs));
        QCOMPARE(await(other.read(u"shared"_qs)), std::optional<QString>());
        await(first.remove(u"shared"_qs));
    }
};

QTEST_GUILESS_MAIN(KeychainCredentialStoreTest)
#include "keychain_credential_store_test.moc"
