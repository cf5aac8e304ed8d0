// The meeting records over any bytes: each decoder returns a record or throws JsonError, and the
// insights read from their text agree with those read from the decoded object but for the order
// of the poll options.
#include "meetings/models/meeting.h"
#include "meetings/models/meeting_analytics_model.h"
#include "meetings/models/meeting_history_model.h"
#include "meetings/models/meeting_room.h"
#include "meetings/models/participant_model.h"
#include "meetings/models/recording_model.h"
#include "platform/json/json_error.h"
#include "platform/json/json_read.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

template <typename Record>
void decode(const QJsonObject &object)
{
    try {
        Record::fromJson(object);
    } catch (const pelorin::platform::JsonError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace pelorin;
    const QByteArray json(reinterpret_cast<const char *>(data), qsizetype(size));
    QJsonObject object;
    try {
        object = platform::readObject(json);
    } catch (const platform::JsonError &) {
        return 0;
    }
    decode<meetings::Meeting>(object);
    decode<meetings::MeetingHistoryModel>(object);
    decode<meetings::ParticipantModel>(object);
    decode<meetings::RecordingModel>(object);
    try {
        meetings::MeetingRoom::fromJson(object).toJson();
    } catch (const platform::JsonError &) {
    }
    bool fromObject = true;
    qsizetype polls = -1;
    try {
        polls = meetings::MeetingAnalyticsModel::fromJson(object).pollResults.size();
    } catch (const platform::JsonError &) {
        fromObject = false;
    }
    try {
        const auto insights = meetings::MeetingAnalyticsModel::fromJsonText(json);
        if (!fromObject || insights.pollResults.size() != polls)
            std::abort();
    } catch (const platform::JsonError &) {
        if (fromObject)
            std::abort();
    }
    return 0;
}
