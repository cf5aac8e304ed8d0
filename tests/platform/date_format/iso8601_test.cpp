/*
 * Checks the reading of ISO 8601 text into date-times and dates, and the writing of such values as
 * text. Most cases are tables in which a _data method supplies the rows for the method of the same
 * name; the last three send values through both directions or try unusual local times. Many
 * expected values are local, so the process's time zone is fixed before the first case. That zone
 * is shared by all cases, and one that changes it has to put it back before it ends.
 */
#include "platform/date_format/iso8601.h"

#include <QScopeGuard>
#include <QTest>

#include <ctime>

using pelorin::platform::Iso8601;

// Lets these types be columns of the test tables. The declarations have to stand at global scope
// and ahead of the first use.
Q_DECLARE_METATYPE(Iso8601::Zone)
Q_DECLARE_METATYPE(Iso8601::WriteOptions)

class Iso8601Test : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void parsesText_data();
    void parsesText();
    void rejectsText_data();
    void rejectsText();
    void parsesDate_data();
    void parsesDate();
    void writesValue_data();
    void writesValue();
    void writesDate_data();
    void writesDate();
    void writtenTextReadsBack();
    void skippedLocalTimeMovesPastTheJump();
    void offsetWithSecondsReadsBack();
};

namespace {

constexpr int localOffset = 5 * 3600 + 1800;

// All times made here fall on 15 January 2024, so a row only has to name the time of day.
QDateTime utc(int hour, int minute, int second = 0, int msec = 0)
{
    return QDateTime(QDate(2024, 1, 15), QTime(hour, minute, second, msec), Qt::UTC);
}

// Reads the clock time in the zone that is set when the call is made. Under the zone from
// initTestCase(), local(10, 30) is the same instant as utc(5, 0).
QDateTime local(int hour, int minute, int second = 0, int msec = 0)
{
    return QDateTime(QDate(2024, 1, 15), QTime(hour, minute, second, msec), Qt::LocalTime);
}

} // namespace

void Iso8601Test::initTestCase()
{
    // A fixed local zone half an hour off the hour, so conversions differ from UTC anywhere.
    qputenv("TZ", "IST-5:30");
    // The C library takes up the new variable only here. In POSIX notation the minus sign means
    // east of Greenwich.
    tzset();
    QCOMPARE(local(0, 0).offsetFromUtc(), localOffset);
}

