#pragma once

#include "global/utils/app_exception.h"

namespace pelorin::global {

/// A request that got no reply: no connection, a dropped socket, or no reply head in time.
class HttpException : public AppException
{
public:
    enum class Kind {
        /// The connection could not be made or broke.
        Connection,
        /// No reply head within the time limit.
        Timeout,
        /// Anything else the network layer reported.
        Other,
    };

    HttpException(Kind kind, const QString &message);

    Kind kind() const { return m_kind; }
    /// Whether the failure happened at the socket level.
    bool isConnectionFailure() const { return m_kind == Kind::Connection; }

private:
    Kind m_kind;
};

} // namespace pelorin::global
