/*
 * Splits a JSON list body into its objects, in order and all or nothing: one element that is no
 * object fails the call, and an empty list gives an empty result.
 */
#include "reply_objects.h"

#include "platform/json/json_error.h"
#include "platform/json/json_read.h"

#include <QJsonArray>

namespace pelorin::global {

QList<QJsonObject> replyObjects(const QByteArray &body)
{
    const QJsonArray list = platform::readArray(body);
    QList<QJsonObject> result;
    result.reserve(list.size());
    for (const QJsonValue &element : list) {
        if (!element.isObject())
            throw platform::JsonError(QStringLiteral("The list holds a value that is no object"));
        result.append(element.toObject());
    }
    return result;
}

} // namespace pelorin::global
