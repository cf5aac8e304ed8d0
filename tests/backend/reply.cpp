/*
 * Builds the answers a handler can return, as plain values that describe what to send. The static
 * functions start from the defaults and fill in a status and body or one of the connection
 * behaviours. The const modifiers return a changed copy, so they can be chained and a reply kept
 * for reuse stays as it was.
 */
#include "reply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pelorin::testing {

namespace {

QByteArray encodeJson(const QJsonValue &value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // Has to come before the scalar case, since an array stores an undefined value as null and the
    // body would become "null".
    if (value.isUndefined())
        return {};
    // A scalar: encode it inside an array and strip the brackets.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // The number 7 is encoded as "[7]", and dropping the first and last byte leaves "7".
    return wrapped.mid(1, wrapped.size() - 2);
}

} // namespace

Reply Reply::json(int status, const QJsonValue &value)
{
    Reply reply;
    reply.status = status;
    reply.body = encodeJson(value);
    return reply;
}

Reply Reply::raw(int status, QByteArray body, QByteArray contentType)
{
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.contentType = std::move(contentType);
    return reply;
}

Reply Reply::dropped()
{
    Reply reply;
    reply.dropConnection = true;
    return reply;
}

Reply Reply::detail(int status, const QString &text)
{
    return json(status, QJsonObject{{QStringLiteral("detail"), text}});
}

Reply Reply::redirect(int status, const QByteArray &location)
{
    return raw(status, QByteArray()).withHeader("Location", location);
}

Reply Reply::stalled()
{
    Reply reply;
    // stallAfterBytes stays at -1, so not even the head is sent.
    reply.stall = true;
    return reply;
}

Reply Reply::cutAfter(qsizetype bytes) const
{
    Reply copy = *this;
    copy.cutAfterBytes = bytes;
    return copy;
}

Reply Reply::stalledAfter(qsizetype bytes) const
{
    Reply copy = *this;
    // The byte count only says where to stop, so the stall flag must be set with it.
    copy.stall = true;
    copy.stallAfterBytes = bytes;
    return copy;
}

Reply Reply::dripping(int milliseconds) const
{
    Reply copy = *this;
    copy.dripMs = milliseconds;
    return copy;
}

Reply Reply::chunkedStream(qint64 bytes)
{
    Reply reply = raw(200, QByteArray(), "application/octet-stream");
    reply.streamBytes = bytes;
    return reply;
}

Reply Reply::withDelay(int milliseconds) const
{
    Reply copy = *this;
    copy.delayMs = milliseconds;
    return copy;
}

Reply Reply::withHeader(QByteArray name, QByteArray value) const
{
    Reply copy = *this;
    copy.headers.append({std::move(name), std::move(value)});
    return copy;
}

} // namespace pelorin::testing
