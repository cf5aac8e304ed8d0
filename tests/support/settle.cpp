#include "settle.h"

#include "global/services/http_client.h"
#include "platform/state/provider_container.h"

#include <QAbstractAnimation>
#include <QDeadlineTimer>
#include <QNetworkReply>
#include <QTest>
#include <QWidget>

namespace pelorin::testing {

namespace {

// Turns of the loop in a row that must find everything quiet.
constexpr int quietTurns = 3;

bool requestsRunning(platform::ProviderContainer &container)
{
    for (const auto *provider : {&global::httpClientProvider, &global::plainHttpClientProvider}) {
        const std::shared_ptr<global::HttpClient> client = container.read(*provider);
        if (!client)
            continue;
        const QList<QNetworkReply *> replies = client->findChildren<QNetworkReply *>();
        for (const QNetworkReply *reply : replies) {
            if (reply->isRunning())
                return true;
        }
    }
    return false;
}

bool animating(const QWidget *window)
{
    const QList<QAbstractAnimation *> animations = window->findChildren<QAbstractAnimation *>();
    for (const QAbstractAnimation *animation : animations) {
        // A spinner turns for ever; only what ends is waited for.
        if (animation->state() == QAbstractAnimation::Running && animation->totalDuration() >= 0)
            return true;
    }
    return false;
}

} // namespace

bool waitUntilSettled(QWidget *window,
                      platform::ProviderContainer &container,
                      std::chrono::milliseconds timeout)
{
    const QDeadlineTimer deadline(timeout);
    int quiet = 0;
    while (!deadline.hasExpired()) {
        QTest::qWait(10);
        if (requestsRunning(container) || (window && animating(window)))
            quiet = 0;
        else if (++quiet >= quietTurns)
            return true;
    }
    return false;
}

} // namespace pelorin::testing
