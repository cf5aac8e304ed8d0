#pragma once

#include "global/services/http_reply.h"

#include <QCoro/QCoroTask>
#include <QNetworkRequest>

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::global {

/// Watches every reply of the shared client for a refused token.
class AuthInterceptor
{
public:
    explicit AuthInterceptor(platform::ProviderContainer &container);

    /// The request, unchanged.
    QNetworkRequest interceptRequest(const QNetworkRequest &request) const { return request; }

    /// On 401 or 403 reports the refused token (AuthEvents::tokenRefused), which ends the
    /// session. Always hands the reply back unchanged.
    QCoro::Task<HttpReply> interceptResponse(HttpReply reply);

private:
    platform::ProviderContainer &m_container;
};

} // namespace pelorin::global
