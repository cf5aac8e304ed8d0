/*
 * Drives the questionnaire page in a window over a fake backend and checks what a user's clicks
 * lead to. Each test builds its own harness; those that submit set up token and reply as their
 * case needs, click controls by visible text and wait for a new location or a message. The
 * requests the backend recorded then show what was sent, so the wait has to come first.
 */
#include "core/screens/onboarding_questionnaire.h"

#include "global/widgets/chip.h"
#include "tests/core/screens/screen_harness.h"

#include <QJsonObject>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace pelorin;
using core::OnboardingQuestionnaire;
using testing::Reply;
using testing::ScreenHarness;

namespace {

// The harness holds a QObject window by value, so it cannot be moved and is handed out by pointer.
// "/new/corvale" has to be among the routes because a successful submission goes there.
std::unique_ptr<ScreenHarness> questionnaireHarness(QSize size = QSize(1280, 720))
{
    auto harness = std::make_unique<ScreenHarness>(
        QStringLiteral("/questionnaire"),
        [](platform::ProviderContainer &container) {
            return new OnboardingQuestionnaire(container);
        },
        QStringList{QStringLiteral("/new/corvale")},
        size);
    return harness;
}

// A button is found by its text alone, so push buttons, radio buttons and other QAbstractButton
// controls work alike; the first match wins, so labels must be unique on the page.
void click(OnboardingQuestionnaire *page, const QString &label)
{
    for (QAbstractButton *button : page->findChildren<QAbstractButton *>()) {
        if (button->text() == label) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("No button ") + label));
}

void complete(OnboardingQuestionnaire *page)
{
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("completeSetupButton")),
                      Qt::LeftButton);
}

} // namespace

