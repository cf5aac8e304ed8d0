/*
 * Opens the room schedule dialog against a scripted backend and checks which meetings it lists,
 * what it says when there are none, and what the buttons on a card set off. Replies are registered
 * before the dialog opens, then the cases let the event loop run until the rows or the message
 * appear. Card actions are clicked at rectangles worked out from the row's place in the view. The
 * number of meeting requests tells a reload from a list already held.
 */
#include "meetings/screens/room_schedule_dialog.h"

#include "global/services/api_config.h"
#include "global/widgets/toggle_switch.h"
#include "meetings/screens/schedule_meeting_form.h"
#include "meetings/widgets/join_scheduled_sheet.h"
#include "meetings/widgets/meeting_card_delegate.h"
#include "meetings/widgets/meeting_card_list.h"
#include "meetings/widgets/meeting_dialog.h"
#include "tests/meetings/meet_tab_fixtures.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace pelorin;
using namespace pelorin::meetings;
using testing::Reply;

namespace {

// Upcoming and past are judged against this fixed moment, so the results don't depend on the day
// the tests run.
const QDateTime now(QDate(2025, 1, 5), QTime(15, 0));

// Goes through the JSON parser instead of setting fields, so the ordering cases run on meetings
// read the way a reply is.
Meeting at(const QString &id, const QDateTime &start)
{
    return Meeting::fromJson(testing::meetingJson(id, "Meeting " + id, start));
}

// Keeps order and duplicates, so comparing two id lists compares the order of the meetings as
// well.
QStringList ids(const QList<Meeting> &meetings)
{
    QStringList result;
    for (const Meeting &meeting : meetings)
        result.append(meeting.id);
    return result;
}

// One opened dialog with all it needs. The tab is declared first and so destroyed last, after the
// pointers into it.
struct Schedule
{
    explicit Schedule(Reply meetings, QSize size = QSize(1280, 720))
        : tab(now, size)
    {
        // Both routes must answer before open is called below, as the dialog fetches its meetings
        // without a further step from the test.
        tab.env.backend.on("GET", "/meet/meetings/", meetings);
        // No rooms are needed here: the room shown is handed to open directly.
        tab.env.backend.on("GET", "/meet/rooms/", Reply::json(200, testing::roomsPage({})));
        page = new QWidget;
        tab.show(page);
        dialog = RoomScheduleDialog::open(
            page, *tab.env.container, MeetingRoom::fromJson(testing::roomJson("r1", "Atlas")));
        content = qobject_cast<RoomScheduleDialog *>(dialog->content());
    }

    // Counts from construction on, the first load included: 1 means nothing was fetched again, 2
    // means one reload.
    int fetches() const { return int(tab.env.backend.requestsTo("GET", "/meet/meetings/").size()); }

    // The rectangle is in viewport coordinates, which is why clicks go to the viewport. It is
    // invalid while the row doesn't exist, so cases wait for isValid before clicking.
    QRect cardRect(int row) const
    {
        return content->cards()->visualRect(content->cards()->model()->index(row, 0));
    }

    testing::MeetTab tab;
    QWidget *page = nullptr;
    // Turns null when the dialog is deleted, which is how the cases see it close.
    QPointer<MeetingDialog> dialog;
    // A plain pointer that isn't cleared, so don't use it once dialog has become null.
    RoomScheduleDialog *content = nullptr;
};

// Keeps the order given, so a case can send a reply that isn't sorted by start.
QJsonArray list(std::initializer_list<std::pair<const char *, QDateTime>> entries)
{
    QJsonArray result;
    for (const auto &[id, start] : entries)
        result.append(testing::meetingJson(id, QStringLiteral("Meeting ") + id, start));
    return result;
}

} // namespace

class RoomScheduleDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void visibleMeetings_data()
    {
        QTest::addColumn<bool>("showPast");
        QTest::addColumn<QStringList>("expected");
        // A meeting starting exactly at the moment still counts as upcoming, while one 60 seconds
        // earlier is past. tieB stays before tieA because it comes first in the input, not by its
        // id.
        QTest::newRow("upcomingOnlyFromTheMomentOn")
            << false << QStringList{"now", "tieB", "tieA", "late"};
        QTest::newRow("allEarliestFirst")
            << true << QStringList{"early", "past", "now", "tieB", "tieA", "late"};
    }

    // The same whether the list comes in any order or held earliest first, as fetched; meetings
    // starting together keep their order.
    void visibleMeetings()
    {
        QFETCH(bool, showPast);
        QFETCH(QStringList, expected);
        QList<Meeting> meetings{at("late", now.addDays(2)),
                                at("tieB", now.addDays(1)),
                                at("past", now.addSecs(-60)),
                                at("now", now),
                                at("tieA", now.addDays(1)),
                                at("early", now.addDays(-3))};
        // The first check runs on the scrambled list; the one after the sort must give the same
        // answer.
        QCOMPARE(ids(RoomScheduleDialog::visibleMeetings(meetings, showPast, now)), expected);
        Meeting::sortByStart(meetings);
        // Both ties start one day on, so tieB before tieA here shows that the sort is stable.
        QCOMPARE(ids(meetings), (QStringList{"early", "past", "now", "tieB", "tieA", "late"}));
        QCOMPARE(ids(RoomScheduleDialog::visibleMeetings(meetings, showPast, now)), expected);
    }

    void emptyTexts()
    {
        QCOMPARE(RoomScheduleDialog::emptyText(false), QStringLiteral("No upcoming meetings"));
        QCOMPARE(RoomScheduleDialog::emptyText(true), QStringLiteral("No meetings at all"));
    }

    void onlyPastMeetings()
    {
        // The later meeting is sent first, so finding "a" in row 0 below proves the rows are
        // sorted and not just taken as sent.
        Schedule s(Reply::json(200, list({{"b", now.addDays(-1)}, {"a", now.addDays(-2)}})));
        QCOMPARE(s.dialog->titleLabel()->text(), QStringLiteral("Schedule for Atlas"));
        QCOMPARE(s.dialog->panel()->width(), 600);
        QTRY_VERIFY(s.content->messageLabel()->isVisible());
        QCOMPARE(s.content->messageLabel()->text(), QStringLiteral("No upcoming meetings"));
        s.content->pastSwitch()->setChecked(true);
        // No waiting here: the switch must refill the rows at once from the meetings already
        // loaded.
        QCOMPARE(s.content->cards()->model()->rowCount(), 2);
        QCOMPARE(s.content->cards()->meetings()->recordAt(0).id, QStringLiteral("a"));
        QVERIFY(!s.content->messageLabel()->isVisible());
        // Flipping the switch fetches nothing.
        QCOMPARE(s.fetches(), 1);
    }

    void noMeetingsAtAll()
    {
        Schedule s(Reply::json(200, QJsonArray{}));
        s.content->pastSwitch()->setChecked(true);
        // The switch is already on when this is checked, so the text is the one for the whole list
        // and not the one for upcoming meetings.
        QTRY_COMPARE(s.content->messageLabel()->text(), QStringLiteral("No meetings at all"));
    }

    void refusedLoad()
    {
        // The body is a valid empty list, so only the status makes this a failure, and it must not
        // read as a room without meetings.
        Schedule s(Reply::json(500, QJsonArray{}));
        QTRY_COMPARE(
            s.content->messageLabel()->text(),
            QStringLiteral("Error loading: Exception: Failed to load room schedules (500)"));
        QVERIFY(s.content->pastSwitch()->isEnabled());
    }

    void cardShowsDateAndGroupedId()
    {
        // 15:30 must come out as 3:30 PM, and the day without a leading zero.
        Schedule s(Reply::json(200, list({{"a", QDateTime(QDate(2025, 1, 6), QTime(15, 30))}})));
        QTRY_COMPARE(s.content->cards()->model()->rowCount(), 1);
        const QModelIndex card = s.content->cards()->model()->index(0, 0);
        QCOMPARE(card.data(MeetingListModel::StartTextRole).toString(),
                 QStringLiteral("Starts at Jan 6, 2025 3:30 PM"));
        // This is the twelve-digit meeting number cut into fours, not the record id "a".
        QCOMPARE(card.data(MeetingListModel::IdTextRole).toString(),
                 QStringLiteral("1234 5678 9012"));
    }

    void copyWritesTheMeetingLink()
    {
        Schedule s(Reply::json(200, list({{"a", now.addDays(1)}})));
        QTRY_COMPARE(s.content->cards()->model()->rowCount(), 1);
        QTRY_VERIFY(s.cardRect(0).isValid());
        // The copy target is an area computed from the card's rectangle, not a widget of its own,
        // so the click is aimed at its centre.
        QTest::mouseClick(s.content->cards()->viewport(),
                          Qt::LeftButton,
                          {},
                          MeetingCardDelegate::copyRect(s.cardRect(0)).center());
        // The link carries the digits without the spaces shown on the card.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 global::ApiConfig::webAppUrl() + QStringLiteral("/join/123456789012"));
        QCOMPARE(s.tab.frame.currentMessage(), QStringLiteral("Invite link copied"));
    }

    void editFormClosingReloadsTheRoom()
    {
        Schedule s(Reply::json(200, list({{"a", now.addDays(1)}})));
        QTRY_COMPARE(s.content->cards()->model()->rowCount(), 1);
        QTRY_VERIFY(s.cardRect(0).isValid());
        QTest::mouseClick(s.content->cards()->viewport(),
                          Qt::LeftButton,
                          {},
                          MeetingCardDelegate::editRect(s.cardRect(0)).center());
        ScheduleMeetingForm *form = nullptr;
        // The lookup is repeated until the form exists; the inner parentheses make the assignment
        // one expression for the macro.
        QTRY_VERIFY((form = s.tab.frame.findChild<ScheduleMeetingForm *>()));
        // Cancelling is enough: the reload follows the form closing, whether or not something was
        // saved.
        QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
        QTRY_COMPARE(s.fetches(), 2);
        QVERIFY(s.dialog);
    }

    void joinClosesTheDialogOnceTheSheetHas()
    {
        Schedule s(Reply::json(200, list({{"a", now.addDays(1)}})));
        QTRY_COMPARE(s.content->cards()->model()->rowCount(), 1);
        QTRY_VERIFY(s.cardRect(0).isValid());
        QTest::mouseClick(s.content->cards()->viewport(),
                          Qt::LeftButton,
                          {},
                          MeetingCardDelegate::joinRect(s.cardRect(0)).center());
        JoinScheduledSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = s.tab.frame.findChild<JoinScheduledSheet *>()));
        // The dialog must still be there under the open sheet and go only after the sheet is
        // cancelled.
        QVERIFY(s.dialog);
        QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!s.dialog);
    }

    void reopeningShowsTheHeldList()
    {
        Schedule s(Reply::json(200, list({{"a", now.addDays(1)}})));
        QTRY_COMPARE(s.content->cards()->model()->rowCount(), 1);
        s.dialog->dismiss();
        // Waits until the first dialog is really deleted, so the second open can't find it still
        // there.
        QTRY_VERIFY(!s.dialog);
        MeetingDialog *again = RoomScheduleDialog::open(
            s.page, *s.tab.env.container, MeetingRoom::fromJson(testing::roomJson("r1", "Atlas")));
        auto *content = qobject_cast<RoomScheduleDialog *>(again->content());
        // Checked without waiting: the row must be there as soon as the dialog opens, with the
        // request count still at 1.
        QCOMPARE(content->cards()->model()->rowCount(), 1);
        QCOMPARE(s.fetches(), 1);
    }
};

QTEST_MAIN(RoomScheduleDialogTest)
#include "room_schedule_dialog_test.moc"
