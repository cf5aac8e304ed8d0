/*
 * Passes replies through unchanged and raises an event on the container's shared auth events
 * object when the status means a refused token.
 */
#include "auth_interceptor.h"

#include "global/services/module_hooks.h"
#include "global/utils/log_categories.h"
#include "platform/state/provider_container.h"

namespace pelorin::global {

AuthInterceptor::AuthInterceptor(platform::ProviderContainer &container)
    : m_container(container)
{}

QCoro::Task<HttpReply> AuthInterceptor::interceptResponse(HttpReply reply)
{
    // Other failures, such as a 500, leave here without an event, so they do not end the session.
    if (reply.statusCode != 401 && reply.statusCode != 403)
        co_return reply;

    qCInfo(lcAuth) << "Token refused with status" << reply.statusCode;
    // The session ends itself before the calling request sees its failure.
    emit m_container.read(authEventsProvider)->tokenRefused(reply.statusCode);
    co_return reply;
}

} // namespace pelorin::global
