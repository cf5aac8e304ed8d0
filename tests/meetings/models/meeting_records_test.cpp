/*
 * Pins how the meeting records are read from backend JSON: which fields may be missing or null,
 * which types are refused with a JsonError, and which time zone a time ends up in. Most tests are
 * tables whose rows change one field of an otherwise valid record, so a failure points at that
 * field. Two formatting helpers of the speaker record, the speaking time and the initials, are
 * checked without JSON. No test needs a backend, a window or the state left by another test.
 */
#include "meetings/models/meeting.h"
#include "meetings/models/meeting_analytics_model.h"
#include "meetings/models/meeting_history_model.h"
#include "meetings/models/meeting_json.h"
#include "meetings/models/meeting_room.h"
#include "meetings/models/participant_model.h"
#include "meetings/models/recording_model.h"
#include "meetings/models/speaker_stat.h"
#include "platform/json/json_error.h"
#include "platform/json/json_read.h"

#include <QTest>
#include <QTimeZone>

using namespace pelorin;
using namespace pelorin::meetings;

namespace {

QJsonObject object(const char *json)
{
    return platform::readObject(QByteArray(json));
}

// The smallest meeting the tests accept. It has no meeting_id, end_time or recurrence_rule, so
// those stay absent unless a row adds them.
const char *meetingBase = "{\"id\":\"m1\",\"title\":\"Standup\",\"meeting_type\":\"scheduled\","
                          "\"start_time\":\"2025-03-04T10:00:00Z\",\"room\":\"r1\"}";

// Returns a copy of the base record with one field changed. An undefined value takes the key out,
// while null is stored as null, so a row can tell a missing field from a null one.
QJsonObject with(const char *base, const QString &key, const QJsonValue &value)
{
    QJsonObject json = object(base);
    if (value.isUndefined())
        json.remove(key);
    else
        json.insert(key, value);
    return json;
}

} // namespace

class MeetingRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void meetingFields_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("fails");
        QTest::newRow("joinIdMissing")
            << "meeting_id" << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("joinIdNull") << "meeting_id" << QJsonValue(QJsonValue::Null) << false;
        // The room may come as a plain id or as an object holding the id, and both must give "r1".
        // A number is refused in either place, as the next two rows show.
        QTest::newRow("roomAsObject") << "room" << QJsonValue(QJsonObject{{"id", "r1"}}) << false;
        QTest::newRow("roomAsNumber") << "room" << QJsonValue(5) << true;
        QTest::newRow("roomObjectNumericId")
            << "room" << QJsonValue(QJsonObject{{"id", 1}}) << true;
        QTest::newRow("titleMissing") << "title" << QJsonValue(QJsonValue::Undefined) << true;
        QTest::newRow("startNotIso") << "start_time" << QJsonValue("tomorrow") << true;
        QTest::newRow("endNull") << "end_time" << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("endNotIso") << "end_time" << QJsonValue("soon") << true;
        QTest::newRow("endNumber") << "end_time" << QJsonValue(3) << true;
        // An empty rule is not the same as no rule: it must arrive as a present but empty value.
        QTest::newRow("ruleEmptyKept") << "recurrence_rule" << QJsonValue("") << false;
    }

    void meetingFields()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(bool, fails);
        const QJsonObject json = with(meetingBase, key, value);
        if (fails) {
            QVERIFY_THROWS_EXCEPTION(platform::JsonError, Meeting::fromJson(json));
            return;
        }
        const Meeting meeting = Meeting::fromJson(json);
        // This holds for each row that gets here: the base has no meeting_id, and the only rows
        // that touch it remove it or set it to null, which both read as an empty string.
        QCOMPARE(meeting.meetingId, QString());
        QCOMPARE(meeting.room, QStringLiteral("r1"));
        if (key == QLatin1String("recurrence_rule")) {
            QVERIFY(meeting.recurrenceRule.has_value());
            QCOMPARE(*meeting.recurrenceRule, QString());
        }
    }

    // A time keeps the zone it was written in: a trailing Z gives UTC and no suffix gives local
    // time, both still at hour 10. With an offset only the instant is checked, so 10:00+02:00 must
    // be 8:00 in UTC.
    void meetingTimesKeepTheirZone()
    {
        const Meeting utc = Meeting::fromJson(object(meetingBase));
        QCOMPARE(utc.startTime.timeSpec(), Qt::UTC);
        QCOMPARE(utc.startTime.time().hour(), 10);
        const Meeting local =
            Meeting::fromJson(with(meetingBase, "start_time", "2025-03-04T10:00:00"));
        QCOMPARE(local.startTime.timeSpec(), Qt::LocalTime);
        QCOMPARE(local.startTime.time().hour(), 10);
        const Meeting offset =
            Meeting::fromJson(with(meetingBase, "start_time", "2025-03-04T10:00:00+02:00"));
        QCOMPARE(offset.startTime.toUTC().time().hour(), 8);
    }

    void roomToJsonKeepsKeyOrder_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QByteArray>("written");
        // The input keys are deliberately out of order. The output has its own fixed order, turns
        // the missing description into an empty string, adds milliseconds to the time and leaves
        // out default_room.
        QTest::newRow("passwordRequired")
            << QByteArray(
                   "{\"created_at\":\"2025-03-04T10:00:00Z\",\"name\":\"Atlas\",\"id\":\"r1\","
                   "\"require_password\":true,\"default_password\":\"pw\",\"default_room\":true}")
            << QByteArray("{\"id\":\"r1\",\"name\":\"Atlas\",\"description\":\"\",\"require_"
                          "password\":true,"
                          "\"auto_record\":false,\"default_password\":\"pw\","
                          "\"created_at\":\"2025-03-04T10:00:00.000Z\"}");
        // Without require_password the flag is false, and then the default password is not written
        // although the input has one. A null description becomes an empty string, just like a
        // missing one.
        QTest::newRow("passwordNotRequired")
            << QByteArray(
                   "{\"id\":\"r1\",\"name\":\"Atlas\",\"description\":null,\"auto_record\":true,"
                   "\"default_password\":\"pw\",\"created_at\":\"2025-03-04T10:00:00Z\"}")
            << QByteArray("{\"id\":\"r1\",\"name\":\"Atlas\",\"description\":\"\",\"require_"
                          "password\":false,"
                          "\"auto_record\":true,\"created_at\":\"2025-03-04T10:00:00.000Z\"}");
    }

    void roomToJsonKeepsKeyOrder()
    {
        QFETCH(QByteArray, json);
        QFETCH(QByteArray, written);
        // The raw bytes are compared because order is the point here; a QJsonObject sorts its
        // keys, so comparing parsed objects would hide a change of order.
        QCOMPARE(MeetingRoom::fromJson(platform::readObject(json)).toJson(), written);
    }

    void roomDefaults()
    {
        const MeetingRoom room = MeetingRoom::fromJson(
            object("{\"id\":\"r\",\"name\":\"n\",\"created_at\":\"2025-01-01T00:00:00\"}"));
        QVERIFY(!room.requirePassword);
        QVERIFY(!room.autoRecord);
        QVERIFY(!room.defaultRoom);
        QVERIFY(!room.roomIdentifier);
        // Only created_at is gone compared with the record accepted above, so the creation time is
        // required while the flags and the room identifier are optional.
        QVERIFY_THROWS_EXCEPTION(platform::JsonError,
                                 MeetingRoom::fromJson(object("{\"id\":\"r\",\"name\":\"n\"}")));
    }

    void historyEntry_data()
    {
        QTest::addColumn<QByteArray>("json");
        // A "!" in this column is no room name but marks a record that must be refused. An empty
        // string is a real expectation: the entry is read and has no room name.
        QTest::addColumn<QString>("roomName");
        // Ends in a comma, so each row must add one more field and the closing brace. That is why
        // the row with neither room field carries a meaningless "x".
        const QByteArray head =
            "{\"id\":\"h\",\"title\":\"t\",\"start_time\":\"2025-03-04T10:00:00Z\",";
        QTest::newRow("roomDetails") << head + "\"room_details\":{\"id\":\"r\",\"name\":\"Atlas\"}}"
                                     << "Atlas";
        QTest::newRow("roomOnly") << head + "\"room\":\"r\"}"
                                  << "";
        QTest::newRow("neither") << head + "\"x\":1}"
                                 << "!";
        // Once room_details is present it must be complete: an object without a name, or with a
        // numeric id, is refused rather than read as an entry without a room name.
        QTest::newRow("detailsWithoutName") << head + "\"room_details\":{\"id\":\"r\"}}"
                                            << "!";
        QTest::newRow("detailsNumericId") << head + "\"room_details\":{\"id\":1,\"name\":\"A\"}}"
                                          << "!";
    }

    void historyEntry()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, roomName);
        if (roomName == QLatin1String("!")) {
            QVERIFY_THROWS_EXCEPTION(platform::JsonError,
                                     MeetingHistoryModel::fromJson(platform::readObject(json)));
            return;
        }
        const MeetingHistoryModel entry = MeetingHistoryModel::fromJson(platform::readObject(json));
        QCOMPARE(entry.roomName, roomName);
        // No row sends a participant count or a recording flag, so these are the defaults for
        // missing fields.
        QCOMPARE(entry.participantsCount, 0);
        QVERIFY(!entry.hasRecording);
    }

    void participantTimesBecomeLocal()
    {
        const ParticipantModel participant =
            ParticipantModel::fromJson(object("{\"id\":\"p\",\"name\":\"Ana\",\"role\":\"host\","
                                              "\"joined_at\":\"2025-03-04T10:00:00Z\"}"));
        QCOMPARE(participant.joinedAt.timeSpec(), Qt::LocalTime);
        // The instant is compared in UTC, so the test gives the same result in whatever zone the
        // machine runs, while the check above makes sure that the stored time is a local one.
        QCOMPARE(participant.joinedAt.toUTC(),
                 QDateTime(QDate(2025, 3, 4), QTime(10, 0), QTimeZone::utc()));
        QVERIFY(!participant.leftAt);
        QVERIFY_THROWS_EXCEPTION(
            platform::JsonError,
            ParticipantModel::fromJson(object("{\"id\":5,\"name\":\"Ana\",\"role\":\"host\","
                                              "\"joined_at\":\"2025-03-04T10:00:00Z\"}")));
    }

    void recordingAddress_data()
    {
        QTest::addColumn<QByteArray>("extra");
        // The address that must be chosen, or "!" where reading must fail. The full address goes
        // first, the file is used when that is null, and an empty string results when both are
        // missing.
        QTest::addColumn<QString>("url");
        QTest::newRow("fullNullFileText")
            << QByteArray("\"full_recording_url\":null,\"file\":\"rec.mp4\"") << "rec.mp4";
        QTest::newRow("fullWins") << QByteArray(
            "\"full_recording_url\":\"http://a/b\",\"file\":\"f\"")
                                  << "http://a/b";
        QTest::newRow("bothMissing") << QByteArray("\"x\":0") << "";
        QTest::newRow("fileNumber") << QByteArray("\"file\":3") << "!";
    }

    void recordingAddress()
    {
        QFETCH(QByteArray, extra);
        QFETCH(QString, url);
        const QByteArray json = "{\"id\":\"rec\",\"start_time\":\"2025-03-04T10:00:00Z\","
                                "\"created_at\":\"2025-03-04T11:00:00Z\",\"consent_provided\":true,"
                                + extra + "}";
        if (url == QLatin1String("!")) {
            QVERIFY_THROWS_EXCEPTION(platform::JsonError,
                                     RecordingModel::fromJson(platform::readObject(json)));
            return;
        }
        QCOMPARE(RecordingModel::fromJson(platform::readObject(json)).url, url);
    }

    // The record has the same id and times as the one in recordingAddress, which is accepted even
    // without an address. The missing consent_provided is therefore what makes it fail: consent
    // has no default.
    void recordingNeedsConsent()
    {
        QVERIFY_THROWS_EXCEPTION(platform::JsonError,
                                 RecordingModel::fromJson(object(
                                     "{\"id\":\"rec\",\"start_time\":\"2025-03-04T10:00:00Z\","
                                     "\"created_at\":\"2025-03-04T11:00:00Z\"}")));
    }

    void analytics_data()
    {
        QTest::addColumn<QByteArray>("timeline");
        QTest::addColumn<bool>("fails");
        QTest::newRow("valid") << QByteArray(
            "[{\"timestamp\":\"2025-03-04T10:00:00Z\",\"percent\":5}]")
                               << false;
        QTest::newRow("pointWithoutPercent")
            << QByteArray("[{\"timestamp\":\"2025-03-04T10:00:00Z\"}]") << true;
        QTest::newRow("pointNotObject") << QByteArray("[1]") << true;
        // An empty array stands for a record without the engagement_timeline key at all, because
        // the test adds the key only for a text that is not empty.
        QTest::newRow("missing") << QByteArray() << true;
    }

    void analytics()
    {
        QFETCH(QByteArray, timeline);
        QFETCH(bool, fails);
        // The closing brace is left off so that the timeline can be added as the last field.
        QByteArray json =
            "{\"meeting_start\":\"2025-03-04T10:00:00Z\","
            "\"meeting_end\":\"2025-03-04T11:00:00Z\",\"participant_count\":3,\"engagement_"
            "percent\":42,"
            "\"poll_count\":1,\"poll_results\":[{\"question\":\"Q\",\"options\":{\"zeta\":2,"
            "\"alpha\":1}}],"
            "\"questions\":[{\"question\":\"Why?\",\"answered\":false}],\"screen_shares_count\":0,"
            "\"shared_files\":[{\"filename\":\"a.pdf\",\"uploaded_at\":\"2025-03-04T10:30:00Z\"}],"
            "\"top_speakers\":[{\"name\":\"Sun Moon\",\"seconds_spoken\":125}]";
        if (!timeline.isEmpty())
            json += ",\"engagement_timeline\":" + timeline;
        json += "}";
        if (fails) {
            QVERIFY_THROWS_EXCEPTION(platform::JsonError,
                                     MeetingAnalyticsModel::fromJsonText(json));
            return;
        }
        const MeetingAnalyticsModel insights = MeetingAnalyticsModel::fromJsonText(json);
        QCOMPARE(insights.engagementPercent, 42.0);
        QCOMPARE(insights.pollResults.size(), 1);
        // The options must keep the order of the text, with zeta before alpha. Reading them
        // through a QJsonObject would sort them by key and put alpha first, so the record is built
        // from the text itself.
        QCOMPARE(insights.pollResults.first().options.first().first, QStringLiteral("zeta"));
        QCOMPARE(insights.pollResults.first().options.last().second, 1);
        QCOMPARE(insights.sharedFiles.first().uploadedAt.timeSpec(), Qt::LocalTime);
        QCOMPARE(insights.topSpeakers.first().initials(), QStringLiteral("SM"));
    }

    void speakingTime_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        // 125 seconds are 2 * 60 + 5. There is no step up to hours, so 3600 seconds stay 60
        // minutes, and the minutes are shown even when they are 0.
        QTest::newRow("twoMinutes") << qint64(125) << "2m 5s";
        QTest::newRow("underAMinute") << qint64(59) << "0m 59s";
        QTest::newRow("anHour") << qint64(3600) << "60m 0s";
        // The minutes are rounded toward zero, -61 / 60 = -1, while the seconds are the remainder
        // that is not negative, since -61 = -2 * 60 + 59.
        QTest::newRow("negative") << qint64(-61) << "-1m 59s";
    }

    void speakingTime()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        QCOMPARE((SpeakerStat{QString(), seconds}.speakingTimeStr()), text);
    }

    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        // Only the first two words count. Empty pieces between or before words are skipped, so a
        // double or leading space adds no letter and takes no word's place.
        QTest::newRow("threeWords") << "Sun Moon Star"
                                    << "SM";
        QTest::newRow("oneWord") << "Sun"
                                 << "S";
        QTest::newRow("doubleSpace") << "Sun  Moon"
                                     << "SM";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("leadingSpace") << " Sun"
                                      << "S";
    }

    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE((SpeakerStat{name, 0}.initials()), initials);
    }
};

QTEST_GUILESS_MAIN(MeetingRecordsTest)
#include "meeting_records_test.moc"
