/*
 * Checks one timeline entry by reading both fields for their exceptions alone, then returns an
 * empty record.
 */
#include "engagement_point.h"

#include "meetings/models/meeting_json.h"

namespace pelorin::meetings {

EngagementPoint EngagementPoint::fromJson(const QJsonObject &json)
{
    localDateTime(json, QStringLiteral("timestamp"));
    requiredNumber(json, QStringLiteral("percent"));
    return EngagementPoint{};
}

} // namespace pelorin::meetings
