#pragma once

#include <QJsonObject>
#include <QString>

namespace pelorin::global {

/// One notification: who did what to which item, and whether the user has read it.
struct NotificationModel
{
    QString id;
    QString actor;
    QString verb;
    QString target;
    /// The text form of "target_ct"; empty when the backend sends none.
    QString targetType;
    QString targetId;
    bool read = false;

    /// The notification of one object of the backend's list. Throws platform::JsonError when
    /// "id", "actor", "verb", "target" or "target_id" is not a text or "read" not a boolean.
    static NotificationModel fromJson(const QJsonObject &json);

    /// The same notification with the given read flag.
    NotificationModel copyWith(bool isRead) const;

    bool operator==(const NotificationModel &other) const = default;
};

} // namespace pelorin::global
