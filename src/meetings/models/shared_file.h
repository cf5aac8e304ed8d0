#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

namespace pelorin::meetings {

/// A file shared in a meeting; the time in local time.
struct SharedFile
{
    QString filename;
    QDateTime uploadedAt;

    /// Throws platform::JsonError on a missing or mistyped key or a bad date-time.
    static SharedFile fromJson(const QJsonObject &json);
};

} // namespace pelorin::meetings
