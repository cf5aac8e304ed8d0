#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>

namespace pelorin::testing {

/// What the fake backend answers to a request: a status with a body, after an optional delay,
/// or a dropped connection.
struct Reply
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;
    int delayMs = 0;
    bool dropConnection = false;

    /// A JSON reply; an undefined value sends an empty body.
    static Reply json(int status, const QJsonValue &value);
    static Reply raw(int status, QByteArray body, QByteArray contentType = "text/plain");
    /// Closes the connection without sending anything.
    static Reply dropped();
    /// {"detail": text}, the backend's usual error shape.
    static Reply detail(int status, const QString &text);

    Reply withDelay(int milliseconds) const;
    Reply withHeader(QByteArray name, QByteArray value) const;
};

} // namespace pelorin::testing
