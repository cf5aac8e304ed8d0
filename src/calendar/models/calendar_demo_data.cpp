/*
 * Builds a fixed set of calendars and events placed relative to the given date. Events refer to
 * their calendar only by calendarId, so each of those has to match an id in the calendar list.
 */
#include "calendar_demo_data.h"

namespace pelorin::calendar {

namespace {

// The indigo and teal of the standard material palette.
constexpr QRgb indigo = 0xFF3F51B5;
// The leading FF is the alpha byte, fully opaque; fromRgba keeps it.
constexpr QRgb teal = 0xFF009688;

QDateTime at(QDate date, int hour, int minute = 0)
{
    // The result is in local time. An hour outside 0 to 23 gives an invalid QTime, which QDateTime
    // replaces with midnight.
    return QDateTime(date, QTime(hour, minute));
}

} // namespace

CalendarDemoData CalendarDemoData::create(QDate today)
{
    CalendarDemoData data;
    data.calendars = {
        {QStringLiteral("1"), QStringLiteral("Work"), QColor::fromRgba(indigo)},
        {QStringLiteral("2"), QStringLiteral("Personal"), QColor::fromRgba(teal)},
    };

    // addDays carries over month ends: from 31 January these are 1 and 2 February.
    const QDate tomorrow = today.addDays(1);
    const QDate dayAfter = today.addDays(2);

    CalendarEvent launch;
    launch.id = QStringLiteral("1");
    launch.title = QStringLiteral("Product Launch");
    launch.start = at(today, 14);
    launch.end = at(today, 16);
    // Refers to the "Work" calendar; the equal value of launch.id is the event's own id and
    // unrelated.
    launch.calendarId = QStringLiteral("1");
    launch.location = QStringLiteral("Virtual Meeting Room");
    launch.description = QStringLiteral("Launch our new collaboration features.");
    launch.guests = {{QStringLiteral("Ada Lindqvist"), QStringLiteral("ada@example.com")},
                     {QStringLiteral("Tomas Reyes"), QStringLiteral("tomas@example.com")}};
    launch.meetingType = MeetingType::Pelorin;

    CalendarEvent retro;
    retro.id = QStringLiteral("2");
    retro.title = QStringLiteral("Team Retrospective");
    retro.start = at(tomorrow, 10);
    retro.end = at(tomorrow, 11, 30);
    retro.calendarId = QStringLiteral("1");
    retro.location = QStringLiteral("Office 5A");
    retro.description = QStringLiteral("Review of last sprint.");
    retro.guests = {{QStringLiteral("Mira Okafor"), QStringLiteral("mira@example.com")}};
    retro.meetingType = MeetingType::Pelorin;

    CalendarEvent dentist;
    dentist.id = QStringLiteral("3");
    dentist.title = QStringLiteral("Dentist Appointment");
    dentist.start = at(dayAfter, 9);
    dentist.end = at(dayAfter, 10);
    // The only event of "Personal", so filtering by calendar "2" leaves just this one.
    dentist.calendarId = QStringLiteral("2");
    dentist.location = QStringLiteral("Downtown Clinic");
    dentist.description = QStringLiteral("Routine dental check-up.");
    dentist.meetingType = MeetingType::External;
    // The other two events leave this optional empty.
    dentist.externalLink = QStringLiteral("https://meet.example.com/dental-checkup");

    data.events = {launch, retro, dentist};
    return data;
}

} // namespace pelorin::calendar
