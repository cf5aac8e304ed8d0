#pragma once

#include <QNetworkReply>
#include <QtGlobal>

namespace pelorin::global {

/// How a reply that has ended is read.
enum class ReplyEnd {
    /// It arrived whole: its status and body are the server's answer.
    Whole,
    /// It broke off before or after its head (reset, closed early, shorter than its declared
    /// length, a stream reset, a broken chunked body): a lost connection, its body never read.
    LostConnection,
    /// It arrived, but its compressed body could not be decompressed: a reply that does not
    /// read, as a body that does not parse.
    Unreadable,
    /// No connection was made (refused, no such host, no answer, a failed handshake).
    NoConnection,
    /// No reply, for any other reason the network layer gives.
    Failed,
};

/// How reply, ended with bodyBytes of its body taken, is read. Any error Qt did not make of
/// the reply's own 4xx or 5xx status means a reply with a status broke off: over HTTP/2 a
/// stream reset after a 2xx head comes as a server error, an access refusal or no error at all.
ReplyEnd replyEnd(const QNetworkReply &reply, qint64 bodyBytes);

/// Whether the body taken is shorter than the reply's declared length, where that length counts
/// the body as taken: no Content-Encoding or Transfer-Encoding, a status that has a body. Qt
/// does not always report a connection closed part-way through such a body.
bool isShorterThanDeclared(const QNetworkReply &reply, qint64 bodyBytes);

/// The error Qt makes of a reply's own status (its table for 4xx and 5xx, which Qt keeps
/// private); NoError for any other status.
QNetworkReply::NetworkError errorOfStatus(int status);

} // namespace pelorin::global
