#pragma once

#include "global/services/feed_socket.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace pelorin::platform {
class Box;
class ProviderContainer;
} // namespace pelorin::platform

namespace pelorin::convo {

class ChatSocketService;

/// Every chat feed of the run, so that the end of the session closes them all: sign-out (the
/// chat's signedOut hook) and the removal of the token from the box "auth" (the refused-token
/// road) both stop every feed and its retries.
class ChatFeeds : public QObject
{
    Q_OBJECT

public:
    explicit ChatFeeds(platform::ProviderContainer &container);

    /// Tracks an open feed until it is disposed or destroyed.
    void add(ChatSocketService *service);
    /// Disposes every tracked feed.
    void closeAll();
    /// The feeds not yet disposed.
    QList<ChatSocketService *> openFeeds() const;
    /// Whether another feed of service's channel, opened before it and not disposed, is
    /// connected: that one applies the frames both get.
    bool hasEarlierFeed(const ChatSocketService *service) const;

    /// The retry delays of feeds opened from now on (tests use short ones).
    void setRetryDelay(global::FeedSocket::RetryDelay delay) { m_retryDelay = std::move(delay); }
    global::FeedSocket::RetryDelay retryDelay() const { return m_retryDelay; }

private:
    void watchAuthBox();

    platform::ProviderContainer &m_container;
    QList<QPointer<ChatSocketService>> m_services;
    QPointer<platform::Box> m_watchedBox;
    global::FeedSocket::RetryDelay m_retryDelay = &global::FeedSocket::defaultRetryDelay;
};

} // namespace pelorin::convo
