/*
 * Both waits hand quiet::waitWhileBusy one condition: a reply still running under either HTTP
 * client of the container, or anything quiet::busy finds.
 */
#include "settle.h"

#include "global/services/http_client.h"
#include "platform/state/provider_container.h"
#include "tests/support/quiet.h"

#include <QNetworkReply>

namespace pelorin::testing {

namespace {

bool requestsRunning(platform::ProviderContainer &container)
{
    for (const auto *provider : {&global::httpClientProvider, &global::plainHttpClientProvider}) {
        const std::shared_ptr<global::HttpClient> client = container.read(*provider);
        if (!client)
            continue;
        // The search is recursive, so a reply counts at whatever depth it sits under the client.
        const QList<QNetworkReply *> replies = client->findChildren<QNetworkReply *>();
        for (const QNetworkReply *reply : replies) {
            if (reply->isRunning())
                return true;
        }
    }
    return false;
}

} // namespace

bool waitUntilSettled(QWidget *window,
                      platform::ProviderContainer &container,
                      std::chrono::milliseconds timeout)
{
    // A null window is skipped by quiet::busy, which leaves requests and pending work to wait for.
    return quiet::waitWhileBusy([&] { return requestsRunning(container) || quiet::busy({window}); },
                                timeout);
}

bool waitUntilSettled(platform::ProviderContainer &container, std::chrono::milliseconds timeout)
{
    // The windows are listed inside the condition, so one opened during the wait counts too.
    return quiet::waitWhileBusy(
        [&] { return requestsRunning(container) || quiet::busy(QApplication::topLevelWidgets()); },
        timeout);
}

} // namespace pelorin::testing
