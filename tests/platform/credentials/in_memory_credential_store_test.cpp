/*
 * Runs the in-memory credential store through writing, reading, removing and forced failure. Each
 * operation returns a task, and waitForTask gives back its result or lets its exception out. Each
 * case builds its own store, so entries, counters and the failure text start afresh.
 */
#include "platform/credentials/in_memory_credential_store.h"

#include "platform/credentials/credential_error.h"
#include "tests/support/wait_for_task.h"

#include <QTest>

using pelorin::platform::CredentialError;
using pelorin::platform::InMemoryCredentialStore;
using pelorin::testing::waitForTask;

class InMemoryCredentialStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void writesReadsAndRemoves()
    {
        InMemoryCredentialStore store;
        QCOMPARE(waitForTask(store.read(u"k"_qs)), std::optional<QString>());

        waitForTask(store.write(u"k"_qs, u"v"_qs));
        QCOMPARE(waitForTask(store.read(u"k"_qs)), std::optional<QString>(u"v"_qs));
        // The read that found nothing counts too, so one miss and one hit make two.
        QCOMPARE(store.readCount(), 2);
        QCOMPARE(store.writeCount(), 1);

        waitForTask(store.remove(u"k"_qs));
        QVERIFY(store.entries().isEmpty());
    }

    void failsWhenToldTo()
    {
        InMemoryCredentialStore store;
        waitForTask(store.write(u"k"_qs, u"v"_qs));
        store.setFailure(u"Keyring locked"_qs);

        try {
            waitForTask(store.read(u"k"_qs));
            QFAIL("read did not throw");
        } catch (const CredentialError &error) {
            QCOMPARE(QString::fromUtf8(error.what()), u"Keyring locked"_qs);
        }
        QVERIFY_THROWS_EXCEPTION(CredentialError, waitForTask(store.write(u"k"_qs, u"w"_qs)));
        QVERIFY_THROWS_EXCEPTION(CredentialError, waitForTask(store.remove(u"k"_qs)));
        // The refused write of "w" and the refused removal must leave the first value in place;
        // entries() shows it while read() still fails.
        QCOMPARE(store.entries().value(u"k"_qs), u"v"_qs);

        // An empty optional ends the failing state, and the kept entry can be read again.
        store.setFailure(std::nullopt);
        QCOMPARE(waitForTask(store.read(u"k"_qs)), std::optional<QString>(u"v"_qs));
    }
};

QTEST_GUILESS_MAIN(InMemoryCredentialStoreTest)
#include "in_memory_credential_store_test.moc"
