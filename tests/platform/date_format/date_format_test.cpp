/*
 * Checks the text that DateFormat gives for date-times and plain dates, both from explicit
 * patterns and from skeletons, which name the wanted fields and leave order and punctuation to the
 * formatter. Each _data method fills a table, and the method of the same name then runs once per
 * row. The local zone is set for the whole process before the first case, because some rows
 * convert to local time. The expected texts are in American English style.
 */
#include "platform/date_format/date_format.h"

#include <QTest>
#include <QTimeZone>

#include <ctime>

using pelorin::platform::DateFormat;

class DateFormatTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void formatsPattern_data();
    void formatsPattern();
    void formatsSkeleton_data();
    void formatsSkeleton();
    void writesValueInItsOwnZone_data();
    void writesValueInItsOwnZone();
    void formatsDate_data();
    void formatsDate();
    void resolvesSkeletonToPattern_data();
    void resolvesSkeletonToPattern();
    void invalidValueGivesEmptyText();
    void repeatedCallsGiveSameText();
};

namespace {

// The afternoon hour tells 12-hour output (3) from 24-hour output (15), and the single-digit
// minute shows whether it is padded to 05.
QDateTime afternoonUtc()
{
    return QDateTime(QDate(2024, 1, 15), QTime(15, 5, 9), Qt::UTC);
}

} // namespace

void DateFormatTest::initTestCase()
{
    // A fixed local zone half an hour off the hour, so conversions differ from UTC anywhere.
    qputenv("TZ", "IST-5:30");
    // Setting the variable alone does not reach the C library's zone data; tzset rereads it. POSIX
    // counts offsets west of Greenwich as positive, so the minus sign puts local time ahead of
    // UTC.
    tzset();
    // Stops the run early if the zone did not take hold: when initTestCase fails, Qt Test runs
    // none of the cases. The expected offset is 19800 seconds.
    QCOMPARE(QDateTime(QDate(2024, 1, 15), QTime(0, 0)).offsetFromUtc(), 5 * 3600 + 1800);
}

void DateFormatTest::formatsPattern_data()
{
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    const QDateTime value = afternoonUtc();
    // Seven minutes past midnight on a single-digit day covers what the afternoon value cannot:
    // hour zero, and padding of the day.
    const QDateTime morning(QDate(2024, 3, 5), QTime(0, 7), Qt::UTC);
    // The bullet is no pattern letter and passes through as it is. A single d or h writes no
    // leading zero.
    QTest::newRow("requestTime") << value << "MMM d, y • h:mm a"
                                 << "Jan 15, 2024 • 3:05 PM";
    QTest::newRow("twoDigitDay") << value << "MMM dd, yyyy"
                                 << "Jan 15, 2024";
    QTest::newRow("twoDigitDayPadded") << morning << "MMM dd, yyyy"
                                       << "Mar 05, 2024";
    QTest::newRow("weekdayMonthDay") << value << "EEEE, MMMM d"
                                     << "Monday, January 15";
    QTest::newRow("twelveHour") << value << "h:mm a"
                                << "3:05 PM";
    // The h field runs from 1 to 12, so hour 0 is written as 12, while HH writes the same hour as
    // 00.
    QTest::newRow("twelveHourAfterMidnight") << morning << "h:mm a"
                                             << "12:07 AM";
    QTest::newRow("twentyFourHour") << value << "HH:mm"
                                    << "15:05";
    QTest::newRow("twentyFourHourMorning") << morning << "HH:mm"
                                           << "00:07";
    QTest::newRow("shortWeekday") << value << "E"
                                  << "Mon";
    QTest::newRow("dayOnly") << morning << "d"
                             << "5";
    QTest::newRow("monthYear") << value << "MMMM yyyy"
                               << "January 2024";
    QTest::newRow("shortMonthYear") << morning << "MMM yyyy"
                                    << "Mar 2024";
    QTest::newRow("shortMonthDay") << morning << "MMM d"
                                   << "Mar 5";
    QTest::newRow("commentTime") << value << "MMM d, h:mm a"
                                 << "Jan 15, 3:05 PM";
    QTest::newRow("searchableStart") << value << "yyyy-MM-dd HH:mm"
                                     << "2024-01-15 15:05";
    // The minutes are left out, not rounded, and no blank appears between hour and PM because the
    // pattern has none.
    QTest::newRow("hourSlot") << value << "ha"
                              << "3PM";
    QTest::newRow("hourSlotMidnight") << morning << "ha"
                                      << "12AM";
    // Noon must read 12PM where midnight reads 12AM; both come out as 12 on a 12-hour clock.
    QTest::newRow("hourSlotNoon") << QDateTime(QDate(2024, 1, 15), QTime(12, 0), Qt::UTC) << "ha"
                                  << "12PM";
    // A line break in the pattern is kept as text, which puts the padded day under the weekday.
    QTest::newRow("weekdayOverDay") << morning << "EEE\ndd"
                                    << "Tue\n05";
    QTest::newRow("eventBound") << value << "MMM dd, ha"
                                << "Jan 15, 3PM";
    QTest::newRow("wireDate") << morning << "yyyy-MM-dd"
                              << "2024-03-05";
    // The quotes make the word plain text. Without them its first letter would be taken as the
    // AM/PM field.
    QTest::newRow("quotedLiteral") << value << "'at' HH:mm"
                                   << "at 15:05";
}