void Iso8601Test::parsesText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Iso8601::Zone>("zone");
    QTest::addColumn<QDateTime>("expected");
    // Zone kind and offset have columns of their own because QDateTime equality looks only at the
    // instant: 10:30 at +02:00 equals 08:30 UTC.
    QTest::addColumn<int>("expectedSpec");
    QTest::addColumn<int>("expectedOffset");

    // Held as int because the type of each value put into a row must match its column's type.
    const int l = Qt::LocalTime;
    const int u = Qt::UTC;
    const int o = Qt::OffsetFromUTC;
    // Without a zone the text means local time, so a bare date is midnight here and not midnight
    // in UTC.
    QTest::newRow("dateOnlyIsLocalMidnight")
        << "2024-01-15" << Iso8601::KeepZone << local(0, 0) << l << localOffset;
    QTest::newRow("noZoneIsLocal")
        << "2024-01-15T10:30:00" << Iso8601::KeepZone << local(10, 30) << l << localOffset;
    QTest::newRow("zulu") << "2024-01-15T10:30:00Z" << Iso8601::KeepZone << utc(10, 30) << u << 0;
    QTest::newRow("lowerCaseZulu")
        << "2024-01-15t10:30:00z" << Iso8601::KeepZone << utc(10, 30) << u << 0;
    // KeepZone tells only local from UTC: a numeric offset is worked in, 10:30 less two hours, and
    // then dropped. KeepOffset, further down, holds on to it.
    QTest::newRow("offsetBecomesUtc")
        << "2024-01-15T10:30:00+02:00" << Iso8601::KeepZone << utc(8, 30) << u << 0;
    QTest::newRow("offsetWithoutColon")
        << "2024-01-15T10:30:00+0200" << Iso8601::KeepZone << utc(8, 30) << u << 0;
    QTest::newRow("offsetHoursOnly")
        << "2024-01-15T10:30:00+02" << Iso8601::KeepZone << utc(8, 30) << u << 0;
    QTest::newRow("negativeOffset")
        << "2024-01-15T10:30:00-05:00" << Iso8601::KeepZone << utc(15, 30) << u << 0;
    // The offset is 53 * 60 + 28 = 3208 seconds, and 10:30:00 less that is 09:36:32 UTC.
    QTest::newRow("offsetWithSeconds")
        << "2024-01-15T10:30:00+00:53:28" << Iso8601::KeepOffset << utc(9, 36, 32) << o << 3208;
    QTest::newRow("offsetKept") << "2024-01-15T10:30:00+02:00" << Iso8601::KeepOffset << utc(8, 30)
                                << o << 7200;
    QTest::newRow("zuluKeptAsUtc")
        << "2024-01-15T10:30:00Z" << Iso8601::KeepOffset << utc(10, 30) << u << 0;
    QTest::newRow("noZoneKeptAsLocal")
        << "2024-01-15T10:30:00" << Iso8601::KeepOffset << local(10, 30) << l << localOffset;
    // 10:30 UTC plus 5:30 is 16:00 local time.
    QTest::newRow("zuluToLocal") << "2024-01-15T10:30:00Z" << Iso8601::ToLocal << local(16, 0) << l
                                 << localOffset;
    // Both offsets count: 10:30 at +02:00 is 08:30 UTC, which is 14:00 local time.
    QTest::newRow("offsetToLocal")
        << "2024-01-15T10:30:00+02:00" << Iso8601::ToLocal << local(14, 0) << l << localOffset;
    QTest::newRow("localToUtc") << "2024-01-15T10:30:00" << Iso8601::ToUtc << utc(5, 0) << u << 0;
    QTest::newRow("milliseconds") << "2024-01-15T10:30:00.123Z" << Iso8601::KeepZone
                                  << utc(10, 30, 0, 123) << u << 0;
    // QDateTime holds nothing finer than milliseconds, so the last three digits are lost.
    QTest::newRow("microsecondsCutToMilliseconds")
        << "2024-01-15T10:30:00.123456Z" << Iso8601::KeepZone << utc(10, 30, 0, 123) << u << 0;
    // The digits are a decimal fraction: .5 is 500 milliseconds, not 5.
    QTest::newRow("oneFractionDigit")
        << "2024-01-15T10:30:00.5Z" << Iso8601::KeepZone << utc(10, 30, 0, 500) << u << 0;
    QTest::newRow("commaFraction") << "2024-01-15T10:30:00,25" << Iso8601::KeepZone
                                   << local(10, 30, 0, 250) << l << localOffset;
    QTest::newRow("fractionWithOffset")
        << "2024-01-15T10:30:00.654321+05:30" << Iso8601::KeepZone << utc(5, 0, 0, 654) << u << 0;
    QTest::newRow("blankSeparator")
        << "2024-01-15 10:30:00" << Iso8601::KeepZone << local(10, 30) << l << localOffset;
    QTest::newRow("withoutSeconds")
        << "2024-01-15T10:30Z" << Iso8601::KeepZone << utc(10, 30) << u << 0;
    QTest::newRow("hourOnly") << "2024-01-15T10" << Iso8601::KeepZone << local(10, 0) << l
                              << localOffset;
    QTest::newRow("basicFormat") << "20240115T103005Z" << Iso8601::KeepZone << utc(10, 30, 5) << u
                                 << 0;
    // Hour 24 is allowed as the end of a day and becomes 00:00 of the next one, here the 15th.
    QTest::newRow("endOfDay") << "2024-01-14T24:00:00Z" << Iso8601::KeepZone << utc(0, 0) << u << 0;
    // Working in the offset can change the date: 01:00 on the 16th less three hours is 22:00 on
    // the 15th.
    QTest::newRow("offsetCrossesDay")
        << "2024-01-16T01:00:00+03:00" << Iso8601::KeepZone
        << QDateTime(QDate(2024, 1, 15), QTime(22, 0), Qt::UTC) << u << 0;
}

void Iso8601Test::parsesText()
{
    QFETCH(QString, text);
    QFETCH(Iso8601::Zone, zone);
    QFETCH(QDateTime, expected);
    QFETCH(int, expectedSpec);
    QFETCH(int, expectedOffset);

    const std::optional<QDateTime> parsed = Iso8601::parse(text, zone);
    // A failed check returns from the case, so the empty optional is not dereferenced below.
    QVERIFY(parsed.has_value());
    QCOMPARE(*parsed, expected);
    QCOMPARE(int(parsed->timeSpec()), expectedSpec);
    QCOMPARE(parsed->offsetFromUtc(), expectedOffset);
}

