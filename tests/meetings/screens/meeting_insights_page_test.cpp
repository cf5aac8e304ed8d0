/*
 * Checks the insights page of a meeting: its number formats, the cards and sections it builds from
 * an analytics reply, the opening and closing of a section, and its error texts. Page registers
 * the fake reply before it opens the dialog, then keeps pointers to the dialog and to the page
 * inside it. The tests wait for cards, sections or a message to appear, and pageWithData() then
 * reads rows through section() and texts(). numberTexts() needs no page and calls the formatting
 * methods directly.
 */
#include "meetings/screens/meeting_insights_page.h"

#include "meetings/widgets/insight_row_list_model.h"
#include "meetings/widgets/insights_section.h"
#include "meetings/widgets/meeting_dialog.h"
#include "meetings/widgets/stat_card.h"
#include "tests/meetings/meet_tab_fixtures.h"

#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace pelorin;
using namespace pelorin::meetings;
using testing::Reply;

namespace {

// Builds a full analytics reply in which only the meeting's length varies: 95 minutes from 14:00
// ends at 15:35 UTC. The fixed part includes a poll without options and a speaker whose name is
// just spaces.
QByteArray analytics(int minutes)
{
    const QDateTime start(QDate(2025, 1, 5), QTime(14, 0), Qt::UTC);
    // The two-argument arg() fills both markers in one pass. %1 occurs twice, so the file's upload
    // time equals the meeting's start.
    return QStringLiteral(
               R"({"meeting_start":"%1","meeting_end":"%2","participant_count":4,)"
               R"("engagement_percent":80,"poll_count":2,"poll_results":[{"question":"Ship?",)"
               R"("options":{"Yes":3,"No":1}},{"question":"Empty poll","options":{}}],)"
               R"("questions":[{"question":"Who?","answered":true},)"
               R"({"question":"When?","answered":false}],"screen_shares_count":3,)"
               R"("shared_files":[{"filename":"plan.pdf","uploaded_at":"%1"}],)"
               R"("top_speakers":[{"name":"Ana","seconds_spoken":61},)"
               R"({"name":"Bo Chen Lu","seconds_spoken":754},{"name":"  ","seconds_spoken":5}],)"
               R"("engagement_timeline":[]})")
        .arg(start.toString(Qt::ISODate), start.addSecs(60 * minutes).toString(Qt::ISODate))
        .toUtf8();
}

struct Page
{
    explicit Page(Reply reply)
        : tab(QDateTime(QDate(2025, 1, 6), QTime(9, 0)))
    {
        // Registered before open(), so the request finds its reply however early the page sends
        // it.
        tab.env.backend.on("GET", "/meet/analytics/", reply);
        origin = new QWidget;
        tab.show(origin);
        dialog = MeetingInsightsPage::open(origin, *tab.env.container, "m7", "Weekly sync");
        // The cast gives null if the dialog's content is some other kind of widget.
        page = qobject_cast<MeetingInsightsPage *>(dialog->content());
    }

    testing::MeetTab tab;
    QWidget *origin = nullptr;
    MeetingDialog *dialog = nullptr;
    MeetingInsightsPage *page = nullptr;
};

// Matches the whole title against the accessible name of the title button, and returns null when
// no section has it.
InsightsSection *section(MeetingInsightsPage *page, const QString &title)
{
    for (InsightsSection *s : page->sections()) {
        if (s->titleButton()->accessibleName() == title)
            return s;
    }
    return nullptr;
}

// Flattens a row into initials, title, any lines and trailing text. A row without lines gives
// exactly three strings, so comparing with three also proves that it has no lines.
QStringList texts(InsightsSection *s, int row)
{
    const InsightRow &r = s->rows()->recordAt(row);
    return QStringList{r.initials, r.title} + r.lines + QStringList{r.trailing};
}

} // namespace

