/*
 * Keeps weak pointers to the chat feeds in the order they were added and disposes them together
 * when the stored token disappears. Each add also makes sure that the open auth box is watched.
 * The order matters: hasEarlierFeed uses it to choose between feeds of the same channel.
 */
#include "chat_feeds.h"

#include "convo/services/chat_socket_service.h"
#include "global/services/secure_storage.h"
#include "global/services/settings_keys.h"
#include "platform/boxes/box.h"

namespace pelorin::convo {

ChatFeeds::ChatFeeds(platform::ProviderContainer &container)
    : m_container(container)
{}

void ChatFeeds::add(ChatSocketService *service)
{
    // Drops dead entries here, so the list does not grow with each feed ever opened; the rest keep
    // their order.
    m_services.removeIf([](const QPointer<ChatSocketService> &held) {
        return held.isNull() || held->isDisposed();
    });
    m_services.append(service);
    watchAuthBox();
}

void ChatFeeds::closeAll()
{
    // The member list is emptied first, so that a call back into this class during dispose does
    // not disturb the loop.
    const QList<QPointer<ChatSocketService>> services = std::exchange(m_services, {});
    for (const QPointer<ChatSocketService> &service : services) {
        if (service)
            service->dispose();
    }
}

QList<ChatSocketService *> ChatFeeds::openFeeds() const
{
    QList<ChatSocketService *> open;
    for (const QPointer<ChatSocketService> &service : m_services) {
        if (service && !service->isDisposed())
            open.append(service.data());
    }
    return open;
}

bool ChatFeeds::hasEarlierFeed(const ChatSocketService *service) const
{
    for (const QPointer<ChatSocketService> &held : m_services) {
        // Only feeds before service count. With A and then B connected on one channel, B gets true
        // and A false; if A loses its connection, B gets false too and takes over.
        if (held == service)
            return false;
        if (held && !held->isDisposed() && held->channelId() == service->channelId()
            && held->feed().isConnected())
            return true;
    }
    return false;
}

void ChatFeeds::watchAuthBox()
{
    platform::Box *box = global::authBoxIfOpen(m_container);
    // Runs at each add, as the box may not have been open before. One already watched is skipped,
    // or its changes would be handled twice; a destroyed box leaves the pointer null, so its
    // successor is watched.
    if (!box || box == m_watchedBox)
        return;
    m_watchedBox = box;
    connect(box, &platform::Box::changed, this, [this](const QString &key) {
        // Both roads out of the session remove the token: a whole-box clear or the key alone.
        if (key.isEmpty() || key == global::SettingsKeys::token) {
            // Storing a new token reports the same key, so feeds are closed only when no token is
            // left.
            if (!global::storedToken(m_container))
                closeAll();
        }
    });
}

} // namespace pelorin::convo
