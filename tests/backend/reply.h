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
    /// Sends nothing (or, with stallAfterBytes set, the head and that many bytes of the body)
    /// and keeps the connection open until the client gives up.
    bool stall = false;
    qsizetype stallAfterBytes = -1;
    /// Set (0 or more): the head with the whole body's length and this many bytes of the body,
    /// then the connection is reset.
    qsizetype cutAfterBytes = -1;
    /// Set: the body goes one byte each this many milliseconds after the head.
    int dripMs = 0;
    /// Set (0 or more): a chunked body of this many bytes without a declared length, written as
    /// fast as the client takes it; the body field is not sent.
    qint64 streamBytes = -1;

    /// A JSON reply; an undefined value sends an empty body.
    static Reply json(int status, const QJsonValue &value);
    static Reply raw(int status, QByteArray body, QByteArray contentType = "text/plain");
    /// Closes the connection without sending anything.
    static Reply dropped();
    /// {"detail": text}, the backend's usual error shape.
    static Reply detail(int status, const QString &text);
    /// A redirect to location (absolute or relative).
    static Reply redirect(int status, const QByteArray &location);
    /// Never answers.
    static Reply stalled();
    /// Sends the head of this reply and bytes of its body, then nothing more.
    Reply stalledAfter(qsizetype bytes) const;
    /// Sends the head of this reply (with its whole length) and bytes of its body, then resets
    /// the connection.
    Reply cutAfter(qsizetype bytes) const;
    /// Sends the head at once and the body one byte every milliseconds.
    Reply dripping(int milliseconds) const;
    /// A 200 whose chunked body of bytes "x" has no declared length.
    static Reply chunkedStream(qint64 bytes);

    Reply withDelay(int milliseconds) const;
    Reply withHeader(QByteArray name, QByteArray value) const;
};

} // namespace pelorin::testing
