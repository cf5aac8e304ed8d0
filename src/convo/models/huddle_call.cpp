/*
 * Builds a call record from JSON in which each field is required, so one bad field rejects the
 * whole record.
 */
#include "huddle_call.h"

#include "platform/json/json_fields.h"

namespace pelorin::convo {

HuddleCall::HuddleCall(QString id, QString callerName, QDateTime time, QString type)
    : m_id(std::move(id))
    , m_callerName(std::move(callerName))
    , m_time(std::move(time))
    , m_type(std::move(type))
{}

HuddleCall HuddleCall::fromJson(const QJsonObject &json)
{
    using Reader = platform::JsonFields;
    return HuddleCall(Reader::requiredText(json, QStringLiteral("id")),
                      Reader::requiredText(json, QStringLiteral("caller_name")),
                      Reader::dateTime(Reader::requiredText(json, QStringLiteral("time"))),
                      Reader::requiredText(json, QStringLiteral("type")));
}

} // namespace pelorin::convo
