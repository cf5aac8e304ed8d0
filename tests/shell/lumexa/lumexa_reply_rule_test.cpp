/*
 * Checks the rule that picks a reply from the user's text, and the formatting of confidence and
 * time, without any widget. Text containing "notion" in any case gets a fixed answer with one
 * action; other text gets a generic answer that repeats it. The caller passes the current time in,
 * so the results do not depend on the clock.
 */
#include "shell/lumexa/lumexa_reply_rule.h"

#include <QTest>

using pelorin::shell::LumexaMessage;
using pelorin::shell::LumexaReplyRule;

class LumexaReplyRuleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replyFollowsTheRule_data();
    void replyFollowsTheRule();
    void notionActionOnlyLogs();
    void formatTime_data();
    void formatTime();
};

void LumexaReplyRuleTest::replyFollowsTheRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("confidence");
    QTest::addColumn<bool>("hasOpenBoard");

    const QString notion = QStringLiteral("Created new project board in Notion");
    const QString generic = QStringLiteral("I'm still learning! Here's what I found for: ");
    QTest::newRow("lowerCase") << QStringLiteral("make a notion page") << notion
                               << QStringLiteral("Notion") << QStringLiteral("95%") << true;
    QTest::newRow("capitals") << QStringLiteral("NOTION") << notion << QStringLiteral("Notion")
                              << QStringLiteral("95%") << true;
    QTest::newRow("mixedCase") << QStringLiteral("Open NoTiOn") << notion
                               << QStringLiteral("Notion") << QStringLiteral("95%") << true;
    // The match is on letters, not whole words, so "notions" counts too.
    QTest::newRow("insideLongerWord") << QStringLiteral("some notions") << notion
                                      << QStringLiteral("Notion") << QStringLiteral("95%") << true;
    // The space breaks up the letters, so this falls through to the generic reply at 82%.
    QTest::newRow("lettersNotInARow")
        << QStringLiteral("not ion") << generic + QStringLiteral("not ion")
        << QStringLiteral("Lumexa") << QStringLiteral("82%") << false;
    QTest::newRow("plainQuestion")
        << QStringLiteral("What is due today?") << generic + QStringLiteral("What is due today?")
        << QStringLiteral("Lumexa") << QStringLiteral("82%") << false;
    // The echoed text is not trimmed: outer spaces and the line break come back unchanged.
    QTest::newRow("spacesKept") << QStringLiteral("  hello \n")
                                << generic + QStringLiteral("  hello \n")
                                << QStringLiteral("Lumexa") << QStringLiteral("82%") << false;
}

void LumexaReplyRuleTest::replyFollowsTheRule()
{
    QFETCH(QString, text);
    QFETCH(QString, content);
    QFETCH(QString, source);
    QFETCH(QString, confidence);
    QFETCH(bool, hasOpenBoard);

    const QDateTime now(QDate(2026, 3, 4), QTime(9, 5));
    const LumexaMessage reply = LumexaReplyRule::reply(text, now);
    QCOMPARE(reply.type, QStringLiteral("ai"));
    QCOMPARE(reply.content, content);
    // A missing source becomes an empty string here, which matches no row and fails the comparison
    // instead of reading an empty optional.
    QCOMPARE(reply.source.value_or(QString()), source);
    QVERIFY(reply.confidence.has_value());
    QCOMPARE(LumexaMessage::formatConfidence(*reply.confidence), confidence);
    QCOMPARE(reply.timestamp, now);
    // Generic replies leave the actions unset rather than giving an empty list, so the optional
    // itself is compared.
    QCOMPARE(reply.actions.has_value(), hasOpenBoard);
    if (hasOpenBoard) {
        QCOMPARE(reply.actions->size(), 1);
        const LumexaMessage::Action &action = reply.actions->first();
        QCOMPARE(action.type, QStringLiteral("quick_action"));
        QCOMPARE(action.label, QStringLiteral("Open Board"));
        // The callback must be set, as calling an empty std::function throws.
        QVERIFY(bool(action.action));
    }
}

void LumexaReplyRuleTest::notionActionOnlyLogs()
{
    // The time plays no part in this test, so a null QDateTime is enough.
    const LumexaMessage reply = LumexaReplyRule::reply(QStringLiteral("notion"), {});
    // Expecting the message before the call makes the test fail if the action does not log it.
    QTest::ignoreMessage(QtInfoMsg, "Opening Notion task...");
    reply.actions->first().action();
}

void LumexaReplyRuleTest::formatTime_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("shown");
    // The hour has no leading zero but the minutes keep theirs.
    QTest::newRow("morningNoLeadingZero") << QTime(9, 5) << QStringLiteral("9:05");
    QTest::newRow("afternoon") << QTime(14, 30) << QStringLiteral("14:30");
    QTest::newRow("afterMidnight") << QTime(0, 7) << QStringLiteral("0:07");
    // Seconds are cut off, not rounded: 23:59:59 shows 23:59 and does not roll over to 0:00.
    QTest::newRow("lastMinute") << QTime(23, 59, 59) << QStringLiteral("23:59");
}

void LumexaReplyRuleTest::formatTime()
{
    QFETCH(QTime, time);
    QFETCH(QString, shown);
    QCOMPARE(LumexaMessage::formatTime(QDateTime(QDate(2026, 1, 2), time)), shown);
}

// Nothing here needs a window, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(LumexaReplyRuleTest)
#include "lumexa_reply_rule_test.moc"
