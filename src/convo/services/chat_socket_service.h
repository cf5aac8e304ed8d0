#pragma once

#include "global/services/feed_socket.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::convo {

/// The receiving feed of one channel. Each frame updates the message state of the message's
/// channel, the channel list or the latest chat event. A feed that drops reconnects (reading
/// the token anew), and after a reconnect the channel's newest page is merged and the channel
/// list reloaded, so what was pushed in the gap shows. Its address holds the token and is
/// never logged.
class ChatSocketService : public QObject
{
    Q_OBJECT

public:
    /// Reads the token with the store key, starts connecting and returns without waiting.
    /// Throws "Token not found" without a stored token, the environment's not-initialised
    /// error, and "The chat feed address is not secure" for a ws:// feed when BASE_URL is
    /// https.
    static std::unique_ptr<ChatSocketService> create(QString channelId,
                                                     QByteArray key,
                                                     platform::ProviderContainer &container,
                                                     QObject *parent = nullptr);
    ~ChatSocketService() override;

    QString channelId() const { return m_channelId; }
    /// Closes the feed and stops its reconnects, for good.
    void dispose();
    bool isDisposed() const { return m_feed.isStopped(); }
    /// The connection, for owners that follow its state.
    const global::FeedSocket &feed() const { return m_feed; }

    /// Applies one frame; a frame that is not a JSON object, lacks a required key or names an
    /// unknown type changes nothing. Never throws.
    void handleFrame(const QString &text);

private:
    ChatSocketService(QString channelId,
                      QByteArray key,
                      QString feedBase,
                      platform::ProviderContainer &container,
                      QObject *parent);
    QCoro::Task<std::optional<QUrl>> nextAddress();
    void reloadAfterGap();

    QString m_channelId;
    QByteArray m_key;
    QString m_feedBase;
    platform::ProviderContainer &m_container;
    global::FeedSocket m_feed;
};

} // namespace pelorin::convo
