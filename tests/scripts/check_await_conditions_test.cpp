// The co_await check over its file of cases: it reports exactly the lines marked to be reported.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

// The directory is a macro the build must define as a string literal, since it is joined to the
// path by literal concatenation.
constexpr auto kCheck = PELORIN_SOURCE_DIR "/scripts/check-await-conditions";
constexpr auto kCases = PELORIN_SOURCE_DIR "/tests/scripts/await_condition_cases.txt";

} // namespace

class CheckAwaitConditionsTest : public QObject
{
    Q_OBJECT

private slots:
    void reportsTheMarkedLinesOnly()
    {
        QFile cases(QString::fromUtf8(kCases));
        QVERIFY(cases.open(QIODevice::ReadOnly | QIODevice::Text));
        QList<int> marked;
        const QList<QByteArray> lines = cases.readAll().split('\n');
        for (int i = 0; i < lines.size(); ++i) {
            // The check counts lines from 1, the list from 0.
            if (lines.at(i).trimmed().endsWith("// reported"))
                marked.append(i + 1);
        }
        QVERIFY(!marked.isEmpty());

        QProcess check;
        check.start(QStringLiteral("python3"), {QString::fromUtf8(kCheck), cases.fileName()});
        QVERIFY(check.waitForFinished(60000));
        const QString output = QString::fromUtf8(check.readAllStandardOutput());
        // A Python traceback exits with 1 as well, so the reported lines are compared too.
        QCOMPARE(check.exitCode(), 1);
        QList<int> reported;
        // Takes 12 from a line such as "cases.txt:12: message"; the multiline option lets ^ match
        // at each line.
        static const QRegularExpression place(QStringLiteral("^[^\\n]*?\\.txt:(\\d+): "),
                                              QRegularExpression::MultilineOption);
        for (auto it = place.globalMatch(output); it.hasNext();)
            reported.append(it.next().captured(1).toInt());
        // Order and repeats count: a line reported twice fails.
        QVERIFY2(reported == marked, qPrintable(output));
    }
};

QTEST_GUILESS_MAIN(CheckAwaitConditionsTest)
#include "check_await_conditions_test.moc"
