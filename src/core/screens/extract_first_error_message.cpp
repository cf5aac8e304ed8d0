/*
 * Turns a server reply into one line of text for the user.
 */
#include "extract_first_error_message.h"

#include "core/services/json_reply.h"
#include "global/services/reply_message.h"

#include <QJsonDocument>

namespace pelorin::core {

QString extractFirstErrorMessage(const QByteArray &json)
{
    return global::replyMessage(json).value_or(unknownErrorMessage);
}

QString extractFirstErrorMessage(const JsonReply &reply)
{
    if (!reply.json.isEmpty())
        return extractFirstErrorMessage(reply.json);
    // Without raw bytes the parsed object is written out as JSON again, so both overloads extract
    // alike.
    return extractFirstErrorMessage(QJsonDocument(reply.object).toJson(QJsonDocument::Compact));
}

} // namespace pelorin::core
