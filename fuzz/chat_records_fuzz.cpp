// The chat records over any JSON text, as a REST reply or a feed frame brings it: a record is
// read or the read throws; nothing else may happen.
#include "convo/models/chat.h"
#include "convo/models/huddle_call.h"
#include "convo/models/member.h"
#include "convo/models/message.h"
#include "convo/models/user_profile.h"
#include "platform/json/paginated_response.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>
#include <exception>

using namespace pelorin::convo;

namespace {

template <typename Read>
void attempt(Read read)
{
    try {
        read();
    } catch (const std::exception &) {
        // Refusing malformed input is the expected outcome.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!document.isObject())
        return 0;
    const QJsonObject object = document.object();
    attempt([&] { Message::fromJson(object); });
    attempt([&] { Message::fromJson(object.value(QStringLiteral("message")).toObject()); });
    attempt([&] { Chat::fromJson(object).toJson(); });
    attempt([&] { Member::fromJson(object).toJson(); });
    attempt([&] { HuddleCall::fromJson(object); });
    attempt([&] { UserProfile::fromJson(object); });
    attempt([&] {
        pelorin::platform::PaginatedResponse<Message>::fromJson(object, &Message::fromJson);
    });
    attempt([&] {
        pelorin::platform::PaginatedResponse<Attachment>::fromJson(object, &Attachment::fromJson);
    });
    return 0;
}
