/*
 * Drives the day view of the meeting schedule against a fake backend and checks what it fetches,
 * lists and opens. Section registers the answer to the meetings request, builds the widget on the
 * same container and shows it; the tests then click or call it and read the card model or count
 * the requests per date. Day stepping and the picker's range are static functions, tested from
 * rows without a widget. Fetches and item layout finish in the event loop, so tests poll before
 * they rely on rows or painted parts.
 */
#include "meetings/widgets/meeting_schedule_section.h"

#include "global/services/api_config.h"
#include "global/widgets/theme.h"
#include "meetings/screens/schedule_meeting_form.h"
#include "meetings/widgets/meeting_card_delegate.h"
#include "meetings/widgets/meeting_card_list.h"
#include "meetings/widgets/meeting_dialog.h"
#include "tests/meetings/meet_tab_fixtures.h"
#include "tests/support/settle.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <ctime>

using namespace pelorin;
using namespace pelorin::meetings;
using testing::Reply;

namespace {

// A fixed current time. Its 15:00 matters: stepping by days keeps it, while picking a date gives
// midnight.
const QDateTime now(QDate(2025, 1, 5), QTime(15, 0));

struct Section
{
    /// Each day answers with `perDay` meetings (or those of `counts` for its date).
    explicit Section(int perDay, int width = 1000, QHash<QString, int> counts = {})
        : tab(now, QSize(width, 700))
    {
        // Registered before the section is built, so that its first fetch finds an answer. The
        // captures are copies because the handler outlives the constructor.
        tab.env.backend.on("GET", "/meet/meetings/", [perDay, counts](const auto &request) {
            const QString day = request.queryValue("start_date");
            const int count = counts.value(day, perDay);
            QJsonArray list;
            for (int i = 0; i < count; ++i) {
                // The remainder keeps the hour between 9 and 20 however many meetings are asked
                // for: index 12 starts at 9:00 again.
                const QDateTime start(QDate::fromString(day, Qt::ISODate), QTime(9 + i % 12, 0));
                // The day and the index together keep ids distinct across days. Only the first
                // meeting of a day gets a join id, so cards with and without one can be compared.
                list.append(testing::meetingJson(day + QString::number(i),
                                                 QStringLiteral("Meeting %1").arg(i + 1),
                                                 start,
                                                 i == 0 ? "1234567890" : ""));
            }
            return Reply::json(200, list);
        });
        section = new MeetingScheduleSection(*tab.env.container);
        tab.show(section);
    }

    int fetchesOf(QDate day) const
    {
        int count = 0;
        for (const auto &request : tab.env.backend.requestsTo("GET", "/meet/meetings/"))
            count += request.queryValue("start_date") == day.toString(Qt::ISODate);
        return count;
    }

    int cardCount() const { return section->cards()->model()->rowCount(); }

    // Clicks a painted part of the first card once the list has laid it out.
    void clickFirstCard(QRect (*part)(const QRect &))
    {
        MeetingCardList *cards = section->cards();
        const QModelIndex first = cards->model()->index(0, 0);
        // The rectangle is invalid until the list has been laid out, and a click worked out from
        // it would miss the card.
        QTRY_VERIFY(cards->visualRect(first).isValid());
        QTest::mouseClick(
            cards->viewport(), Qt::LeftButton, {}, part(cards->visualRect(first)).center());
    }

    testing::MeetTab tab;
    MeetingScheduleSection *section = nullptr;
};

} // namespace

class MeetingScheduleSectionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A zone with daylight saving: 30 March 2025 has 23 hours, 26 October 2025 has 25.
        qputenv("TZ", "Europe/Berlin");
        // The C library may hold the zone it read earlier; tzset makes it read the changed TZ.
        tzset();
    }

    void steppedDay_data()
    {
        QTest::addColumn<QDateTime>("shown");
        QTest::addColumn<int>("days");
        QTest::addColumn<QDateTime>("expected");
        const QTime midnight(0, 0);
        QTest::newRow("intoTheShortDay") << QDateTime(QDate(2025, 3, 29), midnight) << 1
                                         << QDateTime(QDate(2025, 3, 30), midnight);
        // Adding 24 hours would give 01:00 on 31 March, because 30 March has only 23.
        QTest::newRow("outOfTheShortDay") << QDateTime(QDate(2025, 3, 30), midnight) << 1
                                          << QDateTime(QDate(2025, 3, 31), midnight);
        // Here 24 hours would end at 23:00 on 26 October, still the same day, so the step has to
        // count calendar days.
        QTest::newRow("outOfTheLongDay") << QDateTime(QDate(2025, 10, 26), midnight) << 1
                                         << QDateTime(QDate(2025, 10, 27), midnight);
        QTest::newRow("backIntoTheLongDay") << QDateTime(QDate(2025, 10, 27), midnight) << -1
                                            << QDateTime(QDate(2025, 10, 26), midnight);
        // Going back 24 hours would land on 29 March at 23:00 and miss the short day altogether.
        QTest::newRow("backOverTheShortDay") << QDateTime(QDate(2025, 3, 31), midnight) << -1
                                             << QDateTime(QDate(2025, 3, 30), midnight);
        // The clock time is kept, not the elapsed time: 24 hours later it would be 16:30.
        QTest::newRow("keepsTheTimeOfDay") << QDateTime(QDate(2025, 3, 29), QTime(15, 30)) << 1
                                           << QDateTime(QDate(2025, 3, 30), QTime(15, 30));
    }

    void steppedDay()
    {
        QFETCH(QDateTime, shown);
        QFETCH(int, days);
        QFETCH(QDateTime, expected);
        QCOMPARE(MeetingScheduleSection::steppedDay(shown, days), expected);
    }

    void pickerOpensInsideItsRange_data()
    {
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<QDate>("opensOn");
        QTest::newRow("inside") << QDate(2025, 2, 1) << QDate(2025, 2, 1);
        QTest::newRow("lastDay") << QDate(2026, 1, 5) << QDate(2026, 1, 5);
        // With today at 5 January 2025 the range ends 365 days later, on 5 January 2026, and a
        // later day is moved back to that end.
        QTest::newRow("beyondTheLast") << QDate(2026, 3, 1) << QDate(2026, 1, 5);
        // The range begins 365 days before today. As 2024 is a leap year, that is 6 January 2024,
        // not 5 January.
        QTest::newRow("beforeTheFirst") << QDate(2023, 3, 1) << QDate(2024, 1, 6);
    }

    void pickerOpensInsideItsRange()
    {
        QFETCH(QDate, shown);
        QFETCH(QDate, opensOn);
        QCOMPARE(MeetingScheduleSection::pickerInitial(QDateTime(shown, QTime(10, 0)), now),
                 opensOn);
    }

    void arrowsFetchTheNewDay()
    {
        Section s(1);
        QTRY_COMPARE(s.cardCount(), 1);
        QTest::mouseClick(s.section->nextButton(), Qt::LeftButton);
        QCOMPARE(s.section->shownDay(), QDateTime(QDate(2025, 1, 6), QTime(15, 0)));
        QCOMPARE(s.section->dateButton()->text(), QStringLiteral("January 6, 2025"));
        QTRY_COMPARE(s.fetchesOf(QDate(2025, 1, 6)), 1);
        QTest::mouseClick(s.section->previousButton(), Qt::LeftButton);
        // A day already held is fetched again.
        QTRY_COMPARE(s.fetchesOf(QDate(2025, 1, 5)), 2);
        QCOMPARE(s.section->previousButton()->toolTip(), QStringLiteral("Previous day"));
        QCOMPARE(s.section->nextButton()->toolTip(), QStringLiteral("Next day"));
    }

    void pickingTodayTwice()
    {
        Section s(1);
        QTRY_COMPARE(s.fetchesOf(QDate(2025, 1, 5)), 1);
        // Midnight differs from the 15:00 the section opened with, so this pick counts as a change
        // and fetches; the second pick gives the same value and does not.
        s.section->pickDate(QDate(2025, 1, 5));
        QCOMPARE(s.section->shownDay(), QDateTime(QDate(2025, 1, 5), QTime(0, 0)));
        QTRY_COMPARE(s.fetchesOf(QDate(2025, 1, 5)), 2);
        s.section->pickDate(QDate(2025, 1, 5));
        // The count is already 2 here, so a polling check would pass at once and miss a late third
        // request. The test lets the container settle first.
        QVERIFY(testing::waitUntilSettled(*s.tab.env.container));
        QCOMPARE(s.fetchesOf(QDate(2025, 1, 5)), 2);
    }

    void listStates_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << 200 << "No meetings scheduled for this date";
        QTest::newRow("refused") << 500
                                 << "Error loading: Exception: Failed to load meetings (500)";
    }

    void listStates()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        testing::MeetTab tab(now);
        // The delay keeps the request pending long enough for the progress bar to be checked.
        tab.env.backend.on(
            "GET", "/meet/meetings/", Reply::json(status, QJsonArray{}).withDelay(300));
        auto *section = new MeetingScheduleSection(*tab.env.container);
        tab.show(section);
        QVERIFY(section->progress()->isVisible());
        QTRY_VERIFY(section->messageLabel()->isVisible());
        QCOMPARE(section->messageLabel()->text(), message);
        QVERIFY(!section->progress()->isVisible());
        QVERIFY(!section->cards()->isVisible());
        QVERIFY(!section->seeMoreButton()->isVisible());
        // The day controls stay usable.
        QVERIFY(section->nextButton()->isEnabled());
    }

    void seeMore_data()
    {
        QTest::addColumn<int>("meetings");
        QTest::addColumn<QList<int>>("shownAfterPresses");
        QTest::newRow("three") << 3 << QList<int>{3};
        QTest::newRow("four") << 4 << QList<int>{3, 4};
        QTest::newRow("seven") << 7 << QList<int>{3, 6, 7};
    }

    void seeMore()
    {
        QFETCH(int, meetings);
        QFETCH(QList<int>, shownAfterPresses);
        Section s(meetings);
        for (qsizetype i = 0; i < shownAfterPresses.size(); ++i) {
            QTRY_COMPARE(s.cardCount(), shownAfterPresses.at(i));
            // The button has to vanish exactly when the last card is shown: with four meetings it
            // is there at 3 cards and gone at 4.
            const bool more = i + 1 < shownAfterPresses.size();
            QCOMPARE(s.section->seeMoreButton()->isVisible(), more);
            if (more)
                QTest::mouseClick(s.section->seeMoreButton(), Qt::LeftButton);
        }
    }

    void visibleCountOutlivesTheDay()
    {
        Section s(7);
        QTRY_COMPARE(s.cardCount(), 3);
        QTest::mouseClick(s.section->seeMoreButton(), Qt::LeftButton);
        // Checked without waiting, since the extra cards come from the list already fetched.
        QCOMPARE(s.cardCount(), 6);
        QTest::mouseClick(s.section->nextButton(), Qt::LeftButton);
        QTRY_COMPARE(s.fetchesOf(QDate(2025, 1, 6)), 1);
        // The next day also has seven meetings, so 6 cards show that the extended count was kept;
        // a reset would show 3.
        QTRY_COMPARE(s.cardCount(), 6);
    }

    void cardsPerRow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("perRow");
        // Three to a row from 600 only where each card keeps room for its title.
        QTest::newRow("828") << 828 << 3;
        // One pixel less falls back to a single column, so 828 is the narrowest section with three
        // to a row.
        QTest::newRow("827") << 827 << 1;
        QTest::newRow("600") << 600 << 1;
        QTest::newRow("599") << 599 << 1;
    }

    void cardsPerRow()
    {
        QFETCH(int, width);
        QFETCH(int, perRow);
        Section s(3);
        s.tab.frame.setContent(nullptr);
        // This section is not handed to the frame, so its width is the one set below and not one a
        // layout chooses.
        auto *section = new MeetingScheduleSection(*s.tab.env.container);
        section->resize(width, 500);
        section->show();
        QTRY_COMPARE(section->cards()->model()->rowCount(), 3);
        QCOMPARE(section->cards()->perRow(), perRow);
        QTRY_VERIFY(section->cards()->visualRect(section->cards()->model()->index(2, 0)).isValid());
        const QRect first = section->cards()->visualRect(section->cards()->model()->index(0, 0));
        const QRect third = section->cards()->visualRect(section->cards()->model()->index(2, 0));
        // Three to a row puts the first and the third card at the same height, and one to a row
        // does not; the comparison covers both cases.
        QCOMPARE(first.top() == third.top(), perRow == 3);
        QVERIFY(third.right() < width);
        // It was built on the container of s, so it has to go before s does.
        delete section;
    }

    // The section as wide as the Meet tab leaves it in an 800x600 window and in a wide one:
    // every card's title is drawn whole, not cut to a few letters beside its buttons.
    void titlesShowWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("800x600 window") << 628;
        QTest::newRow("1280x720 window") << 1108;
    }

    void titlesShowWhole()
    {
        QFETCH(int, width);
        Section s(3, width);
        MeetingCardList *cards = s.section->cards();
        QTRY_COMPARE(s.cardCount(), 3);
        QTRY_VERIFY(cards->visualRect(cards->model()->index(2, 0)).isValid());
        const QFontMetrics metrics(global::Theme::pixelFont(15, QFont::DemiBold));
        for (int row = 0; row < 3; ++row) {
            const QModelIndex index = cards->model()->index(row, 0);
            const QString title = index.data(Qt::DisplayRole).toString();
            const QRect room = MeetingCardDelegate::titleRect(cards->visualRect(index));
            QVERIFY2(room.width() >= metrics.horizontalAdvance(title),
                     qPrintable(QStringLiteral("%1 in %2 px").arg(title).arg(room.width())));
        }
    }

    void cardTexts()
    {
        Section s(2);
        QTRY_COMPARE(s.cardCount(), 2);
        const QAbstractItemModel *model = s.section->cards()->model();
        QCOMPARE(model->index(0, 0).data(MeetingListModel::IdTextRole).toString(),
                 QStringLiteral("ID: 1234 5678 90"));
        QCOMPARE(model->index(1, 0).data(MeetingListModel::IdTextRole).toString(),
                 QStringLiteral("ID: "));
        QCOMPARE(model->index(0, 0).data(MeetingListModel::StartTextRole).toString(),
                 QStringLiteral("Starts at 9:00 AM"));
    }

    void copyWritesTheLinkThenSaysSo()
    {
        Section s(1);
        QTRY_COMPARE(s.cardCount(), 1);
        s.clickFirstCard(&MeetingCardDelegate::copyRect);
        // The link carries the plain id; the grouping with spaces is for display.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 global::ApiConfig::webAppUrl() + QStringLiteral("/join/1234567890"));
        QCOMPARE(s.tab.frame.currentMessage(), QStringLiteral("Invite link copied"));
    }

    void closingTheEditFormReloadsTheDay()
    {
        Section s(1);
        QTRY_COMPARE(s.cardCount(), 1);
        s.clickFirstCard(&MeetingCardDelegate::editRect);
        MeetingDialog *dialog = nullptr;
        // The assignment inside the macro searches again on each poll and leaves the dialog it
        // finds in the variable.
        QTRY_VERIFY((dialog = s.tab.frame.findChild<MeetingDialog *>()));
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Edit Meeting"));
        QVERIFY(dialog->panel()->width() <= 600);
        // Counted once the dialog is open, so that the one added fetch is due to closing it.
        const int before = s.fetchesOf(QDate(2025, 1, 5));
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        QTRY_COMPARE(s.fetchesOf(QDate(2025, 1, 5)), before + 1);
    }

    void keyboardEditsTheCurrentCard()
    {
        Section s(1);
        QTRY_COMPARE(s.cardCount(), 1);
        MeetingCardList *cards = s.section->cards();
        cards->setFocus();
        // The key acts on the current card, so one has to be current before E is pressed.
        cards->setCurrentIndex(cards->model()->index(0, 0));
        QTest::keyClick(cards, Qt::Key_E);
        QTRY_VERIFY(s.tab.frame.findChild<ScheduleMeetingForm *>());
    }
};

QTEST_MAIN(MeetingScheduleSectionTest)
#include "meeting_schedule_section_test.moc"
