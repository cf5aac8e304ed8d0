#include "http_exception.h"

namespace pelorin::global {

HttpException::HttpException(Kind kind, const QString &message)
    : AppException(message)
    , m_kind(kind)
{}

} // namespace pelorin::global