void Iso8601Test::rejectsText_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("words") << "not a date";
    QTest::newRow("monthThirteen") << "2024-13-01";
    QTest::newRow("thirtiethOfFebruary") << "2024-02-30";
    QTest::newRow("singleDigitMonth") << "2024-1-05";
    // The separators in a date are all there or all absent; one of two is refused.
    QTest::newRow("mixedDateSeparators") << "2024-0115";
    QTest::newRow("separatorWithoutTime") << "2024-01-15T";
    QTest::newRow("hourTwentyFive") << "2024-01-15T25:00";
    QTest::newRow("minuteSixty") << "2024-01-15T10:60";
    // Hour 24 stands only for the exact end of the day, so even one second more is refused.
    QTest::newRow("pastEndOfDay") << "2024-01-15T24:00:01";
    QTest::newRow("emptyFraction") << "2024-01-15T10:30:00.Z";
    QTest::newRow("oneDigitOffset") << "2024-01-15T10:30:00+2";
    // Offset seconds need the colon when the minutes have one.
    QTest::newRow("offsetSecondsWithoutColon") << "2024-01-15T10:30:00+00:5328";
    QTest::newRow("offsetSecondSixty") << "2024-01-15T10:30:00+00:53:60";
    QTest::newRow("zoneWithoutTime") << "2024-01-15Z";
    // The whole text has to be used up; a valid beginning is not enough.
    QTest::newRow("trailingText") << "2024-01-15T10:30:00Zjunk";
    QTest::newRow("leadingBlank") << " 2024-01-15";
    QTest::newRow("slashes") << "2024/01/15";
    QTest::newRow("dayFirst") << "15-01-2024";
}

void Iso8601Test::rejectsText()
{
    QFETCH(QString, text);

    // Both readers must refuse each text, so parseDate() cannot be looser about a time it does not
    // return.
    QVERIFY(!Iso8601::parse(text).has_value());
    QVERIFY(!Iso8601::parseDate(text).has_value());
}

void Iso8601Test::parsesDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");

    QTest::newRow("wireDate") << "2024-05-01" << QDate(2024, 5, 1);
    // The date is the UTC one. In the local zone this instant is already 05:00 on 2 May.
    QTest::newRow("utcDateTime") << "2024-05-01T23:30:00Z" << QDate(2024, 5, 1);
    // 23:30 at -02:00 is 01:30 UTC on the next day, so the result is not simply the first ten
    // characters.
    QTest::newRow("offsetIntoNextUtcDay") << "2024-05-01T23:30:00-02:00" << QDate(2024, 5, 2);
}

void Iso8601Test::parsesDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);

    const std::optional<QDate> parsed = Iso8601::parseDate(text);
    QVERIFY(parsed.has_value());
    QCOMPARE(*parsed, expected);
}

void Iso8601Test::writesValue_data()
{
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<Iso8601::WriteOptions>("options");
    QTest::addColumn<QString>("expected");

    const Iso8601::WriteOptions plain = Iso8601::Plain;
    QTest::newRow("utc") << utc(10, 30) << plain << "2024-01-15T10:30:00.000Z";
    // A local value carries no zone mark unless asked for, and parse() takes such text as local
    // again.
    QTest::newRow("localWithoutZone") << local(10, 30) << plain << "2024-01-15T10:30:00.000";
    QTest::newRow("localWithOffset")
        << local(10, 30) << Iso8601::WriteOptions(Iso8601::WithLocalOffset)
        << "2024-01-15T10:30:00.000+05:30";
    // A value that holds an offset of its own is written with it even without options: 10:30 UTC
    // less three hours, then -03:00.
    QTest::newRow("negativeOffset")
        << utc(10, 30).toOffsetFromUtc(-3 * 3600) << plain << "2024-01-15T07:30:00.000-03:00";
    QTest::newRow("millisecondsPadded") << utc(9, 5, 7, 7) << plain << "2024-01-15T09:05:07.007Z";
    // Six digits are written, but the last three are zero because the value ends at milliseconds.
    QTest::newRow("microseconds") << utc(10, 30, 0, 123)
                                  << Iso8601::WriteOptions(Iso8601::Microseconds)
                                  << "2024-01-15T10:30:00.123000Z";
    QTest::newRow("utcOfLocal") << local(10, 30).toUTC() << plain << "2024-01-15T05:00:00.000Z";
    QTest::newRow("earlyYearPadded")
        << QDateTime(QDate(999, 2, 3), QTime(4, 5), Qt::UTC) << plain << "0999-02-03T04:05:00.000Z";
    // Seconds appear in the offset only when there are some. The sign covers the whole of it:
    // 10:30:00 less 0:53:28 is 09:36:32.
    QTest::newRow("offsetWithSeconds") << utc(10, 30).toOffsetFromUtc(-(53 * 60 + 28)) << plain
                                       << "2024-01-15T09:36:32.000-00:53:28";
    QTest::newRow("invalid") << QDateTime() << plain << "";
}

