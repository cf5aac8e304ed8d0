#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

namespace pelorin::testing {

/// Reads one HTTP/1.1 request from the start of a buffer: request line, headers and a body sized
/// by Content-Length or sent in chunks. Works on a copy of the socket's data, so a WebSocket
/// handshake can stay unread in the socket for the WebSocket server.
class HttpRequestParser
{
public:
    enum class Status { Incomplete, Complete, Malformed };

    struct Result
    {
        Status status = Status::Incomplete;
        QByteArray method;
        QByteArray target;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        qsizetype consumed = 0; // bytes of the buffer that belong to this request
        bool isWebSocketUpgrade = false;
    };

    static Result parse(const QByteArray &data);

private:
    static Status readChunkedBody(const QByteArray &data, qsizetype from, Result &result);
};

} // namespace pelorin::testing
