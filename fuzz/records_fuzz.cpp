// The board's and the notifications' record decoders over any JSON object: each reads it or
// throws. The chat's and the meetings' records have targets of their own.
#include "board/models/project.h"
#include "board/models/sprint.h"
#include "board/models/task.h"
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
    decode([&] { global::NotificationModel::fromJson(json); });
    return 0;
}
