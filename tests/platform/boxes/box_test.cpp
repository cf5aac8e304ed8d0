/*
 * Tests a single plain box: how it stores JSON values, reports changes and gets them to disk.
 * Reads are answered with the newest value at once, while the write to SQLite is certain to be
 * done only after flush() or once the store has closed. To check what really reached the file,
 * tests replace m_store and open the box again, or read the row through BoxFileAccess.
 * Box::changed tells of a new state in memory; Box::writeFailed tells that the file did not
 * follow.
 */
#include "platform/boxes/box.h"

#include "box_file_access.h"
#include "platform/boxes/box_error.h"
#include "platform/boxes/box_store.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using pelorin::platform::Box;
using pelorin::platform::BoxError;
using pelorin::platform::BoxStore;
using pelorin::platform::testing::BoxFileAccess;

class BoxTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<BoxStore> m_store;
    // Owned by m_store, so it dangles as soon as the store is replaced and has to be fetched again
    // before use.
    Box *m_box = nullptr;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<BoxStore>(m_dir->path());
        m_box = m_store->openBox(u"settings"_qs);
    }

    void cleanup()
    {
        m_box = nullptr;
        // The store goes before the directory, so its last writes still find their file.
        m_store.reset();
        m_dir.reset();
    }

    void storesEveryKindOfValue_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("text") << QJsonValue(u"ws_42 – Zürich ✓"_qs);
        QTest::newRow("emptyText") << QJsonValue(QString());
        QTest::newRow("integer") << QJsonValue(3);
        // Equals 2^53 - 1, which a double still holds exactly, so a detour through floating point
        // would not change it.
        QTest::newRow("largeInteger") << QJsonValue(qint64(9007199254740991));
        QTest::newRow("negativeDouble") << QJsonValue(-0.1);
        QTest::newRow("true") << QJsonValue(true);
        QTest::newRow("false") << QJsonValue(false);
        // Null is a value that can be stored; an absent key reads as undefined instead.
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
        QTest::newRow("object") << QJsonValue(
            QJsonObject{{u"id"_qs, 7},
                        {u"email"_qs, u"a@b.test"_qs},
                        {u"profile"_qs, QJsonObject{{u"avatar"_qs, QJsonValue::Null}}}});
        QTest::newRow("list") << QJsonValue(QJsonArray{1, u"two"_qs, false, QJsonArray{}});
    }

    void storesEveryKindOfValue()
    {
        QFETCH(QJsonValue, value);

        m_box->put(u"key"_qs, value);
        QCOMPARE(m_box->value(u"key"_qs), value);
        QVERIFY(m_box->contains(u"key"_qs));

        // A new store reads the file, not the memory of the first one.
        m_store.reset();
        m_store = std::make_unique<BoxStore>(m_dir->path());
        const Box *reopened = m_store->openBox(u"settings"_qs);
        QCOMPARE(reopened->value(u"key"_qs), value);
        QCOMPARE(reopened->value(u"key"_qs).type(), value.type());
    }

    void absentKeyReadsAsUndefinedOrDefault()
    {
        QVERIFY(m_box->value(u"selectedTab"_qs).isUndefined());
        QVERIFY(!m_box->contains(u"selectedTab"_qs));
        // The second argument is returned just because the key is absent. On the next line the
        // default comes from toBool(), which uses it for an undefined value.
        QCOMPARE(m_box->value(u"selectedTab"_qs, 0), QJsonValue(0));
        QCOMPARE(m_box->value(u"isCollapsed"_qs).toBool(true), true);
    }

    void writeIsCommittedByFlush()
    {
        m_box->put(u"currentWorkspaceId"_qs, u"c-1"_qs);
        m_store->flush();
        BoxFileAccess file(m_store->filePath(u"settings"_qs));
        // A value is stored as the only element of a JSON array, so that a bare string, number or
        // null also makes a complete document.
        QCOMPARE(file.stored(u"currentWorkspaceId"_qs), QByteArray(R"(["c-1"])"));

        m_box->remove(u"currentWorkspaceId"_qs);
        m_store->flush();
        // A null array means that the row is gone, not that it holds an empty value.
        QVERIFY(file.stored(u"currentWorkspaceId"_qs).isNull());
    }

    void overwritesAValue()
    {
        m_box->put(u"selectedTab"_qs, 1);
        m_box->put(u"selectedTab"_qs, 4);
        QCOMPARE(m_box->value(u"selectedTab"_qs), QJsonValue(4));
        QCOMPARE(m_box->keys(), QStringList{u"selectedTab"_qs});
    }

    void listsKeysSorted()
    {
        m_box->put(u"userName"_qs, u"Ann"_qs);
        m_box->put(u"isCollapsed"_qs, false);
        m_box->put(u"selectedTab"_qs, 2);
        QCOMPARE(m_box->keys(),
                 (QStringList{u"isCollapsed"_qs, u"selectedTab"_qs, u"userName"_qs}));
    }

    void announcesEveryChange()
    {
        QSignalSpy spy(m_box, &Box::changed);

        m_box->put(u"userId"_qs, u"u1"_qs);
        m_box->put(u"userName"_qs, u"Ann"_qs);
        m_box->remove(u"userId"_qs);
        // Removing an absent key and clearing an empty box change nothing and stay silent. That
        // leaves two puts, one remove and one clear: 4 signals.
        m_box->remove(u"neverStored"_qs);
        m_box->clear();
        m_box->clear();

        QCOMPARE(spy.count(), 4);
        QCOMPARE(spy.at(0).at(0).toString(), u"userId"_qs);
        QCOMPARE(spy.at(1).at(0).toString(), u"userName"_qs);
        QCOMPARE(spy.at(2).at(0).toString(), u"userId"_qs);
        // clear() sends one signal with an empty key for the whole box. It cannot be mistaken for
        // an entry, since put() refuses an empty key.
        QCOMPARE(spy.at(3).at(0).toString(), QString());
    }

    void changeIsVisibleToTheListener()
    {
        QJsonValue seen;
        // The slot runs inside put(), so it reads the new value only if the box stores it before
        // it sends the signal.
        connect(m_box, &Box::changed, this, [this, &seen](const QString &key) {
            seen = m_box->value(key);
        });
        m_box->put(u"token"_qs, u"t"_qs);
        QCOMPARE(seen, QJsonValue(u"t"_qs));
    }

    void removeAndClearSurviveARestart()
    {
        m_box->put(u"userId"_qs, u"u1"_qs);
        m_box->put(u"userName"_qs, u"Ann"_qs);
        m_box->remove(u"userId"_qs);

        // The assignment destroys the old store, which finishes its writes, before the next line
        // opens the file again.
        m_store = std::make_unique<BoxStore>(m_dir->path());
        m_box = m_store->openBox(u"settings"_qs);
        QCOMPARE(m_box->keys(), QStringList{u"userName"_qs});

        m_box->clear();
        QVERIFY(m_box->isEmpty());
        m_store = std::make_unique<BoxStore>(m_dir->path());
        QVERIFY(m_store->openBox(u"settings"_qs)->isEmpty());
    }

    void refusesEmptyKeyAndUndefinedValue()
    {
        QSignalSpy spy(m_box, &Box::changed);
        QVERIFY_THROWS_EXCEPTION(BoxError, m_box->put(QString(), 1));
        QVERIFY_THROWS_EXCEPTION(BoxError,
                                 m_box->put(u"userId"_qs, QJsonValue(QJsonValue::Undefined)));
        // A refused put() leaves no trace: no entry in memory and no signal.
        QVERIFY(m_box->isEmpty());
        QCOMPARE(spy.count(), 0);
    }

    void failedCommitIsReportedAndKeepsTheValueForTheRun()
    {
        m_box->put(u"userName"_qs, u"Ann"_qs);
        // Commits "Ann" before the triggers exist, so the file has an older value to fall back to.
        m_store->flush();
        {
            BoxFileAccess file(m_store->filePath(u"settings"_qs));
            // Both UPDATE and INSERT are blocked, so the write fails whichever of them the store
            // uses. The text given to RAISE comes back as SQLite's error message.
            file.execute("CREATE TRIGGER refuse BEFORE UPDATE ON entries "
                         "BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
            file.execute("CREATE TRIGGER refuseNew BEFORE INSERT ON entries "
                         "BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
        }
        QSignalSpy failed(m_box, &Box::writeFailed);

        m_box->put(u"userName"_qs, u"Bob"_qs);
        // The new value counts in memory whether or not the commit succeeds later.
        QCOMPARE(m_box->value(u"userName"_qs), QJsonValue(u"Bob"_qs));
        m_store->flush();
        // Keeps the event loop running until the signal arrives, as it may be delivered after
        // flush() has returned.
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(failed.first().first().toString(),
                 u"Could not write box \"settings\": disk is full"_qs);

        m_store = std::make_unique<BoxStore>(m_dir->path());
        // "Bob" never reached the file, so after a restart the last committed value is back.
        QCOMPARE(m_store->openBox(u"settings"_qs)->value(u"userName"_qs), QJsonValue(u"Ann"_qs));
    }

    void writesLandInOrderBeforeTheStoreCloses()
    {
        for (int i = 0; i < 30; ++i) {
            m_box->put(u"counter"_qs, i);
            m_box->put(u"k%1"_qs.arg(i % 7), i);
            // Every fifth round removes the key it has just put: at i = 10 that is k3. Swapped
            // writes would leave it behind.
            if (i % 5 == 0)
                m_box->remove(u"k%1"_qs.arg(i % 7));
        }
        // Wipes all earlier keys, after which one more is put. If clear() were applied late,
        // "last" would be lost; if applied early, old keys would survive.
        m_box->clear();
        m_box->put(u"last"_qs, true);
        m_store = std::make_unique<BoxStore>(m_dir->path());
        Box *reopened = m_store->openBox(u"settings"_qs);
        QCOMPARE(reopened->keys(), QStringList{u"last"_qs});
    }
};

QTEST_GUILESS_MAIN(BoxTest)
#include "box_test.moc"