void DateFormatTest::formatsPattern()
{
    QFETCH(QDateTime, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);

    QCOMPARE(DateFormat::format(value, pattern), expected);
}

void DateFormatTest::formatsSkeleton_data()
{
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("skeleton");
    QTest::addColumn<QString>("expected");

    const QDateTime value = afternoonUtc();
    const QDateTime sunday(QDate(2026, 12, 13), QTime(20, 5), Qt::UTC);
    QTest::newRow("mediumDate") << value << "yMMMd"
                                << "Jan 15, 2024";
    QTest::newRow("longDate") << value << "yMMMMd"
                              << "January 15, 2024";
    // In a skeleton, j asks for the hour in the form the locale prefers, here 12-hour with AM or
    // PM. H, as in the twentyFourHour row, insists on 24 hours.
    QTest::newRow("hourMinute") << value << "jm"
                                << "3:05 PM";
    QTest::newRow("hourMinuteEvening") << sunday << "jm"
                                       << "8:05 PM";
    QTest::newRow("monthDay") << sunday << "MMMd"
                              << "Dec 13";
    QTest::newRow("fullDate") << sunday << "yMMMMEEEEd"
                              << "Sunday, December 13, 2026";
    QTest::newRow("twentyFourHour") << value << "Hm"
                                    << "15:05";
    // The order of letters in a skeleton does not matter: the month stands first in it, yet the
    // weekday leads the text. A single M gives the month as a number.
    QTest::newRow("weekdayMonthDay") << sunday << "MEd"
                                     << "Sun, 12/13";
    QTest::newRow("numericDate") << QDateTime(QDate(2024, 7, 10), QTime(9, 0), Qt::UTC) << "yMd"
                                 << "7/10/2024";
    QTest::newRow("shortMonthYear") << sunday << "yMMM"
                                    << "Dec 2026";
    QTest::newRow("monthYear") << sunday << "yMMMM"
                               << "December 2026";
    QTest::newRow("weekday") << value << "E"
                             << "Mon";
    QTest::newRow("day") << value << "d"
                         << "15";
}

void DateFormatTest::formatsSkeleton()
{
    QFETCH(QDateTime, value);
    QFETCH(QString, skeleton);
    QFETCH(QString, expected);

    const QString text = DateFormat::formatSkeleton(value, skeleton);
    QCOMPARE(text, expected);
    // English locale data can put a narrow no-break space (U+202F) before AM or PM. It looks like
    // a blank but is a different character, so the text must not hold it.
    QVERIFY(!text.contains(QChar(0x202F)));
}

void DateFormatTest::writesValueInItsOwnZone_data()
{
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("expected");

    // Half an hour before midnight in UTC, so that zones ahead of it already show the next day.
    const QDateTime utc(QDate(2024, 1, 15), QTime(23, 30), Qt::UTC);
    QTest::newRow("utc") << utc << "Jan 15, 2024 • 11:30 PM";
    // 23:30 plus 5:30 is 05:00 on the 16th.
    QTest::newRow("sameInstantLocal") << utc.toLocalTime() << "Jan 16, 2024 • 5:00 AM";
    // Five hours back from 23:30 is 18:30, still on the 15th.
    QTest::newRow("sameInstantAtOffset")
        << utc.toOffsetFromUtc(-5 * 3600) << "Jan 15, 2024 • 6:30 PM";
    QTest::newRow("sameInstantInNamedZone")
        << utc.toTimeZone(QTimeZone(3600)) << "Jan 16, 2024 • 12:30 AM";
    // A value already in local time is written with its own clock reading; no conversion moves
    // 15:05.
    QTest::newRow("localWallClock")
        << QDateTime(QDate(2024, 1, 15), QTime(15, 5), Qt::LocalTime) << "Jan 15, 2024 • 3:05 PM";
}