// Qt Test fills a table from the slot ending in _data and runs the slot of the same name once per
// row. QFETCH looks columns up by name, so variable and column names must agree.
class OnboardingQuestionnaireTest : public QObject
{
    Q_OBJECT

private slots:
    void sendsAnswersInChosenOrder_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QByteArray>("body");
        // Unanswered questions are still sent: the two multiple-choice ones as the text "[]", not
        // as a JSON array, and the two single-choice ones as empty strings.
        QTest::newRow("nothingChosen")
            << QStringList()
            << QByteArray(R"({"primary_usage":"[]","departments_using":"[]",)"
                          R"("task_responsibility":"","usage_profile":""})");
        QTest::newRow("orderOfChoosing")
            << QStringList{"Data Analysis",
                           "Task Management",
                           "Mix of both",
                           "Sales",
                           "Design",
                           "Team"}
            << QByteArray(R"({"primary_usage":"[Data Analysis, Task Management]",)"
                          R"("departments_using":"[Sales, Design]",)"
                          R"("task_responsibility":"mixed","usage_profile":"team"})");
        // The first click on "Task Management" chooses it, the second clears it and the third
        // chooses it again, which puts it last: "[Team Collaboration, Task Management]". "Specific
        // tasks only" replaces "Handle all tasks", so only "specialist" is sent.
        QTest::newRow("chosenAgainGoesLast")
            << QStringList{"Task Management",
                           "Team Collaboration",
                           "Task Management",
                           "Task Management",
                           "Handle all tasks",
                           "Specific tasks only"}
            << QByteArray(R"({"primary_usage":"[Team Collaboration, Task Management]",)"
                          R"("departments_using":"[]",)"
                          R"("task_responsibility":"specialist","usage_profile":""})");
    }

    void sendsAnswersInChosenOrder()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QByteArray, body);
        auto harness = questionnaireHarness();
        harness->env.storeToken(QStringLiteral("tok-q"));
        harness->env.backend.on(QStringLiteral("POST"),
                                QStringLiteral("/core/questionaire/"),
                                Reply::json(201, QJsonObject{{"id", 1}}));
        auto *page = harness->page<OnboardingQuestionnaire>();
        for (const QString &label : clicks)
            click(page, label);
        complete(page);
        QVERIFY(harness->waitForLocation(QStringLiteral("/new/corvale")));

        const auto requests = harness->env.backend.requestsTo(
            QStringLiteral("POST"), QStringLiteral("/core/questionaire/"));
        QCOMPARE(requests.size(), 1);
        const auto &request = requests.first();
        // Bytes are compared, so key order counts. A QJsonObject writes its keys sorted, which
        // would put departments_using first, so the page has to write the body in this order some
        // other way.
        QCOMPARE(request.body, body);
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        QCOMPARE(request.header("Authorization"), QByteArray("Token tok-q"));
    }

    void failureShowsErrorAndKeepsAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("refusedWithError") << 400 << QByteArray(R"({"error":"Already answered"})")
                                          << QStringLiteral("Already answered");
        QTest::newRow("refusedWithoutError")
            << 500 << QByteArray(R"({"detail":"x"})") << QStringLiteral("Submission failed");
        // An "error" key marks failure even under status 201 and with a null value; null offers no
        // text to show, so the general message appears. The success case has the same status but
        // no such key.
        QTest::newRow("createdWithNullError")
            << 201 << QByteArray(R"({"error":null})") << QStringLiteral("Submission failed");
    }

    void failureShowsErrorAndKeepsAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        auto harness = questionnaireHarness();
        harness->env.storeToken(QStringLiteral("tok-q"));
        harness->env.backend.on(QStringLiteral("POST"),
                                QStringLiteral("/core/questionaire/"),
                                Reply::raw(status, reply, "application/json"));
        auto *page = harness->page<OnboardingQuestionnaire>();
        click(page, QStringLiteral("Team"));
        complete(page);
        QCOMPARE(harness->waitForMessage(), message);
        QCOMPARE(harness->router->currentLocation(), QStringLiteral("/questionnaire"));
        bool teamChecked = false;
        for (const QRadioButton *radio : page->findChildren<QRadioButton *>())
            teamChecked =
                teamChecked || (radio->text() == QStringLiteral("Team") && radio->isChecked());
        QVERIFY(teamChecked);
        QVERIFY(page->findChild<QPushButton *>(QStringLiteral("completeSetupButton"))->isEnabled());
    }

    void withoutTokenShowsTokenNotFound()
    {
        auto harness = questionnaireHarness();
        complete(harness->page<OnboardingQuestionnaire>());
        QCOMPARE(harness->waitForMessage(), QStringLiteral("Token not found"));
        QVERIFY(harness->env.backend.requests().isEmpty());
    }

    void cardsKeepTheirWidths_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("minWidth");
        QTest::addColumn<int>("maxWidth");
        QTest::newRow("wide") << 1280 << 300 << 500;
        // 768 itself still counts as wide, with cards of 300 to 500 pixels; at 700 the cards take
        // up nearly the whole width, at least 600 of it.
        QTest::newRow("exactly768") << 768 << 300 << 500;
        QTest::newRow("narrow") << 700 << 600 << 700;
    }

    void cardsKeepTheirWidths()
    {
        QFETCH(int, width);
        QFETCH(int, minWidth);
        QFETCH(int, maxWidth);
        auto harness = questionnaireHarness(QSize(width, 720));
        auto *page = harness->page<OnboardingQuestionnaire>();
        // Pending layout events have to run first, or the cards could still report widths from
        // before the layout.
        QCoreApplication::processEvents();
        const auto cards = page->findChildren<QFrame *>(QStringLiteral("questionCard"));
        QCOMPARE(cards.size(), 4);
        for (const QFrame *card : cards) {
            QVERIFY2(card->width() >= minWidth && card->width() <= maxWidth,
                     qPrintable(QString::number(card->width())));
        }
    }

    void everyControlHasAnAccessibleName()
    {
        auto harness = questionnaireHarness();
        QCOMPARE(ScreenHarness::accessibilityFaults(harness->page<OnboardingQuestionnaire>()),
                 QStringList());
    }
};

// The test class is declared in a .cpp file, so its generated meta-object code has to be included
// below, after the class.
QTEST_MAIN(OnboardingQuestionnaireTest)
#include "onboarding_questionnaire_test.moc"
