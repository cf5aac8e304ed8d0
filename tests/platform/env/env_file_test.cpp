/*
 * Exercises loading an environment file and reading its values by key. The table-driven tests
 * write a small file, load it into a new EnvFile and check either the value found or the error
 * raised. The remaining tests cover the order of calls: reading before a load throws, a failed
 * reload leaves the earlier values in place, and a good reload replaces them. The tests share one
 * temporary folder.
 */
#include "platform/env/env_file.h"

#include "platform/env/env_error.h"
#include "platform/env/env_not_initialized_error.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using pelorin::platform::EnvError;
using pelorin::platform::EnvFile;
using pelorin::platform::EnvNotInitializedError;

class EnvFileTest : public QObject
{
    Q_OBJECT

private:
    // Returns the path of a file holding exactly the given bytes. The same name is used on each
    // call, so a second call overwrites the first file; load one content before writing the next.
    // The file is closed when it goes out of scope, which flushes the bytes before the caller can
    // open the path.
    QString writeFile(const QByteArray &content)
    {
        const QString path = m_dir.filePath(QStringLiteral("env.prod"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write the test file");
        file.write(content);
        return path;
    }

    // Lives as long as the test object and removes the folder with it. No test creates the name
    // "none" in it, which therefore serves as the missing file.
    QTemporaryDir m_dir;

private slots:
    void readsValues_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("isPresent");
        QTest::addColumn<QString>("expected");

        const QByteArray both = "BASE_URL=https://api.example.test\nWEBSOCKET_URL=wss://ws.test\n";
        QTest::newRow("firstKey") << both << "BASE_URL" << true << "https://api.example.test";
        QTest::newRow("secondKey") << both << "WEBSOCKET_URL" << true << "wss://ws.test";
        QTest::newRow("absentKey") << both << "OTHER" << false << "";
        // The indented "# BASE_URL=wrong" comes after the real line, so if it were taken as an
        // entry it would win and the row would fail.
        QTest::newRow("commentsAndBlankLines")
            << QByteArray("# addresses\n\n   \nBASE_URL=https://a.test\n  # BASE_URL=wrong\n")
            << "BASE_URL" << true << "https://a.test";
        QTest::newRow("commentedKeyIsAbsent")
            << QByteArray("#WEBSOCKET_URL=wss://x\nBASE_URL=b\n") << "WEBSOCKET_URL" << false << "";
        // Only the first equals sign separates key from value: the key is TOKEN_QUERY and the
        // rest, "a=b&c=d==", stays whole.
        QTest::newRow("equalsInValue")
            << QByteArray("TOKEN_QUERY=a=b&c=d==\n") << "TOKEN_QUERY" << true << "a=b&c=d==";
        // A key with nothing after the equals sign is present with an empty string, unlike an
        // absent key, which gives no value.
        QTest::newRow("emptyValue")
            << QByteArray("BASE_URL=\nOTHER=x\n") << "BASE_URL" << true << "";
        QTest::newRow("valueAndKeyTrimmed") << QByteArray("  BASE_URL =   https://t.test  \t\n")
                                            << "BASE_URL" << true << "https://t.test";
        // The carriage return must not end up in the value, or "x" would be read as "x\r".
        QTest::newRow("crlfLineEnds")
            << QByteArray("A=1\r\nBASE_URL=x\r\n") << "BASE_URL" << true << "x";
        QTest::newRow("doubleQuotesDropped") << QByteArray("BASE_URL=\"https://q.test\"\n")
                                             << "BASE_URL" << true << "https://q.test";
        QTest::newRow("singleQuotesDropped")
            << QByteArray("BASE_URL='x y'\n") << "BASE_URL" << true << "x y";
        // A quote is dropped only as one of a pair, so this value keeps its opening quote.
        QTest::newRow("unmatchedQuoteKept")
            << QByteArray("BASE_URL=\"x\n") << "BASE_URL" << true << "\"x";
        QTest::newRow("lineWithoutEqualsIgnored")
            << QByteArray("garbage line\nBASE_URL=x\n") << "garbage line" << false << "";
        QTest::newRow("laterLineWins")
            << QByteArray("BASE_URL=first\nBASE_URL=second\n") << "BASE_URL" << true << "second";
        QTest::newRow("noFinalNewline")
            << QByteArray("BASE_URL=last") << "BASE_URL" << true << "last";
        QTest::newRow("onlyComments")
            << QByteArray("# nothing here\n") << "BASE_URL" << false << "";
    }

    void readsValues()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, key);
        QFETCH(bool, isPresent);
        QFETCH(QString, expected);

        EnvFile env;
        env.load(writeFile(content));

        QVERIFY(env.isLoaded());
        const std::optional<QString> value = env.value(key);
        QCOMPARE(value.has_value(), isPresent);
        // For an absent key the expected column is just a filler and is not compared.
        if (isPresent)
            QCOMPARE(*value, expected);
    }

    void refusesFile_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");

        QTest::newRow("missingFile") << false << QByteArray() << "Environment file not found";
        QTest::newRow("emptyFile") << true << QByteArray() << "Environment file is empty";
        QTest::newRow("whitespaceOnly")
            << true << QByteArray(" \n\n\t\n") << "Environment file is empty";
    }

    void refusesFile()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);

        const QString path = exists ? writeFile(content) : m_dir.filePath(QStringLiteral("none"));
        EnvFile env;
        try {
            env.load(path);
            QFAIL("load did not throw");
        } catch (const EnvError &error) {
            // Only the start of the message is fixed, so text may follow it.
            QVERIFY2(QString::fromUtf8(error.what()).startsWith(message), error.what());
        }
        // A refused first load leaves the object as it was before: not loaded, with reads
        // throwing.
        QVERIFY(!env.isLoaded());
        QVERIFY_THROWS_EXCEPTION(EnvNotInitializedError, env.value(QStringLiteral("BASE_URL")));
    }

    void readingBeforeLoadingFails()
    {
        const EnvFile env;
        QVERIFY(!env.isLoaded());
        try {
            (void)env.value(QStringLiteral("BASE_URL"));
            QFAIL("value did not throw");
        } catch (const EnvNotInitializedError &error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("The environment has not been loaded"));
        }
        QVERIFY_THROWS_EXCEPTION(EnvNotInitializedError, env.keys());
    }

    void failedReloadKeepsEarlierValues()
    {
        EnvFile env;
        env.load(writeFile("BASE_URL=kept\n"));
        // The missing path must fail before the stored values are touched; "kept" is still
        // readable afterwards.
        QVERIFY_THROWS_EXCEPTION(EnvError, env.load(m_dir.filePath(QStringLiteral("none"))));
        QVERIFY(env.isLoaded());
        QCOMPARE(env.value(QStringLiteral("BASE_URL")), std::optional<QString>(u"kept"_qs));
    }

    void reloadReplacesValues()
    {
        EnvFile env;
        env.load(writeFile("OLD=1\n"));
        env.load(writeFile("NEW=2\n"));
        // Comparing the whole key list shows that OLD is gone, which looking up NEW alone would
        // not.
        QCOMPARE(env.keys(), QStringList{u"NEW"_qs});
    }
};

QTEST_GUILESS_MAIN(EnvFileTest)
#include "env_file_test.moc"
