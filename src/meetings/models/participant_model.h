#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace pelorin::meetings {

/// One participant of a meeting; times in local time.
struct ParticipantModel
{
    QString name;
    QString role;
    QDateTime joinedAt;
    std::optional<QDateTime> leftAt;

    /// Throws platform::JsonError on a missing or mistyped key (a text "id" included) or a bad
    /// date-time.
    static ParticipantModel fromJson(const QJsonObject &json);
};

} // namespace pelorin::meetings
