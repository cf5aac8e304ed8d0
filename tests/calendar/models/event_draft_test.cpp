/*
 * Checks the rules an EventDraft applies between opening the editor and saving: default times,
 * date picks, guest parsing, id choice and the event it finally builds. A draft comes from forNew
 * or forEvent, is changed by its setters and pickers, and toEvent turns it into a CalendarEvent.
 * Most tests are table driven, with a _data function supplying rows to the test of the same name.
 * The last test covers moving a CalendarEvent to another slot, which needs no draft.
 */
#include "calendar/models/event_draft.h"

#include "calendar/models/calendar_demo_data.h"

#include <QTest>

using namespace pelorin::calendar;

namespace {
// Leaving out the time gives midnight, so at(2027, 1, 1) is the first moment of that day.
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

const QDateTime now = at(2026, 3, 18, 10, 30);

// The fixed id 7 matters to the callers: the save and drop tests check that it survives an edit or
// a move.
CalendarEvent eventAt(const QDateTime &start, const QDateTime &end)
{
    CalendarEvent event;
    event.id = QStringLiteral("7");
    event.start = start;
    event.end = end;
    event.calendarId = QStringLiteral("1");
    return event;
}
} // namespace

class EventDraftTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The name is the text before the first at sign, and the address is the whole text unchanged.
    // So a@b@c gives the name a and keeps a@b@c as the address, while text without an at sign
    // serves as both.
    void guestParsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::newRow("addressNamedByLocalPart")
            << QStringLiteral("ada@example.com") << QStringLiteral("ada")
            << QStringLiteral("ada@example.com");
        QTest::newRow("noAtSignNamesWholeText")
            << QStringLiteral("Tomas") << QStringLiteral("Tomas") << QStringLiteral("Tomas");
        QTest::newRow("secondAtSignStaysInAddress")
            << QStringLiteral("a@b@c") << QStringLiteral("a") << QStringLiteral("a@b@c");
        QTest::newRow("leadingAtSignGivesEmptyName")
            << QStringLiteral("@host") << QString() << QStringLiteral("@host");
        QTest::newRow("emptyTextGivesEmptyGuest") << QString() << QString() << QString();
    }

    void guestParsing()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, email);
        // Parsing needs neither a prefilled time nor a calendar, so the draft is made without
        // them.
        EventDraft draft = EventDraft::forNew(std::nullopt, now, {});
        draft.addGuest(text);
        QCOMPARE(draft.guests().size(), 1);
        QCOMPARE(draft.guests().first().name, name);
        QCOMPARE(draft.guests().first().email, email);
    }

    // Guests are not made unique: the second entry is appended even though it compares equal to
    // the first.
    void sameGuestCanBeAddedTwice()
    {
        EventDraft draft = EventDraft::forNew(std::nullopt, now, {});
        draft.addGuest(QStringLiteral("ada@example.com"));
        draft.addGuest(QStringLiteral("ada@example.com"));
        QCOMPARE(draft.guests().size(), 2);
        QCOMPARE(draft.guests().at(0), draft.guests().at(1));
        QCOMPARE(draft.guests().at(0).toString(), QStringLiteral("ada <ada@example.com>"));
    }

    void newDraftStartsAtPrefillForOneHour_data()
    {
        QTest::addColumn<std::optional<QDateTime>>("prefill");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        // The cell is wrapped in std::optional because Qt Test requires a row's value to have
        // exactly the column's declared type, and QFETCH must name that same type.
        QTest::newRow("hourSlot") << std::optional<QDateTime>(at(2026, 3, 18, 9))
                                  << at(2026, 3, 18, 9) << at(2026, 3, 18, 10);
        QTest::newRow("monthDayAtMidnight")
            << std::optional<QDateTime>(at(2026, 3, 5)) << at(2026, 3, 5) << at(2026, 3, 5, 1);
        // One hour after 23:00 on December 31 is midnight on January 1, so day, month and year all
        // roll over.
        QTest::newRow("lateSlotEndsNextDay") << std::optional<QDateTime>(at(2026, 12, 31, 23))
                                             << at(2026, 12, 31, 23) << at(2027, 1, 1);
        // Without a prefill the current time is used as it stands, not rounded to the hour: 10:30
        // to 11:30.
        QTest::newRow("noPrefillTakesNow")
            << std::optional<QDateTime>() << now << now.addSecs(3600);
    }

    void newDraftStartsAtPrefillForOneHour()
    {
        QFETCH(std::optional<QDateTime>, prefill);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        // The demo calendars give the draft a list to choose from, and a new draft is expected to
        // settle on the one with id 1.
        const auto demo = CalendarDemoData::create(now.date());
        const EventDraft draft = EventDraft::forNew(prefill, now, demo.calendars);
        QVERIFY(!draft.isEditing());
        QCOMPARE(draft.startTime(), start);
        QCOMPARE(draft.endTime(), end);
        QCOMPARE(draft.calendarId(), QStringLiteral("1"));
        QCOMPARE(draft.meetingType(), MeetingType::Pelorin);
    }

    // A pick changes the day and keeps the hour and minute of the side picked. If that leaves the
    // end before the start, the end becomes the start plus one hour and the start stays put. The
    // previous length is not preserved.
    void datePick_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("pickStart");
        QTest::addColumn<QDate>("picked");
        QTest::addColumn<QDateTime>("expectedStart");
        QTest::addColumn<QDateTime>("expectedEnd");
        // The start becomes March 20 at 9:00, past the end on March 18 at 10:00, so the end is
        // reset to March 20 at 10:00.
        QTest::newRow("startLaterThanEndPushesEnd")
            << at(2026, 3, 18, 9) << at(2026, 3, 18, 10) << true << QDate(2026, 3, 20)
            << at(2026, 3, 20, 9) << at(2026, 3, 20, 10);
        // The end is still later than the new start, so it stays and the event now spans 17 days
        // and an hour.
        QTest::newRow("startEarlierKeepsEnd")
            << at(2026, 3, 18, 9) << at(2026, 3, 18, 10) << true << QDate(2026, 3, 1)
            << at(2026, 3, 1, 9) << at(2026, 3, 18, 10);
        // March 17 at 16:00 would precede the start on March 18 at 14:00. The end therefore
        // becomes 15:00 on the 18th, losing both the picked day and its old 16:00.
        QTest::newRow("endBeforeStartMovesToAnHourAfterStart")
            << at(2026, 3, 18, 14) << at(2026, 3, 18, 16) << false << QDate(2026, 3, 17)
            << at(2026, 3, 18, 14) << at(2026, 3, 18, 15);
        QTest::newRow("endLaterKeepsItsTime")
            << at(2026, 3, 18, 14) << at(2026, 3, 18, 16, 30) << false << QDate(2026, 3, 19)
            << at(2026, 3, 18, 14) << at(2026, 3, 19, 16, 30);
        // Picking the same day again still changes the value: 9:30:45 becomes 9:30:00.
        QTest::newRow("secondsAreDropped")
            << at(2026, 3, 18, 9, 30, 45) << at(2026, 3, 18, 11) << true << QDate(2026, 3, 18)
            << at(2026, 3, 18, 9, 30) << at(2026, 3, 18, 11);
        // The new start, January 1 at 23:00, is past the old end at midnight that day, so the end
        // moves to an hour later, which is midnight on January 2.
        QTest::newRow("startPickedIntoNextYear")
            << at(2026, 12, 31, 23) << at(2027, 1, 1) << true << QDate(2027, 1, 1)
            << at(2027, 1, 1, 23) << at(2027, 1, 2);
    }

    void datePick()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(bool, pickStart);
        QFETCH(QDate, picked);
        QFETCH(QDateTime, expectedStart);
        QFETCH(QDateTime, expectedEnd);
        EventDraft draft = EventDraft::forEvent(eventAt(start, end));
        if (pickStart)
            draft.pickStartDate(picked);
        else
            draft.pickEndDate(picked);
        // Both sides are compared whichever was picked, since a pick on one may have to correct
        // the other.
        QCOMPARE(draft.startTime(), expectedStart);
        QCOMPARE(draft.endTime(), expectedEnd);
    }

    // The id is the clock value as decimal text, raised by one until it is not among the taken
    // ids. With the values ending in 000 and 001 both taken, the result ends in 002.
    void newEventId_data()
    {
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("expected");
        QTest::newRow("freeClockValue")
            << QStringList{QStringLiteral("1")} << QStringLiteral("1773829800000");
        QTest::newRow("takenValueBumpedByOne")
            << QStringList{QStringLiteral("1773829800000")} << QStringLiteral("1773829800001");
        QTest::newRow("bumpedPastARun")
            << QStringList{QStringLiteral("1773829800000"), QStringLiteral("1773829800001")}
            << QStringLiteral("1773829800002");
    }

    void newEventId()
    {
        QFETCH(QStringList, taken);
        QFETCH(QString, expected);
        const QSet<QString> takenIds(taken.begin(), taken.end());
        QCOMPARE(EventDraft::newEventId(1773829800000, takenIds), expected);
    }

    void saveBuildsTheEvent_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<MeetingType>("type");
        QTest::addColumn<QString>("expectedId");
        QTest::addColumn<std::optional<QString>>("expectedLink");
        QTest::newRow("newPelorinMeetingTakesClockIdAndNoLink")
            << false << MeetingType::Pelorin << QStringLiteral("5000") << std::optional<QString>();
        QTest::newRow("newExternalMeetingKeepsLink")
            << false << MeetingType::External << QStringLiteral("5000")
            << std::optional<QString>(QStringLiteral("https://meet.example.com/x"));
        // Id 7 is in the taken set passed to toEvent, yet an edited event keeps it. The search for
        // a free id is for new events only.
        QTest::newRow("editKeepsIdAndDropsLinkWhenPelorin")
            << true << MeetingType::Pelorin << QStringLiteral("7") << std::optional<QString>();
    }

    void saveBuildsTheEvent()
    {
        QFETCH(bool, editing);
        QFETCH(MeetingType, type);
        QFETCH(QString, expectedId);
        QFETCH(std::optional<QString>, expectedLink);
        // The stored event starts out external with a link, so the editing row proves that
        // switching the type removes a link that was there before.
        CalendarEvent stored = eventAt(at(2026, 3, 20, 9), at(2026, 3, 20, 10));
        stored.meetingType = MeetingType::External;
        stored.externalLink = QStringLiteral("https://meet.example.com/x");
        // Both branches begin at 9:00 and end at 10:00, which lets the time checks at the end
        // serve new and edited events alike.
        EventDraft draft = editing ? EventDraft::forEvent(stored)
                                   : EventDraft::forNew(at(2026, 3, 20, 9), now, {});
        draft.setMeetingType(type);
        // The same link text is passed in for each row, so the meeting type alone decides whether
        // the event carries it. The empty title is accepted and saved as it is.
        const CalendarEvent event = draft.toEvent(QString(),
                                                  QStringLiteral("d"),
                                                  QStringLiteral("l"),
                                                  QStringLiteral("https://meet.example.com/x"),
                                                  5000,
                                                  {QStringLiteral("7")});
        QCOMPARE(event.id, expectedId);
        QCOMPARE(event.externalLink, expectedLink);
        QCOMPARE(event.title, QString());
        QCOMPARE(event.start, at(2026, 3, 20, 9));
        QCOMPARE(event.end, at(2026, 3, 20, 10));
    }

    void removingAGuestLeavesTheStoredEventAlone()
    {
        const auto demo = CalendarDemoData::create(now.date());
        const CalendarEvent stored = demo.events.first();
        EventDraft draft = EventDraft::forEvent(stored);
        draft.removeGuest(0);
        // Index 5 is out of range and must be ignored, leaving the one guest that remains after
        // the first removal.
        draft.removeGuest(5);
        QCOMPARE(draft.guests().size(), 1);
        QCOMPARE(stored.guests.size(), 2);
    }

    // The end is the slot plus the old length. An event from 14:30 to 15:30 dropped on 14:00 takes
    // the slot's exact time and ends at 15:00, so its half-hour offset is not kept.
    void dropKeepsTheLength_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QDateTime>("slot");
        QTest::addColumn<QDateTime>("expectedEnd");
        QTest::newRow("halfPastOntoItsOwnHour")
            << at(2026, 3, 18, 14, 30) << at(2026, 3, 18, 15, 30) << at(2026, 3, 18, 14)
            << at(2026, 3, 18, 15);
        QTest::newRow("twoHoursOntoTomorrowMorning") << at(2026, 3, 18, 14) << at(2026, 3, 18, 16)
                                                     << at(2026, 3, 19, 9) << at(2026, 3, 19, 11);
        // The length is measured across midnight as two hours, so a start at 23:00 on March 31
        // ends at 1:00 on April 1.
        QTest::newRow("overMidnightOntoLateHour") << at(2026, 3, 18, 23) << at(2026, 3, 19, 1)
                                                  << at(2026, 3, 31, 23) << at(2026, 4, 1, 1);
    }

    void dropKeepsTheLength()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QDateTime, slot);
        QFETCH(QDateTime, expectedEnd);
        // movedTo returns the moved event, so the result is what must be stored; the id has to
        // stay the same for it to replace the original.
        const CalendarEvent moved = eventAt(start, end).movedTo(slot);
        QCOMPARE(moved.start, slot);
        QCOMPARE(moved.end, expectedEnd);
        QCOMPARE(moved.id, QStringLiteral("7"));
    }
};

// The guiless main creates no QApplication, so the code tested here has to work without widgets.
QTEST_GUILESS_MAIN(EventDraftTest)
#include "event_draft_test.moc"
