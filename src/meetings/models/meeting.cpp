/*
 * Reads a meeting from its JSON object and sorts lists of meetings by start. Reading stops at the
 * first field that throws, so a caller gets a whole record or none.
 */
#include "meeting.h"

#include "meetings/models/meeting_json.h"
#include "platform/json/json_error.h"
#include "platform/json/json_fields.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace pelorin::meetings {

Meeting Meeting::fromJson(const QJsonObject &json)
{
    using Reader = platform::JsonFields;
    Meeting meeting;
    meeting.id = Reader::requiredText(json, QStringLiteral("id"));
    meeting.meetingId = Reader::text(json, QStringLiteral("meeting_id"));
    meeting.title = Reader::requiredText(json, QStringLiteral("title"));
    meeting.description = Reader::optionalText(json, QStringLiteral("description"));
    meeting.meetingType = Reader::requiredText(json, QStringLiteral("meeting_type"));
    meeting.startTime = sentDateTime(json, QStringLiteral("start_time"));
    const QString roomKey = QStringLiteral("room");
    // The room comes either as an object, whose "id" is taken, or as the id text itself; a missing
    // key falls to the second branch and throws there.
    if (json.value(roomKey).isObject())
        meeting.room = Reader::requiredText(json.value(roomKey).toObject(), QStringLiteral("id"));
    else
        meeting.room = Reader::requiredText(json, roomKey);
    meeting.recurrenceRule = Reader::optionalText(json, QStringLiteral("recurrence_rule"));
    // Read only to check its type.
    optionalSentDateTime(json, QStringLiteral("end_time"));
    return meeting;
}

void Meeting::sortByStart(QList<Meeting> &meetings)
{
    // Pairs of start and old index are sorted in place of the records: starts 30, 10, 10 give the
    // index order 1, 2, 0, the equal starts keeping theirs.
    std::vector<std::pair<qint64, qsizetype>> order;
    order.reserve(size_t(meetings.size()));
    for (qsizetype i = 0; i < meetings.size(); ++i)
        order.emplace_back(meetings.at(i).startTime.toMSecsSinceEpoch(), i);
    const auto earlier = [](const auto &a, const auto &b) {
        return a.first < b.first;
    };
    if (std::is_sorted(order.begin(), order.end(), earlier))
        return;
    std::stable_sort(order.begin(), order.end(), earlier);
    QList<Meeting> sorted;
    sorted.reserve(meetings.size());
    // Each index occurs once, so no record is moved from twice.
    for (const auto &[start, index] : order)
        sorted.append(std::move(meetings[index]));
    meetings = std::move(sorted);
}

} // namespace pelorin::meetings