class MeetingInsightsPageTest : public QObject
{
    Q_OBJECT

private slots:
    void numberTexts_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<double>("engagement");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("percent");
        QTest::newRow("hourAndMinutes") << 95 << 80.0 << "1h 35m"
                                        << "80.0";
        QTest::newRow("underAnHour") << 59 << 72.5 << "0h 59m"
                                     << "72.5";
        // Zero minutes are still written out after the hours. Engagement keeps its decimals, so
        // 33.333 is not rounded, while a whole number such as 80 gets one decimal and reads 80.0.
        QTest::newRow("longFraction") << 600 << 33.333 << "10h 0m"
                                      << "33.333";
        QTest::newRow("zero") << 0 << 0.0 << "0h 0m"
                              << "0.0";
    }

    void numberTexts()
    {
        QFETCH(int, minutes);
        QFETCH(double, engagement);
        QFETCH(QString, duration);
        QFETCH(QString, percent);
        const QDateTime start(QDate(2025, 1, 5), QTime(14, 0));
        QCOMPARE(MeetingInsightsPage::durationText(start, start.addSecs(60 * minutes)), duration);
        QCOMPARE(MeetingInsightsPage::engagementText(engagement), percent);
    }

    void pageWithData_data()
    {
        QTest::addColumn<bool>("asList");
        QTest::newRow("object") << false;
        QTest::newRow("listTakesItsFirst") << true;
    }

    void pageWithData()
    {
        QFETCH(bool, asList);
        // The second element lasts 5 minutes, so a duration of 1h 35m shows that the page took the
        // first.
        const QByteArray body =
            asList ? "[" + analytics(95) + "," + analytics(5) + "]" : analytics(95);
        Page p(Reply::raw(200, body, "application/json"));
        // Read without waiting, so the title has to come from the name given to open() and not
        // from the reply.
        QCOMPARE(p.dialog->titleLabel()->text(), QStringLiteral("Insights: Weekly sync"));
        // Only this check waits. The sections are read directly afterwards, so they must be ready
        // once the four cards are.
        QTRY_COMPARE(p.page->statCards().size(), 4);
        QStringList stats;
        for (StatCard *card : p.page->statCards())
            stats.append(card->captionLabel()->text() + "=" + card->valueLabel()->text());
        QCOMPARE(stats,
                 (QStringList{
                     "Duration=1h 35m", "Participants=4", "Engagement=80.0%", "Polls Taken=2"}));
        QCOMPARE(p.page->sections().size(), 5);
        InsightsSection *speakers = section(p.page, "Top Speakers");
        // 61 seconds are 1 * 60 + 1, and 754 are 12 * 60 + 34. Initials come from the first two
        // words, so Bo Chen Lu gives BC, and a single word gives one letter.
        QCOMPARE(texts(speakers, 0), (QStringList{"A", "Ana", "1m 1s"}));
        QCOMPARE(texts(speakers, 1), (QStringList{"BC", "Bo Chen Lu", "12m 34s"}));
        // No word to take an initial from: the avatar shows a person icon.
        QCOMPARE(speakers->rows()->recordAt(2).initials, QString());
        InsightsSection *polls = section(p.page, "Poll Results");
        // Yes comes before No, as in the reply. Iterating a QJsonObject would give No first, since
        // it keeps its keys sorted.
        QCOMPARE(polls->rows()->recordAt(0).lines, (QStringList{"Yes: 3 votes", "No: 1 votes"}));
        // A poll without options keeps its row and just has no lines.
        QVERIFY(polls->rows()->recordAt(1).lines.isEmpty());
        InsightsSection *questions = section(p.page, "Q&A");
        QCOMPARE(questions->rows()->recordAt(0).lines, QStringList{"Answered"});
        QCOMPARE(questions->rows()->recordAt(1).lines, QStringList{"Pending"});
        QCOMPARE(section(p.page, "Screen Shares")->rows()->recordAt(0).title,
                 QStringLiteral("3 shares"));
        QCOMPARE(section(p.page, "Files Shared")->rows()->recordAt(0).title,
                 QStringLiteral("plan.pdf"));
    }

    void sectionOpensAndCloses()
    {
        Page p(Reply::raw(200, analytics(30), "application/json"));
        QTRY_COMPARE(p.page->sections().size(), 5);
        InsightsSection *speakers = p.page->sections().first();
        QVERIFY(speakers->isExpanded());
        // isVisible() is true only if all parents are shown too, so this also needs the dialog to
        // be on view. The checks after each click do not wait, so a section must open or close at
        // once.
        QVERIFY(speakers->list()->isVisible());
        speakers->titleButton()->click();
        QVERIFY(!speakers->isExpanded());
        QVERIFY(!speakers->list()->isVisible());
        speakers->titleButton()->click();
        QVERIFY(speakers->list()->isVisible());
    }

    // Two of the failures come with status 200 and lie in the body: a list with no first element,
    // and a bare number that is neither object nor list. The refused row sends a valid object, so
    // its text has to come from the status. The id m7 is the one Page passes to open().
    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("emptyList") << 200 << QByteArray("[]")
                                   << "Error loading insights: Exception: No analytics found for "
                                      "meeting m7";
        QTest::newRow("notAnObject") << 200 << QByteArray("7")
                                     << "Error loading insights: Exception: Unexpected analytics "
                                        "payload";
        QTest::newRow("refused") << 500 << QByteArray("{}")
                                 << "Error loading insights: Exception: Failed to load analytics "
                                    "(500)";
    }

    void failures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        Page p(Reply::raw(status, body, "application/json"));
        QTRY_COMPARE(p.page->messageLabel()->text(), text);
        // Once the message shows, there must be no sections and the progress bar must be hidden.
        QVERIFY(p.page->sections().isEmpty());
        QVERIFY(!p.page->progress()->isVisible());
    }
};

// Supplies main() with the application object that the widgets in these tests need.
QTEST_MAIN(MeetingInsightsPageTest)
#include "meeting_insights_page_test.moc"
