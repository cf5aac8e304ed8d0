// The suite's runner over a small CTest project of stand-in tests: what it reruns and what fails.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr auto kStandInTest = PELORIN_SOURCE_DIR "/tests/scripts/stand_in_test.sh";

bool writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

struct Outcome
{
    int exitCode = -1;
    QByteArray output;
};

} // namespace

class TestRunTest : public QObject
{
    Q_OBJECT

private:
    QString m_cmake;

    // Configures a project of stand-in tests named as given, each following its plan.
    bool makeProject(const QTemporaryDir &dir, const QMap<QString, QString> &plans)
    {
        QByteArray lists = "cmake_minimum_required(VERSION 3.16)\nproject(standins NONE)\n"
                           "enable_testing()\n";
        QDir(dir.path()).mkpath("plan");
        QDir(dir.path()).mkpath("runs");
        for (auto it = plans.cbegin(); it != plans.cend(); ++it) {
            lists += "add_test(NAME \"" + it.key().toUtf8() + "\" COMMAND sh \""
                     + QByteArray(kStandInTest) + "\" \"" + dir.path().toUtf8() + "\" \""
                     + it.key().toUtf8() + "\")\n";
            if (!writeFile(dir.filePath("plan/" + it.key()), it.value().toUtf8()))
                return false;
        }
        if (!writeFile(dir.filePath("CMakeLists.txt"), lists))
            return false;
        QProcess configure;
        configure.start(m_cmake, {"-S", dir.path(), "-B", dir.filePath("build")});
        return configure.waitForFinished(60000) && configure.exitCode() == 0;
    }

    Outcome runSuite(const QTemporaryDir &dir, const QByteArray &quarantine)
    {
        Outcome outcome;
        if (!writeFile(dir.filePath("quarantine.txt"), quarantine))
            return outcome;
        QProcess run;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QUARANTINE", dir.filePath("quarantine.txt"));
        environment.insert("JOBS", "2");
        run.setProcessEnvironment(environment);
        run.setWorkingDirectory(dir.filePath("build"));
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QStringLiteral(PELORIN_SOURCE_DIR "/scripts/test-run"), {});
        if (!run.waitForFinished(120000))
            return outcome;
        outcome.exitCode = run.exitCode();
        outcome.output = run.readAll();
        return outcome;
    }

    static int runsOf(const QTemporaryDir &dir, const QString &name)
    {
        QFile file(dir.filePath("runs/" + name));
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    }

private slots:
    void initTestCase()
    {
        m_cmake = QStandardPaths::findExecutable("cmake");
        QVERIFY(!m_cmake.isEmpty());
    }

    void judgesFailures_data()
    {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QByteArray>("quarantine");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<int>("runs");

        const QByteArray listed = "chat+detail: sendLosesNothing(cutMidBody): a reason\n";
        QTest::newRow("listed function, then passes alone")
            << "fail sendLosesNothing(cutMidBody)\npass\n"
            << listed << true << 2;
        QTest::newRow("listed function fails again alone")
            << "fail sendLosesNothing(cutMidBody)\nfail sendLosesNothing(cutMidBody)\n"
            << listed << false << 2;
        QTest::newRow("another function of a listed test") << "fail editKeepsText()\npass\n"
                                                           << listed << false << 1;
        QTest::newRow("another row of a listed function")
            << "fail sendLosesNothing(resetAfterHead)\npass\n"
            << listed << false << 1;
        QTest::newRow("function listed for every row")
            << "fail sendLosesNothing(resetAfterHead)\npass\n"
            << QByteArray("chat+detail: sendLosesNothing: a reason\n") << true << 2;
        QTest::newRow("listed without a function")
            << "fail sendLosesNothing(cutMidBody)\npass\n"
            << QByteArray("chat+detail: a reason alone\n") << false << 1;
        QTest::newRow("not listed") << "fail sendLosesNothing(cutMidBody)\npass\n"
                                    << QByteArray() << false << 1;
    }

    // The test's name holds a character that means something in a CTest pattern, so a rerun
    // that did not escape it would find no test.
    void judgesFailures()
    {
        QFETCH(QString, plan);
        QFETCH(QByteArray, quarantine);
        QFETCH(bool, passes);
        QFETCH(int, runs);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(makeProject(dir, {{"chat+detail", plan}, {"chat", "pass\npass\n"}}));
        const Outcome outcome = runSuite(dir, quarantine);
        QVERIFY2(outcome.exitCode == (passes ? 0 : 1), outcome.output.constData());
        QCOMPARE(runsOf(dir, "chat+detail"), runs);
        QCOMPARE(runsOf(dir, "chat"), 1);
        if (passes)
            QVERIFY2(outcome.output.contains("rerun: chat+detail"), outcome.output.constData());
    }
};

QTEST_GUILESS_MAIN(TestRunTest)
#include "test_run_test.moc"