void Iso8601Test::writesValue()
{
    QFETCH(QDateTime, value);
    QFETCH(Iso8601::WriteOptions, options);
    QFETCH(QString, expected);

    QCOMPARE(Iso8601::write(value, options), expected);
}

void Iso8601Test::writesDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");

    QTest::newRow("padded") << QDate(2024, 1, 5) << "2024-01-05";
    QTest::newRow("endOfYear") << QDate(2026, 12, 31) << "2026-12-31";
    QTest::newRow("invalid") << QDate() << "";
}

void Iso8601Test::writesDate()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);

    QCOMPARE(Iso8601::writeDate(date), expected);
}

void Iso8601Test::writtenTextReadsBack()
{
    const std::optional<QDateTime> fromMicros = Iso8601::parse(u"2024-01-15T10:30:00.123456Z");
    QVERIFY(fromMicros.has_value());
    // The microseconds were lost in reading, so writing gives back .123 and not the text that came
    // in.
    QCOMPARE(Iso8601::write(*fromMicros), QStringLiteral("2024-01-15T10:30:00.123Z"));

    // Written without a zone mark, the value comes back right only because reading takes such text
    // as local.
    const QDateTime value = local(23, 59, 58, 999);
    const std::optional<QDateTime> back = Iso8601::parse(Iso8601::write(value));
    QVERIFY(back.has_value());
    QCOMPARE(*back, value);
    QCOMPARE(back->timeSpec(), Qt::LocalTime);
}

void Iso8601Test::skippedLocalTimeMovesPastTheJump()
{
    // Central European rules: clocks jump from 02:00 to 03:00 on 31 March 2024.
    qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    tzset();
    // Runs on each way out, also when a failed check returns early; otherwise the later cases
    // would work in the wrong zone.
    const auto restoreZone = qScopeGuard([] {
        qputenv("TZ", "IST-5:30");
        tzset();
    });

    const std::optional<QDateTime> parsed = Iso8601::parse(u"2024-03-31T02:30:00");
    QVERIFY(parsed.has_value());
    // 02:30 does not exist on that day. Taken with the offset from before the jump, one hour, it
    // is 01:30 UTC, which the clocks show as 03:30 under the new offset of two hours.
    QCOMPARE(parsed->time(), QTime(3, 30));
    QCOMPARE(parsed->toUTC(), QDateTime(QDate(2024, 3, 31), QTime(1, 30), Qt::UTC));
}

void Iso8601Test::offsetWithSecondsReadsBack()
{
    // Amsterdam kept local mean time, 19 minutes 32 seconds ahead of Greenwich, until 1916.
    qputenv("TZ", "Europe/Amsterdam");
    // Unlike the rule strings used elsewhere, this name is looked up in the system's time zone
    // database, which holds the historic offset.
    tzset();
    const auto restoreZone = qScopeGuard([] {
        qputenv("TZ", "IST-5:30");
        tzset();
    });

    const QDateTime value(QDate(1890, 6, 1), QTime(12, 0), Qt::LocalTime);
    const QString text = Iso8601::write(value, Iso8601::WithLocalOffset);
    // Dropping the 32 seconds of the offset would name a different instant, so they have to be
    // written.
    QCOMPARE(text, QStringLiteral("1890-06-01T12:00:00.000+00:19:32"));
    const std::optional<QDateTime> back = Iso8601::parse(text);
    QVERIFY(back.has_value());
    QCOMPARE(back->toMSecsSinceEpoch(), value.toMSecsSinceEpoch());
    // The same instant worked out by hand: 12:00:00 less 0:19:32 is 11:40:28 UTC.
    QCOMPARE(Iso8601::parse(u"1890-06-01T11:40:28Z")->toMSecsSinceEpoch(),
             value.toMSecsSinceEpoch());
}

QTEST_GUILESS_MAIN(Iso8601Test)
#include "iso8601_test.moc"
