// Every record decoder of the modules over any JSON object: each reads it or throws.
#include "board/models/project.h"
#include "board/models/sprint.h"
#include "board/models/task.h"
#include "convo/models/attachment.h"
#include "convo/models/chat.h"
#include "convo/models/meeting_details.h"
#include "convo/models/member.h"
#include "convo/models/message.h"
#include "convo/models/reaction.h"
#include "core/models/user.h"
#include "global/models/notification_model.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>
#include <exception>

namespace {

template <typename Decode>
void decode(Decode decodeOne)
{
    try {
        decodeOne();
    } catch (const std::exception &) {
        // A refused record is an expected outcome; only crashes and sanitizer reports count.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!document.isObject())
        return 0;
    const QJsonObject json = document.object();
    using namespace pelorin;
    decode([&] { board::Project::fromJson(json); });
    decode([&] { board::Sprint::fromJson(json); });
    decode([&] { board::Task::fromJson(json); });
    decode([&] { convo::Attachment::fromJson(json); });
    decode([&] { convo::Chat::fromJson(json); });
    decode([&] { convo::MeetingDetails::fromJson(json); });
    decode([&] { convo::Member::fromJson(json); });
    decode([&] { convo::Message::fromJson(json); });
    decode([&] { convo::Reaction::fromJson(json); });
    decode([&] { core::User::fromJson(json); });
    decode([&] { global::NotificationModel::fromJson(json); });
    return 0;
}