void DateFormatTest::writesValueInItsOwnZone()
{
    QFETCH(QDateTime, value);
    QFETCH(QString, expected);

    QCOMPARE(DateFormat::format(value, QStringLiteral("MMM d, y • h:mm a")), expected);
}

void DateFormatTest::formatsDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("pattern");
    // Tells formatsDate() whether the pattern column goes to formatSkeleton() or to format().
    QTest::addColumn<bool>("isSkeleton");
    QTest::addColumn<QString>("expected");

    const QDate sunday(2026, 12, 13);
    QTest::newRow("pattern") << sunday << "MMM dd, yyyy" << false << "Dec 13, 2026";
    // A plain date has no time of day, so hour fields show the start of the day.
    QTest::newRow("midnight") << sunday << "h:mm a" << false << "12:00 AM";
    QTest::newRow("skeleton") << sunday << "yMMMMEEEEd" << true << "Sunday, December 13, 2026";
    QTest::newRow("weekdayOfFirstWeekRow") << QDate(2020, 1, 5) << "E" << true << "Sun";
    QTest::newRow("leapDay") << QDate(2024, 2, 29) << "yMMMd" << true << "Feb 29, 2024";
}

void DateFormatTest::formatsDate()
{
    QFETCH(QDate, date);
    QFETCH(QString, pattern);
    QFETCH(bool, isSkeleton);
    QFETCH(QString, expected);

    const QString text =
        isSkeleton ? DateFormat::formatSkeleton(date, pattern) : DateFormat::format(date, pattern);
    QCOMPARE(text, expected);
}

void DateFormatTest::resolvesSkeletonToPattern_data()
{
    QTest::addColumn<QString>("skeleton");
    QTest::addColumn<QString>("expected");

    // j is valid only in skeletons, so it must be replaced by a real hour field and the AM/PM
    // field. The single m also widens to mm.
    QTest::newRow("hourMinute") << "jm"
                                << "h:mm a";
    QTest::newRow("mediumDate") << "yMMMd"
                                << "MMM d, y";
    QTest::newRow("fullDate") << "yMMMMEEEEd"
                              << "EEEE, MMMM d, y";
}

void DateFormatTest::resolvesSkeletonToPattern()
{
    QFETCH(QString, skeleton);
    QFETCH(QString, expected);

    QCOMPARE(DateFormat::patternForSkeleton(skeleton), expected);
}

// Covers an invalid date-time, an invalid date, and a valid value with an empty pattern. QString
// compares null and empty text as equal, so either would pass.
void DateFormatTest::invalidValueGivesEmptyText()
{
    QCOMPARE(DateFormat::format(QDateTime(), QStringLiteral("HH:mm")), QString());
    QCOMPARE(DateFormat::formatSkeleton(QDate(), QStringLiteral("yMMMd")), QString());
    QCOMPARE(DateFormat::format(afternoonUtc(), QString()), QString());
}

void DateFormatTest::repeatedCallsGiveSameText()
{
    // The second call is served by the kept formatter; it must not carry state over.
    const QDateTime first = afternoonUtc();
    // Sixteen days reach the end of January and the other 24 lead to 24 February. The added hour
    // gives 16:05 and leaves the date alone.
    const QDateTime second = first.addDays(40).addSecs(3600);
    QCOMPARE(DateFormat::formatSkeleton(first, QStringLiteral("yMMMd")),
             QStringLiteral("Jan 15, 2024"));
    QCOMPARE(DateFormat::formatSkeleton(second, QStringLiteral("yMMMd")),
             QStringLiteral("Feb 24, 2024"));
    // Going back to the first value shows that the second one left nothing behind in the
    // formatter.
    QCOMPARE(DateFormat::formatSkeleton(first, QStringLiteral("yMMMd")),
             QStringLiteral("Jan 15, 2024"));
}

QTEST_GUILESS_MAIN(DateFormatTest)
#include "date_format_test.moc"
