/*
 * Sorts an ended reply into a ReplyEnd by its error, its status and the bytes taken. Without a
 * status the error alone decides. With one, the tests run in a fixed order: failed decompression,
 * then an error the status does not explain, then a body shorter than declared. A reply that
 * passes them all is whole, even with a status of 404 or 500.
 */
#include "reply_end.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace pelorin::global {

QNetworkReply::NetworkError errorOfStatus(int status)
{
    switch (status) {
    case 400:
    case 418:
        return QNetworkReply::ProtocolInvalidOperationError;
    case 401:
        return QNetworkReply::AuthenticationRequiredError;
    case 403:
        return QNetworkReply::ContentAccessDenied;
    case 404:
        return QNetworkReply::ContentNotFoundError;
    case 405:
        return QNetworkReply::ContentOperationNotPermittedError;
    case 407:
        return QNetworkReply::ProxyAuthenticationRequiredError;
    case 409:
        return QNetworkReply::ContentConflictError;
    case 410:
        return QNetworkReply::ContentGoneError;
    case 500:
        return QNetworkReply::InternalServerError;
    case 501:
        return QNetworkReply::OperationNotImplementedError;
    case 503:
        return QNetworkReply::ServiceUnavailableError;
    default:
        break;
    }
    // Codes without a case of their own: 502 gives UnknownServerError, 422 gives
    // UnknownContentError.
    if (status > 500 && status < 600)
        return QNetworkReply::UnknownServerError;
    if (status >= 400 && status < 500)
        return QNetworkReply::UnknownContentError;
    return QNetworkReply::NoError;
}

namespace {

bool isNoConnection(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return true;
    default:
        return false;
    }
}

// Qt's failure to decompress a body it was sent compressed: it keeps the status and reports
// this error, the body left unread.
bool isUndecompressed(const QNetworkReply &reply, int status)
{
    // For a status such as 422, UnknownContentError is the status's own error, so only a status
    // below 400 points to the body.
    return reply.error() == QNetworkReply::UnknownContentError && status < 400
           && reply.hasRawHeader("Content-Encoding");
}

} // namespace

ReplyEnd replyEnd(const QNetworkReply &reply, qint64 bodyBytes)
{
    const QNetworkReply::NetworkError error = reply.error();
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        switch (error) {
        // Without these cases the three errors would end as Failed, since isNoConnection does not
        // list them.
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::ProtocolFailure:
        case QNetworkReply::OperationCanceledError:
            return ReplyEnd::LostConnection;
        default:
            return isNoConnection(error) ? ReplyEnd::NoConnection : ReplyEnd::Failed;
        }
    }
    // Must come before the next test: for status 200 errorOfStatus gives NoError, so the
    // UnknownContentError would differ from it and be read as LostConnection.
    if (isUndecompressed(reply, status.toInt()))
        return ReplyEnd::Unreadable;
    // A 404 with ContentNotFoundError matches its status and goes on; a 200 with
    // InternalServerError does not match and is a broken reply.
    if (error != QNetworkReply::NoError && error != errorOfStatus(status.toInt()))
        return ReplyEnd::LostConnection;
    return isShorterThanDeclared(reply, bodyBytes) ? ReplyEnd::LostConnection : ReplyEnd::Whole;
}

bool isShorterThanDeclared(const QNetworkReply &reply, qint64 bodyBytes)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        const int code = status.toInt();
        // These statuses carry no body, yet a 304 may declare the length of the body it stands
        // for, and 0 bytes taken would then look cut short.
        if ((code >= 100 && code < 200) || code == 204 || code == 304)
            return false;
    }
    // A decoded body has no declared length to hold it to: Qt drops the header as it
    // decompresses, and a length beside a chunked body means nothing.
    if (reply.hasRawHeader("Content-Encoding") || reply.hasRawHeader("Transfer-Encoding"))
        return false;
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    // With 1000 bytes declared, 600 taken is short and 1000 is not; without the header no body
    // counts as short.
    return length.isValid() && bodyBytes < length.toLongLong();
}

} // namespace pelorin::global
