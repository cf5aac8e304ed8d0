#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace pelorin::meetings {

/// One recording of a meeting; times in the zone their texts gave.
struct RecordingModel
{
    QString id;
    /// "full_recording_url", else "file", else the empty text.
    QString url;
    QDateTime startTime;
    std::optional<QDateTime> endTime;
    QDateTime createdAt;
    std::optional<QDateTime> processedAt;
    std::optional<QString> thumbnailUrl;
    bool consentProvided = false;

    /// Throws platform::JsonError on a missing or mistyped required key, an address key that is
    /// neither null nor a text, or a bad date-time.
    static RecordingModel fromJson(const QJsonObject &json);
};

} // namespace pelorin::meetings
