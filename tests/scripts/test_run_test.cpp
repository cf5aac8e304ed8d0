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

    // Configures a project of stand-in tests named as given, each following its plan; a test
    // whose plan is "disabled" is disabled, and an exit with 77 is a skip.
    bool makeProject(const QTemporaryDir &dir, const QMap<QString, QString> &plans)
    {
        // Test names with spaces need the policy of 3.19.
        QByteArray lists = "cmake_minimum_required(VERSION 3.19)\ncmake_policy(SET CMP0110 NEW)\n"
                           "project(standins NONE)\nenable_testing()\n";
        QDir(dir.path()).mkpath("plan");
        QDir(dir.path()).mkpath("runs");
        for (auto it = plans.cbegin(); it != plans.cend(); ++it) {
            lists += "add_test(NAME \"" + it.key().toUtf8() + "\" COMMAND sh \""
                     + QByteArray(kStandInTest) + "\" \"" + dir.path().toUtf8() + "\" \""
                     + it.key().toUtf8() + "\")\n";
            lists +=
                "set_tests_properties(\"" + it.key().toUtf8() + "\" PROPERTIES SKIP_RETURN_CODE 77";
            if (it.value() == u"disabled")
                lists += " DISABLED TRUE";
            lists += ")\n";
            if (!writeFile(dir.filePath("plan/" + it.key()), it.value().toUtf8()))
                return false;
        }
        if (!writeFile(dir.filePath("CMakeLists.txt"), lists))
            return false;
        QProcess configure;
        configure.start(m_cmake, {"-S", dir.path(), "-B", dir.filePath("build")});
        return configure.waitForFinished(60000) && configure.exitCode() == 0;
    }

    Outcome runSuite(const QTemporaryDir &dir,
                     const QByteArray &quarantine,
                     const QStringList &arguments = {},
                     const QByteArray &notRun = {})
    {
        Outcome outcome;
        if (!writeFile(dir.filePath("quarantine.txt"), quarantine)
            || !writeFile(dir.filePath("not-run.txt"), notRun))
            return outcome;
        QProcess run;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QUARANTINE", dir.filePath("quarantine.txt"));
        environment.insert("NOT_RUN", dir.filePath("not-run.txt"));
        environment.insert("JOBS", "2");
        run.setProcessEnvironment(environment);
        run.setWorkingDirectory(dir.filePath("build"));
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QStringLiteral(PELORIN_SOURCE_DIR "/scripts/test-run"), arguments);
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

    /// What the runner shows last, under its closing heading, of the failures.
    static QByteArray closingReport(const QByteArray &output)
    {
        const QByteArray heading = "---- what the failing tests reported ----";
        const qsizetype at = output.lastIndexOf(heading);
        return at < 0 ? QByteArray() : output.mid(at + heading.size());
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
        // The plan of a third test whose name holds spaces, listed after the others (none when
        // empty), and what the closing report must show.
        QTest::addColumn<QString>("spaced");
        QTest::addColumn<QByteArray>("reported");

        const QByteArray listed = "chat+detail: sendLosesNothing(cutMidBody): a reason\n";
        QTest::newRow("listed function, then passes alone")
            << "fail sendLosesNothing(cutMidBody)\npass\n"
            << listed << true << 2 << QString() << QByteArray();
        QTest::newRow("listed function fails again alone")
            << "fail sendLosesNothing(cutMidBody)\nfail sendLosesNothing(cutMidBody)\n"
            << listed << false << 2 << QString() << QByteArray();
        QTest::newRow("another function of a listed test")
            << "fail editKeepsText()\npass\n"
            << listed << false << 1 << QString() << QByteArray();
        QTest::newRow("another row of a listed function")
            << "fail sendLosesNothing(resetAfterHead)\npass\n"
            << listed << false << 1 << QString() << QByteArray();
        QTest::newRow("function listed for every row")
            << "fail sendLosesNothing(resetAfterHead)\npass\n"
            << QByteArray("chat+detail: sendLosesNothing: a reason\n") << true << 2 << QString()
            << QByteArray();
        QTest::newRow("listed without a function") << "fail sendLosesNothing(cutMidBody)\npass\n"
                                                   << QByteArray("chat+detail: a reason alone\n")
                                                   << false << 1 << QString() << QByteArray();
        QTest::newRow("not listed") << "fail sendLosesNothing(cutMidBody)\npass\n"
                                    << QByteArray() << false << 1 << QString() << QByteArray();
        // Every failure CTest lists is judged, a name with spaces too, not only those before it.
        QTest::newRow("a failed test named with spaces after a listed one")
            << "fail sendLosesNothing(cutMidBody)\npass\n"
            << listed << false << 1 << "fail editKeepsText()\nfail editKeepsText()\n"
            << QByteArray();
        // The row "cutMidBody) x" is not the listed row "cutMidBody", though its line begins so.
        QTest::newRow("a row whose tag begins with the listed one")
            << "fail sendLosesNothing(cutMidBody) x)\npass\n"
            << listed << false << 1 << QString() << QByteArray();
        // An unexpected pass is a failure of its row like a failed check.
        QTest::newRow("an unexpected pass in an unlisted function")
            << "fail sendLosesNothing(cutMidBody); xpass editKeepsText()\npass\n"
            << listed << false << 1 << QString() << QByteArray();
        QTest::newRow("an unexpected pass in a listed row")
            << "xpass sendLosesNothing(cutMidBody); fail sendLosesNothing(cutMidBody)\npass\n"
            << listed << true << 2 << QString() << QByteArray();
        // A crash fails whatever the list says, and the closing report shows it.
        QTest::newRow("a crash of a listed test")
            << "signal\npass\n"
            << listed << false << 1 << QString() << QByteArray("Received signal 11");
    }

    // The test's name holds a character that means something in a CTest pattern, so a rerun
    // that did not escape it would find no test.
    void judgesFailures()
    {
        QFETCH(QString, plan);
        QFETCH(QByteArray, quarantine);
        QFETCH(bool, passes);
        QFETCH(int, runs);
        QFETCH(QString, spaced);
        QFETCH(QByteArray, reported);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QMap<QString, QString> plans{{"chat+detail", plan}, {"chat", "pass\npass\n"}};
        if (!spaced.isEmpty())
            plans.insert("zz spaced", spaced);
        QVERIFY(makeProject(dir, plans));
        const Outcome outcome = runSuite(dir, quarantine);
        QVERIFY2(outcome.exitCode == (passes ? 0 : 1), outcome.output.constData());
        QCOMPARE(runsOf(dir, "chat+detail"), runs);
        QCOMPARE(runsOf(dir, "chat"), 1);
        if (passes)
            QVERIFY2(outcome.output.contains("rerun: chat+detail"), outcome.output.constData());
        if (!spaced.isEmpty())
            QVERIFY2(outcome.output.contains("fails zz spaced: not in the quarantine list"),
                     outcome.output.constData());
        if (!reported.isEmpty())
            QVERIFY2(closingReport(outcome.output).contains(reported), outcome.output.constData());
    }

    // A run that tested nothing fails, the first run as much as a rerun.
    void aRunOfNoTestsFails_data()
    {
        QTest::addColumn<bool>("withTests");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("a pattern that matches no test") << true << QStringList{"-R", "typo"};
        QTest::newRow("a project without tests") << false << QStringList{};
    }

    void aRunOfNoTestsFails()
    {
        QFETCH(bool, withTests);
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QMap<QString, QString> plans;
        if (withTests)
            plans.insert("chat", "pass\n");
        QVERIFY(makeProject(dir, plans));
        const Outcome outcome = runSuite(dir, QByteArray(), arguments);
        QVERIFY2(outcome.exitCode == 1, outcome.output.constData());
        QVERIFY2(!outcome.output.contains("reruns: 0"), outcome.output.constData());
        QCOMPARE(runsOf(dir, "chat"), 0);
    }

    // A selected test that was skipped or disabled tested nothing: CTest passes such a run, the
    // runner fails it unless the test is listed with its reason, a rerun that passed or not.
    void aTestThatDidNotRunFails_data()
    {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QByteArray>("notRun");
        QTest::addColumn<QByteArray>("quarantine");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QByteArray>("told");

        const QByteArray listed = "chat: waits for the new keyring\n";
        QTest::newRow("skipped") << "skip\n"
                                 << QByteArray() << QByteArray() << false
                                 << QByteArray("fails chat: did not run (Skipped)");
        QTest::newRow("disabled") << "disabled" << QByteArray() << QByteArray() << false
                                  << QByteArray("fails chat: did not run (Disabled)");
        QTest::newRow("skipped and listed")
            << "skip\n"
            << listed << QByteArray() << true << QByteArray("allowed chat: waits for the new");
        QTest::newRow("disabled and listed") << "disabled" << listed << QByteArray() << true
                                             << QByteArray("allowed chat: waits for the new");
        QTest::newRow("listed without a reason") << "skip\n"
                                                 << QByteArray("chat:\n") << QByteArray() << false
                                                 << QByteArray("fails chat: did not run (Skipped)");
        QTest::newRow("another test listed")
            << "skip\n"
            << QByteArray("chat+detail: a reason\n") << QByteArray() << false
            << QByteArray("fails chat: did not run (Skipped)");
        // The failure beside it is rerun and passes; the skip still fails the run.
        QTest::newRow("skipped beside a rerun that passes")
            << "skip\n"
            << QByteArray() << QByteArray("chat+detail: sendLosesNothing: a reason\n") << false
            << QByteArray("fails chat: did not run (Skipped)");
        QTest::newRow("passed") << "pass\n"
                                << QByteArray() << QByteArray() << true << QByteArray("reruns: 0");
    }

    void aTestThatDidNotRunFails()
    {
        QFETCH(QString, plan);
        QFETCH(QByteArray, notRun);
        QFETCH(QByteArray, quarantine);
        QFETCH(bool, passes);
        QFETCH(QByteArray, told);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A test that runs beside it: CTest finds no test at all in a run of a disabled one.
        QMap<QString, QString> plans{{"chat", plan}, {"mail", "pass\n"}};
        if (!quarantine.isEmpty())
            plans.insert("chat+detail", "fail sendLosesNothing(cutMidBody)\npass\n");
        QVERIFY(makeProject(dir, plans));
        const Outcome outcome = runSuite(dir, quarantine, {}, notRun);
        QVERIFY2(outcome.exitCode == (passes ? 0 : 1), outcome.output.constData());
        QVERIFY2(outcome.output.contains(told), outcome.output.constData());
        if (!quarantine.isEmpty())
            QCOMPARE(runsOf(dir, "chat+detail"), 2);
    }

    // A line of CTest's failure list that cannot be read fails the verdict, whatever the lines
    // around it allow.
    void anUnreadableFailureListFails()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray console = "The following tests FAILED:\n"
                                   "\t  1 - chat+detail (Failed)\n"
                                   "\t  2 - something CTest never prints\n"
                                   "Errors while running CTest\n";
        const QByteArray log = "1/2 Test: chat+detail\n"
                               "Output:\n"
                               "----------------------------------------------------------\n"
                               "FAIL!  : StandIn::sendLosesNothing(cutMidBody) 'ok' returned "
                               "FALSE. ()\n"
                               "Totals: 1 passed, 1 failed, 0 skipped, 0 blacklisted, 1ms\n"
                               "<end of output>\n";
        QVERIFY(writeFile(dir.filePath("console.log"), console));
        QVERIFY(writeFile(dir.filePath("last.log"), log));
        QVERIFY(
            writeFile(dir.filePath("quarantine.txt"), "chat+detail: sendLosesNothing: a reason\n"));
        QProcess verdict;
        verdict.setWorkingDirectory(dir.path());
        verdict.setProcessChannelMode(QProcess::MergedChannels);
        verdict.start("python3",
                      {PELORIN_SOURCE_DIR "/scripts/test-verdict",
                       dir.filePath("console.log"),
                       dir.filePath("last.log"),
                       dir.filePath("quarantine.txt")});
        QVERIFY(verdict.waitForFinished(60000));
        const QByteArray output = verdict.readAll();
        QVERIFY2(verdict.exitCode() == 1, output.constData());
        QVERIFY2(output.contains("something CTest never prints"), output.constData());
    }
};

QTEST_GUILESS_MAIN(TestRunTest)
#include "test_run_test.moc"
