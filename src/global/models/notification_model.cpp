/*
 * Builds a notification from one JSON object and makes copies with another read flag. The first
 * unfit field throws, so a caller gets a complete notification or none. The target type alone may
 * be missing.
 */
#include "notification_model.h"

#include "platform/json/json_error.h"
#include "platform/json/json_text.h"

namespace pelorin::global {

namespace {

QString requiredText(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    // A missing key gives an undefined value, which is no string, so it throws just as a number
    // does; an empty text passes.
    if (!value.isString())
        throw platform::JsonError(
            QStringLiteral("Notification field \"%1\" is not a text").arg(key));
    return value.toString();
}

} // namespace

NotificationModel NotificationModel::fromJson(const QJsonObject &json)
{
    NotificationModel notification;
    notification.id = requiredText(json, QStringLiteral("id"));
    notification.actor = requiredText(json, QStringLiteral("actor"));
    notification.verb = requiredText(json, QStringLiteral("verb"));
    notification.target = requiredText(json, QStringLiteral("target"));
    const QJsonValue targetType = json.value(QStringLiteral("target_ct"));
    // Null counts as absent; any other value is kept in its text form.
    if (!targetType.isUndefined() && !targetType.isNull())
        notification.targetType = platform::textOfValue(targetType);
    notification.targetId = requiredText(json, QStringLiteral("target_id"));
    const QJsonValue read = json.value(QStringLiteral("read"));
    // Checked first because toBool() turns any other type into false, which would pass for an
    // unread notification.
    if (!read.isBool())
        throw platform::JsonError(QStringLiteral("Notification field \"read\" is not a boolean"));
    notification.read = read.toBool();
    return notification;
}

NotificationModel NotificationModel::copyWith(bool isRead) const
{
    NotificationModel copy = *this;
    copy.read = isRead;
    return copy;
}

} // namespace pelorin::global
