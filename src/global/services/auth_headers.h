#pragma once

#include "global/services/http_reply.h"

#include <QCoro/QCoroTask>

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::global {

/// "Authorization", "Content-Type" and "x-corvale-id", built anew for every request.
/// Throws AppException "Token not found" when no token is stored.
QCoro::Task<HttpHeaders> getAuthHeaders(platform::ProviderContainer &container);

/// Only "Content-Type" = "application/json".
HttpHeaders contentHeaders();

/// The stored current Corvale id, or the empty text.
QString currentWorkspaceId(platform::ProviderContainer &container);

} // namespace pelorin::global
