#pragma once

#include "convo/models/message.h"
#include "convo/services/frame_batch.h"
#include "global/services/feed_socket.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QObject>
#include <QQueue>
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
    global::FeedSocket &feed() { return m_feed; }

    /// Takes one frame; a frame that is not a JSON object, lacks a required key or names an
    /// unknown type changes nothing. Never throws. Frames apply at the next turn of the event
    /// loop, those that arrived together as one change of each channel's messages. A long frame,
    /// or one of a burst past its first frames, is decoded on a worker, and the frames after it
    /// wait for it, so frames apply in the order they came. Nothing applies while another feed of
    /// the channel that opened first is connected: it applies the same frames. A burst decoded on
    /// workers applies at most once every appliedEveryMs, however fast its frames are decoded.
    void handleFrame(const QString &text);
    /// Frames at least this long are decoded on a worker.
    static constexpr qsizetype decodeOnWorkerChars = 256 * 1024;
    /// At most this many frames of one turn are decoded on the interface thread; the rest of a
    /// burst is decoded on workers.
    static constexpr qsizetype decodedPerTurn = 64;
    /// Frames decoded on workers apply at most once in this many milliseconds: each change of a
    /// channel's messages costs its watchers about the same however many frames it brings.
    static constexpr int appliedEveryMs = 16;

private:
    ChatSocketService(QString channelId,
                      QByteArray key,
                      QString feedBase,
                      platform::ProviderContainer &container,
                      QObject *parent);
    /// A frame read into what it asks for; none when it asks for nothing.
    struct DecodedFrame
    {
        enum class Kind { Message, Deleted, Channels };
        Kind kind = Kind::Channels;
        std::optional<Message> message;
        std::optional<QString> tempId;
        bool pinUpdate = false;
        bool isUpdate = false;
        QString messageId;
        QString channelId;
    };

    QCoro::Task<std::optional<QUrl>> nextAddress();
    void reloadAfterGap();
    /// Pure: safe on any thread. Throws for a frame it cannot read.
    static std::optional<DecodedFrame> decodeFrame(const QString &text);
    void applyFrame(const DecodedFrame &frame);
    QCoro::Task<> applyQueued();
    /// Keeps a frame decoded on a worker for the next batch.
    void takeDecoded(const std::optional<DecodedFrame> &frame);
    /// Applies a batch of frames, in order: each run of message frames of one channel as one
    /// change.
    void applyRuns(const QList<QList<DecodedFrame>> &runs);
    void applyOne(const DecodedFrame &frame);
    /// Applies a run of message frames of one channel as one change.
    void applyMessages(const QList<DecodedFrame> &frames);

    QString m_channelId;
    QByteArray m_key;
    QString m_feedBase;
    platform::ProviderContainer &m_container;
    global::FeedSocket m_feed;
    /// Frames being decoded on workers, in arrival order; a failed one holds none.
    QQueue<QFuture<std::optional<DecodedFrame>>> m_queued;
    bool m_applyingQueued = false;
    /// Decoded frames waiting to apply, in arrival order.
    FrameBatch<DecodedFrame> m_batch;
};

} // namespace pelorin::convo
