#pragma once

#include "global/utils/app_exception.h"

namespace pelorin::global {

/// A request that got no usable reply: no connection, a dropped socket, no answer in time, a
/// redirect the client refused or a reply over the size cap.
class HttpException : public AppException
{
public:
    enum class Kind {
        /// The connection could not be made or broke.
        Connection,
        /// No reply head, or no data for too long, within the time limits.
        Timeout,
        /// The server redirected to another origin, or too many times; nothing was sent there.
        Redirect,
        /// The reply was larger than the client takes.
        TooLarge,
        /// Anything else the network layer reported.
        Other,
    };

    HttpException(Kind kind, const QString &message);
    /// A reply that broke off before or after its head, whatever the network layer said.
    static HttpException lostConnection();

    Kind kind() const { return m_kind; }
    /// Whether the failure happened at the socket level.
    bool isConnectionFailure() const { return m_kind == Kind::Connection; }

private:
    Kind m_kind;
};

} // namespace pelorin::global
