/*
 * Runs the meeting history screen against a fake backend and checks its paging, filters, menus,
 * keys, deletion and refresh. The screen tests build a History, which registers a paged reply and
 * then creates and shows the screen. They wait with the QTRY macros for the first cards, act on
 * buttons or on the card list, and read back card counts, dialogs and the requests the backend
 * recorded. The first two tests need no screen and work on one model parsed by entry(). Expected
 * counts rest on the generated entries: even numbers are recorded, and start days run on from 1
 * March.
 */
#include "meetings/screens/meeting_history.h"

#include "global/widgets/confirm_dialog.h"
#include "meetings/models/meeting_history_filter.h"
#include "meetings/screens/meeting_insights_page.h"
#include "meetings/screens/participant_list.h"
#include "meetings/screens/recording_list.h"
#include "meetings/widgets/history_card_list.h"
#include "meetings/widgets/meeting_history_list_model.h"
#include "tests/meetings/meet_tab_fixtures.h"
#include "tests/support/settle.h"
#include "tests/support/shown_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace pelorin;
using namespace pelorin::meetings;
using testing::RecordedRequest;
using testing::Reply;
using Recording = MeetingHistoryFilter::Recording;

namespace {

// Builds one entry of the list reply. Without a start, the day is 1 + i % 28 padded to two digits,
// so entry 1 starts on 2025-03-02, entry 27 on 2025-03-28, and entry 28 is back on 2025-03-01. The
// modulo keeps the day valid for any entry number from 0 up.
QJsonObject entryJson(int i, bool recorded = false, const QString &start = QString())
{
    return QJsonObject{
        {"id", QStringLiteral("h%1").arg(i)},
        {"title", QStringLiteral("Meeting %1").arg(i)},
        {"room_details", QJsonObject{{"id", "r1"}, {"name", "Atlas"}}},
        {"start_time",
         start.isEmpty() ? QStringLiteral("2025-03-%1T10:00:00Z").arg(1 + i % 28, 2, 10, QChar('0'))
                         : start},
        {"has_recording", recorded},
        {"participants_count", 3}};
}

// A backend holding count entries, served twenty to a page.
void serveHistory(testing::FakeBackend &backend, int count)
{
    // The handler captures count by value because it runs after this function has returned.
    backend.on("GET", "/meet/meetings/my-meetings/", [count](const RecordedRequest &request) {
        const int offset = request.queryValue("offset").toInt();
        const int limit = request.queryValue("limit").toInt();
        QJsonArray results;
        // The page stops at the total or at its own end, whichever comes first: with 45 entries,
        // offset 40 and limit 20 give entries 40 to 44. An offset at or past the total gives an
        // empty page, while the count field still reports the full total.
        for (int i = offset; i < count && i < offset + limit; ++i)
            results.append(entryJson(i, i % 2 == 0));
        return Reply::json(200, QJsonObject{{"count", count}, {"results", results}});
    });
}

struct History
{
    explicit History(int count, QSize size = QSize(1280, 720))
        : tab(QDateTime(QDate(2025, 3, 20), QTime(9, 0)), size)
    {
        // The reply is registered before the screen is created, so that the first request finds a
        // handler however early the screen sends it.
        serveHistory(tab.env.backend, count);
        history = new MeetingHistory(*tab.env.container);
        tab.show(history);
    }

    // Counts rows in the list's model rather than items on view, so cards scrolled out of sight
    // are counted too.
    int cards() const { return history->cards()->entries()->rowCount(); }

    testing::MeetTab tab;
    MeetingHistory *history = nullptr;
};

// Parses a single meeting for the tests that need no screen. A null room, QString(), leaves out
// room_details and sends just a room id; an empty but non-null string would instead send details
// with an empty name.
MeetingHistoryModel
entry(const QString &title, const QString &room, const QString &start, bool recorded, int count)
{
    QJsonObject json{{"id", "x"},
                     {"title", title},
                     {"start_time", start},
                     {"has_recording", recorded},
                     {"participants_count", count}};
    if (room.isNull())
        json.insert("room", "r");
    else
        json.insert("room_details", QJsonObject{{"id", "r"}, {"name", room}});
    return MeetingHistoryModel::fromJson(json);
}

} // namespace

class MeetingHistoryTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row is tried on the one meeting built in filter(): Weekly Sync in Harbor, 2025-03-04
    // 23:50 UTC, recorded, 12 participants. Changing that meeting changes what these rows prove.
    void filter_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("recording");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("shown");
        const QDate none;
        // The enum passes through the data table as an int and is cast back in filter().
        const int all = int(Recording::All);
        QTest::newRow("nothingChosen") << "" << all << none << true;
        QTest::newRow("titleAnyCase") << "WEEKLY" << all << none << true;
        QTest::newRow("roomName") << "harb" << all << none << true;
        QTest::newRow("yearAndMonth") << "2025-03" << all << none << true;
        QTest::newRow("startMinute") << "23:50" << all << none << true;
        // The digits 12 occur nowhere in the title, room, date or time, so the match can come only
        // from the participant count.
        QTest::newRow("participantCount") << "12" << all << none << true;
        QTest::newRow("noMatch") << "retro" << all << none << false;
        // The leading space counts as part of the search, and the title has no space before its
        // first word.
        QTest::newRow("notTrimmed") << " weekly" << all << none << false;
        QTest::newRow("hasRecording") << "" << int(Recording::Has) << none << true;
        QTest::newRow("noRecording") << "" << int(Recording::No) << none << false;
        // The start is read as UTC near midnight: its own date counts, not the local one.
        QTest::newRow("dayOfTheStartsOwnFields") << "" << all << QDate(2025, 3, 4) << true;
        // In zones ahead of UTC this start falls on 5 March, for example 00:50 at UTC+1, so a
        // conversion to local time there would make this row match.
        QTest::newRow("otherDay") << "" << all << QDate(2025, 3, 5) << false;
        QTest::newRow("allThree") << "sync" << int(Recording::Has) << QDate(2025, 3, 4) << true;
    }

    void filter()
    {
        QFETCH(QString, search);
        QFETCH(int, recording);
        QFETCH(QDate, day);
        QFETCH(bool, shown);
        MeetingHistoryFilter filter;
        filter.search = search;
        filter.recording = Recording(recording);
        // An invalid QDate in the table stands for no day chosen, and the filter's day is then
        // left unset.
        if (day.isValid())
            filter.day = day;
        const MeetingHistoryModel meeting =
            entry("Weekly Sync", "Harbor", "2025-03-04T23:50:00Z", true, 12);
        QCOMPARE(filter.matches(meeting), shown);
        const QList<MeetingHistoryModel> list{meeting};
        // apply() works from keys made beforehand by keysOf(), here one element for the one
        // meeting, and has to agree with matches() on every row.
        QCOMPARE(filter.apply(list, {MeetingHistoryFilter::keysOf(meeting)}).size(), shown ? 1 : 0);
    }

    // The room name is empty but its separator stays, so the line starts with a space and a
    // bullet. The noun stays plural even for a count of 1.
    void meetingWithoutRoomKeepsSeparators()
    {
        const MeetingHistoryModel meeting =
            entry("Solo", QString(), "2025-03-04T09:05:00Z", false, 1);
        QCOMPARE(MeetingHistoryListModel::detailsLine(meeting),
                 QStringLiteral(" • 2025-03-04 09:05 • 1 participants"));
    }

    // Five cards show at first and each press adds up to five more: 7 entries go from 5 to 7 in
    // one press, 45 take eight. Pages hold twenty, so 45 entries need three requests, at offsets
    // 0, 20 and 40.
    void paging_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<QList<int>>("cardsAfterPress");
        QTest::addColumn<int>("requests");
        QTest::newRow("sevenInOnePage") << 7 << QList<int>{7} << 1;
        QTest::newRow("fortyFive") << 45 << QList<int>{10, 15, 20, 25, 30, 35, 40, 45} << 3;
    }

    void paging()
    {
        QFETCH(int, total);
        QFETCH(QList<int>, cardsAfterPress);
        QFETCH(int, requests);
        History h(total);
        QTRY_COMPARE(h.cards(), 5);
        // Both the button and the new count are waited for, since cards past a loaded page, such
        // as the 21st to 25th, can appear only after the next reply has arrived.
        for (int expected : cardsAfterPress) {
            QTRY_VERIFY(h.history->seeMoreButton()->isVisible());
            h.history->seeMoreButton()->click();
            QTRY_COMPARE(h.cards(), expected);
        }
        QTRY_VERIFY(!h.history->seeMoreButton()->isVisible());
        const auto sent = h.tab.env.backend.requestsTo("GET", "/meet/meetings/my-meetings/");
        QCOMPARE(sent.size(), requests);
        // Pages must be asked for in order, with none skipped or fetched twice.
        for (int i = 0; i < requests; ++i)
            QCOMPARE(sent.at(i).queryValue("offset"), QString::number(20 * i));
    }

    void filterChangesShowFiveAgain()
    {
        History h(20);
        QTRY_COMPARE(h.cards(), 5);
        h.history->seeMoreButton()->click();
        QTRY_COMPARE(h.cards(), 10);
        // Entries with an even number were recorded: ten of twenty.
        h.history->pressRecording(Recording::Has);
        // The twenty entries are already loaded, so a filter change needs no reply and its effect
        // is checked at once.
        QCOMPARE(h.history->shownCount(), 5);
        QCOMPARE(h.cards(), 5);
        h.history->seeMoreButton()->click();
        QCOMPARE(h.cards(), 10);
        // All ten recorded entries are on show, so the button has nothing left to add.
        QVERIFY(!h.history->seeMoreButton()->isVisible());
        h.history->searchField()->setText("Meeting 1");
        // "Meeting 1" and "Meeting 10" to "Meeting 19", recorded: 10, 12, 14, 16, 18.
        QCOMPARE(h.history->shownCount(), 5);
        QCOMPARE(h.cards(), 5);
    }

    // At most one of the two buttons is in force: pressing the active one goes back to All, and
    // pressing the other switches straight over. Of the four entries, 0 and 2 are recorded and 1
    // and 3 are not, so either choice leaves two cards.
    void recordingButtons()
    {
        History h(4);
        QTRY_COMPARE(h.cards(), 4);
        h.history->hasButton()->click();
        QCOMPARE(h.history->filter().recording, Recording::Has);
        QCOMPARE(h.cards(), 2);
        h.history->hasButton()->click();
        QCOMPARE(h.history->filter().recording, Recording::All);
        h.history->hasButton()->click();
        h.history->noButton()->click();
        QCOMPARE(h.history->filter().recording, Recording::No);
        QCOMPARE(h.cards(), 2);
        QVERIFY(h.history->noButton()->isChecked());
        QVERIFY(!h.history->hasButton()->isChecked());
    }

    void dayButtonAndClear()
    {
        History h(4);
        QTRY_COMPARE(h.cards(), 4);
        QVERIFY(!h.history->clearDateButton()->isVisible());
        // Entries 0 to 3 start on 1 to 4 March, so this day leaves entry 1 alone. The clear button
        // is on view just while a day is set, and clearing brings back both the Date text and all
        // four cards.
        h.history->setDay(QDate(2025, 3, 2));
        QCOMPARE(h.history->dateButton()->text(), QStringLiteral("2025-03-02"));
        QCOMPARE(h.cards(), 1);
        QVERIFY(h.history->clearDateButton()->isVisible());
        h.history->clearDateButton()->click();
        QCOMPARE(h.history->dateButton()->text(), QStringLiteral("Date"));
        QCOMPARE(h.cards(), 4);
    }

    // Even a total of zero has to come from a reply, so the label is waited for. Once it shows,
    // the see-more button must be hidden.
    void emptyHistory()
    {
        History h(0);
        QTRY_VERIFY(h.history->emptyLabel()->isVisible());
        QCOMPARE(h.history->emptyLabel()->text(), QStringLiteral("No meeting history found"));
        QVERIFY(!h.history->seeMoreButton()->isVisible());
    }

    // At a width of 599 the screen is narrow and keeps its search field behind a toggle, unlike at
    // the default 1280. The text in the field and the search in the filter are separate state
    // here, and closing the field changes neither the filter nor the cards.
    void narrowSearch()
    {
        History h(6, QSize(599, 700));
        QTRY_COMPARE(h.cards(), 5);
        QVERIFY(h.history->isNarrow());
        QVERIFY(h.history->searchToggle()->isVisible());
        QVERIFY(!h.history->searchField()->isVisible());
        h.history->searchToggle()->click();
        QVERIFY(h.history->searchField()->isVisible());
        QTest::keyClicks(h.history->searchField(), "Meeting 3");
        QCOMPARE(h.cards(), 1);
        h.history->searchToggle()->click();
        QVERIFY(!h.history->searchField()->isVisible());
        // Closed, the search stays in force; reopened, the field is empty.
        QCOMPARE(h.cards(), 1);
        // Reopening empties the field without handing the empty text to the filter, which is why
        // the two differ in the checks below.
        h.history->searchToggle()->click();
        QVERIFY(h.history->searchField()->text().isEmpty());
        QCOMPARE(h.history->filter().search, QStringLiteral("Meeting 3"));
    }

    void menuItems_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("values");
        // Rows follow the order of the reply: row 0 is entry 0, which is recorded, and row 1 is
        // entry 1, which is not and so gets no view_recording.
        QTest::newRow("recorded") << 0
                                  << QStringList{
                                         "view_recording", "participants", "delete_meeting"};
        QTest::newRow("notRecorded") << 1 << QStringList{"participants", "delete_meeting"};
    }

    void menuItems()
    {
        QFETCH(int, row);
        QFETCH(QStringList, values);
        History h(2);
        QTRY_COMPARE(h.cards(), 2);
        QMenu *menu = h.history->cards()->openMenu(row);
        QVERIFY(menu);
        // Collects the data values of the actions rather than their labels, so the comparison
        // covers which items there are and their order, but not their wording.
        QStringList seen;
        for (QAction *action : menu->actions())
            seen.append(action->data().toString());
        QCOMPARE(seen, values);
        menu->close();
    }

    void menuOpensSheetsAndInsights()
    {
        History h(2);
        h.tab.env.backend.on("GET", "/meet/participants/", Reply::json(200, QJsonArray{}));
        h.tab.env.backend.on("GET", "/meet/recordings/", Reply::json(200, QJsonArray{}));
        h.tab.env.backend.on("GET", "/meet/analytics/", Reply::json(200, QJsonArray{}));
        QTRY_COMPARE(h.cards(), 2);
        h.history->cards()->handleMenuValue(0, "participants");
        QTRY_VERIFY(h.tab.frame.findChild<ParticipantList *>());
        h.history->cards()->handleMenuValue(0, "view_recording");
        QTRY_VERIFY(h.tab.frame.findChild<RecordingList *>());
        // handleMenuValue() accepts this value although the menus checked in menuItems() do not
        // list it. Row 1 is entry h1, the id the analytics request must carry.
        h.history->cards()->handleMenuValue(1, "insights");
        QTRY_VERIFY(h.tab.frame.findChild<MeetingInsightsPage *>());
        QTRY_COMPARE(h.tab.env.backend.requestsTo("GET", "/meet/analytics/").size(), 1);
        QCOMPARE(h.tab.env.backend.requestsTo("GET", "/meet/analytics/")
                     .first()
                     .queryValue("meeting_id"),
                 QStringLiteral("h1"));
    }

    void keyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("opens");
        QTest::newRow("enterOpensTheMenu") << int(Qt::Key_Return) << "menu";
        QTest::newRow("menuKey") << int(Qt::Key_Menu) << "menu";
        QTest::newRow("iOpensInsights") << int(Qt::Key_I) << "insights";
        QTest::newRow("deleteAsks") << int(Qt::Key_Delete) << "confirmation";
    }

    void keyboard()
    {
        QFETCH(int, key);
        QFETCH(QString, opens);
        History h(2);
        h.tab.env.backend.on("GET", "/meet/analytics/", Reply::json(200, QJsonArray{}));
        QTRY_COMPARE(h.cards(), 2);
        HistoryCardList *list = h.history->cards();
        list->setFocus();
        // Row 1 is Meeting 1, which has no recording. That is why the menu is expected to hold two
        // actions and the dialog to name Meeting 1.
        list->setCurrentIndex(list->entries()->index(1));
        QTest::keyClick(list, Qt::Key(key));
        if (opens == QLatin1String("menu")) {
            QMenu *menu = nullptr;
            // The macro evaluates its condition repeatedly, so the menu is looked up afresh on
            // each try until it exists and is visible.
            QTRY_VERIFY((menu = list->findChild<QMenu *>()) && menu->isVisible());
            QCOMPARE(menu->actions().size(), 2);
            menu->close();
        } else if (opens == QLatin1String("insights")) {
            QTRY_VERIFY(h.tab.frame.findChild<MeetingInsightsPage *>());
        } else {
            global::ConfirmDialog *ask = nullptr;
            QTRY_VERIFY((ask = testing::shownDialog<global::ConfirmDialog>()));
            QCOMPARE(ask->accessibleName(), QStringLiteral("Delete \"Meeting 1\"?"));
            // Cancelling ends the dialog before History is destroyed and avoids a DELETE, for
            // which this test registers no reply.
            QTest::mouseClick(ask->cancelButton(), Qt::LeftButton);
        }
    }

    void chartButtonOpensInsights()
    {
        History h(1);
        h.tab.env.backend.on("GET", "/meet/analytics/", Reply::json(200, QJsonArray{}));
        QTRY_COMPARE(h.cards(), 1);
        HistoryCardList *list = h.history->cards();
        // The chart button is an area of the card, not a widget, so the click goes to the viewport
        // at the centre of the rectangle the delegate reports. visualRect() gives viewport
        // coordinates, matching the widget that is clicked.
        const QRect button = HistoryCardDelegate::actionRect(
            list->visualRect(list->entries()->index(0)), HistoryCardDelegate::Action::Insights);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, button.center());
        QTRY_VERIFY(h.tab.frame.findChild<MeetingInsightsPage *>());
    }

    // pageRequests counts loads of the list: the first one, plus a reload after a deletion that
    // succeeded. A refused deletion leaves it at 1. In the cancelled row the message and the count
    // are not compared, because the test returns earlier.
    void deletion_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("pageRequests");
        QTest::newRow("confirmed") << true << 204 << "Meeting deleted" << 2;
        QTest::newRow("refused") << true << 500
                                 << "Delete failed: Exception: Failed to delete meeting (500)" << 1;
        QTest::newRow("cancelled") << false << 204 << "" << 1;
    }

    void deletion()
    {
        QFETCH(bool, confirm);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(int, pageRequests);
        History h(3);
        h.tab.env.backend.on("DELETE", "/meet/meetings/h1/", Reply::raw(status, "no"));
        QTRY_COMPARE(h.cards(), 3);
        h.history->cards()->handleMenuValue(1, "delete_meeting");
        global::ConfirmDialog *ask = nullptr;
        QTRY_VERIFY((ask = testing::shownDialog<global::ConfirmDialog>()));
        QCOMPARE(ask->accessibleName(), QStringLiteral("Delete \"Meeting 1\"?"));
        QTest::mouseClick(confirm ? ask->confirmButton() : ask->cancelButton(), Qt::LeftButton);
        if (!confirm) {
            // Settling first gives a stray DELETE time to reach the backend. Checked straight
            // away, the list of requests could be empty merely because nothing had been sent yet.
            QVERIFY(testing::waitUntilSettled(*h.tab.env.container));
            QVERIFY(h.tab.env.backend.requestsTo("DELETE", "/meet/meetings/h1/").isEmpty());
            return;
        }
        QTRY_COMPARE(h.tab.frame.currentMessage(), message);
        QCOMPARE(h.tab.env.backend.requestsTo("DELETE", "/meet/meetings/h1/").size(), 1);
        // This count is not waited for, so the reload must already have been sent when the message
        // appears.
        QCOMPARE(h.tab.env.backend.requestsTo("GET", "/meet/meetings/my-meetings/").size(),
                 pageRequests);
    }

    void refreshShowsFiveAgain()
    {
        History h(12);
        QTRY_COMPARE(h.cards(), 5);
        h.history->seeMoreButton()->click();
        QTRY_COMPARE(h.cards(), 10);
        h.history->refreshButton()->click();
        // The limit falls back to five at once, before the new reply. Twelve entries fit in one
        // page, so the second request comes from the refresh and not from paging.
        QCOMPARE(h.history->shownCount(), 5);
        QTRY_COMPARE(h.tab.env.backend.requestsTo("GET", "/meet/meetings/my-meetings/").size(), 2);
        QTRY_COMPARE(h.cards(), 5);
    }
};

// The class with Q_OBJECT is defined in this .cpp file, so its generated moc code has to be
// included here as well.
QTEST_MAIN(MeetingHistoryTest)
#include "meeting_history_test.moc"
