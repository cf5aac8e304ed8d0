#pragma once

#include <QJsonObject>

namespace pelorin::meetings {

/// One point of a meeting's engagement timeline; read to check its shape, keeps nothing.
struct EngagementPoint
{
    /// Throws platform::JsonError unless "timestamp" is an ISO 8601 text and "percent" a number.
    static EngagementPoint fromJson(const QJsonObject &json);
};

} // namespace pelorin::meetings
