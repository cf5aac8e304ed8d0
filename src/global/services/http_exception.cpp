/*
 * Builds the exception for failed requests: the base class takes the message, this class keeps the
 * kind.
 */
#include "http_exception.h"

namespace pelorin::global {

HttpException::HttpException(Kind kind, const QString &message)
    : AppException(message)
    , m_kind(kind)
{}

HttpException HttpException::lostConnection()
{
    return HttpException(Kind::Connection, QStringLiteral("The connection to the server was lost"));
}

} // namespace pelorin::global
