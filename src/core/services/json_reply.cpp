/*
 * Builds replies that come from the program itself, filling the decoded object and the JSON text
 * from the same single entry so both agree.
 */
#include "json_reply.h"

#include "platform/json/ordered_json_object.h"

namespace pelorin::core {

JsonReply JsonReply::error(const QString &text)
{
    return single(QStringLiteral("error"), text);
}

JsonReply JsonReply::single(const QString &key, const QString &text)
{
    platform::OrderedJsonObject json;
    json.append(key, text);
    return JsonReply{QJsonObject{{key, text}}, json.toJson()};
}

} // namespace pelorin::core
