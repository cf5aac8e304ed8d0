/*
 * Turns the text frames pushed over one channel's socket into changes of the app's provider state.
 * handleFrame decodes a frame in place or on a worker, m_batch gathers the results, and applyRuns
 * gets them back as runs to apply. Worker results wait in m_queued, which applyQueued drains from
 * the head, so arrival order holds across both paths. A service comes from create, which checks
 * the token and the address, registers the feed and then opens it.
 */
#include "chat_socket_service.h"

#include "convo/models/chat_event.h"
#include "convo/services/chat_feeds.h"
#include "convo/services/chat_providers.h"
#include "global/services/api_config.h"
#include "global/services/platform_providers.h"
#include "global/services/secure_storage.h"
#include "global/utils/app_exception.h"
#include "global/utils/worker_task.h"
#include "platform/json/json_fields.h"
#include "platform/json/json_read.h"
#include "platform/state/provider_container.h"
#include "platform/url/url.h"

#include <QCoroFuture>
#include <QLoggingCategory>
#include <QPointer>

namespace pelorin::convo {

namespace {

Q_LOGGING_CATEGORY(lcChatFeed, "pelorin.chat")

bool isInsecureFeed(const QString &restBase, const QString &feedBase)
{
    return QUrl(restBase).scheme() == QLatin1String("https")
           && QUrl(feedBase).scheme() == QLatin1String("ws");
}

} // namespace

std::unique_ptr<ChatSocketService> ChatSocketService::create(QString channelId,
                                                             QByteArray key,
                                                             platform::ProviderContainer &container,
                                                             QObject *parent)
{
    // Only the presence of a token is checked; nextAddress reads its value for each connection.
    if (!global::getToken(container, key))
        throw global::AppException(QStringLiteral("Token not found"));
    const platform::EnvFile *env = container.read(global::envProvider);
    const QString feedBase = global::ApiConfig::webSocketBaseUrl(*env);
    if (isInsecureFeed(global::ApiConfig::baseUrl(*env), feedBase))
        throw global::AppException(QStringLiteral("The chat feed address is not secure"));
    std::unique_ptr<ChatSocketService> service(
        new ChatSocketService(std::move(channelId), std::move(key), feedBase, container, parent));
    // Registered before it opens, so the registry that applyRuns asks knows this feed before its
    // first frame.
    container.read(chatFeedsProvider)->add(service.get());
    service->m_feed.open();
    return service;
}

// Members are initialised in the order the header declares them: m_channelId must stay above
// m_feed, which reads it. m_batch is declared last, so it is destroyed before anything its
// callback uses.
ChatSocketService::ChatSocketService(QString channelId,
                                     QByteArray key,
                                     QString feedBase,
                                     platform::ProviderContainer &container,
                                     QObject *parent)
    : QObject(parent)
    , m_channelId(std::move(channelId))
    , m_key(std::move(key))
    , m_feedBase(std::move(feedBase))
    , m_container(container)
    , m_feed(m_channelId, [this] { return nextAddress(); })
    , m_batch(
          [](const DecodedFrame &frame) -> std::optional<QString> {
              // Runs of message frames of one channel merge as one change of its messages.
              if (frame.kind == DecodedFrame::Kind::Message && !frame.pinUpdate)
                  return frame.message->channel();
              // Deletes, channel changes and pins get no key and so stand alone. Messages M1 M2, a
              // delete D and M3 of one channel give the runs [M1 M2], [D], [M3], so the delete
              // keeps its place.
              return std::nullopt;
          },
          [this](const QList<QList<DecodedFrame>> &runs) { applyRuns(runs); },
          std::chrono::milliseconds(appliedEveryMs))
{
    m_feed.setRetryDelay(container.read(chatFeedsProvider)->retryDelay());
    connect(&m_feed, &global::FeedSocket::textReceived, this, &ChatSocketService::handleFrame);
    connect(&m_feed, &global::FeedSocket::reconnected, this, &ChatSocketService::reloadAfterGap);
}

ChatSocketService::~ChatSocketService()
{
    dispose();
}

void ChatSocketService::dispose()
{
    // Ends only the connection: frames already in m_queued or m_batch can still apply while the
    // service lives.
    m_feed.close();
}

QCoro::Task<std::optional<QUrl>> ChatSocketService::nextAddress()
{
    // Read anew for every connection: no token stored (signed out) stops the feed.
    const std::optional<QString> token = global::getToken(m_container, m_key);
    if (!token || token->isEmpty())
        co_return std::nullopt;
    const QString address = platform::Url::join(
        m_feedBase, {QStringLiteral("chat"), m_channelId}, {{QStringLiteral("token"), *token}});
    co_return platform::Url::toUrl(address);
}

// A short frame is decoded here only while m_queued is empty, or it would overtake an earlier one
// still on a worker. With 63 frames waiting in the batch the next is decoded here, with 64 it goes
// to a worker.
void ChatSocketService::handleFrame(const QString &text)
{
    // A burst read in one turn is decoded on workers past its first frames, so the turn stays
    // short however many came.
    if (text.size() < decodeOnWorkerChars && m_queued.isEmpty()
        && m_batch.waiting() < decodedPerTurn) {
        try {
            if (std::optional<DecodedFrame> frame = decodeFrame(text))
                m_batch.add(*std::move(frame));
        } catch (...) {
            // The frame's text is not logged: only which feed dropped one.
            qCInfo(lcChatFeed) << "chat feed" << m_channelId << "dropped a frame it could not read";
        }
        return;
    }
    // Decoding megabytes would hold the interface thread for tens of milliseconds.
    m_queued.enqueue(global::startOnWorker([text]() -> std::optional<DecodedFrame> {
        try {
            return decodeFrame(text);
        } catch (...) {
            // An exception kept in the future would come out of co_await or result() in
            // applyQueued and end it with m_applyingQueued still set, and no later frame would be
            // drained.
            return std::nullopt;
        }
    }));
    // A running applyQueued reaches this frame by itself. A second one would wait for the same
    // head and dequeue twice.
    if (!m_applyingQueued)
        applyQueued();
}

void ChatSocketService::takeDecoded(const std::optional<DecodedFrame> &frame)
{
    if (frame)
        m_batch.hold(*frame);
    else
        qCInfo(lcChatFeed) << "chat feed" << m_channelId << "dropped a frame it could not read";
}

QCoro::Task<> ChatSocketService::applyQueued()
{
    // Turns null if the service is destroyed during co_await or by what deliverSoon sets off, so
    // it is checked after both before a member is touched.
    QPointer<ChatSocketService> self(this);
    m_applyingQueued = true;
    while (self && !m_queued.isEmpty()) {
        // The head stays in m_queued while it is awaited, so handleFrame sees the queue in use and
        // puts later frames behind it.
        QFuture<std::optional<DecodedFrame>> next = m_queued.head();
        const std::optional<DecodedFrame> frame = co_await next;
        if (!self)
            co_return;
        m_queued.dequeue();
        // With B and D decoded and C still running behind this frame A, the loop below takes B and
        // stops at C; D waits, which keeps the order.
        takeDecoded(frame);
        // The frames decoded meanwhile go with it, as one change.
        while (!m_queued.isEmpty() && m_queued.head().isFinished())
            takeDecoded(m_queued.dequeue().result());
        // 5 ms after the last hand-over this starts a timer for the remaining 11 of the 16 ms;
        // after 16 ms or more applyRuns runs within this call.
        m_batch.deliverSoon();
    }
    if (self)
        m_applyingQueued = false;
}

void ChatSocketService::applyRuns(const QList<QList<DecodedFrame>> &runs)
{
    // Another feed of this channel that opened first and is connected gets the same frames and
    // applies them; applying them twice would redo its work.
    if (m_container.read(chatFeedsProvider)->hasEarlierFeed(this))
        return;
    for (const QList<DecodedFrame> &run : runs) {
        // FrameBatch makes no empty run, and frames without a key are runs of one, so the first
        // frame tells what the whole run holds.
        const DecodedFrame &first = run.first();
        if (first.kind != DecodedFrame::Kind::Message || first.pinUpdate) {
            applyOne(first);
            continue;
        }
        try {
            applyMessages(run);
        } catch (...) {
            qCInfo(lcChatFeed) << "chat feed" << m_channelId << "could not apply a frame";
        }
    }
}

void ChatSocketService::applyOne(const DecodedFrame &frame)
{
    try {
        applyFrame(frame);
    } catch (...) {
        qCInfo(lcChatFeed) << "chat feed" << m_channelId << "could not apply a frame";
    }
}

void ChatSocketService::applyMessages(const QList<DecodedFrame> &frames)
{
    const QString channel = frames.first().message->channel();
    QList<MessagesNotifier::PushedMessage> pushed;
    pushed.reserve(frames.size());
    for (const DecodedFrame &frame : frames)
        pushed.append({*frame.message, frame.tempId});
    m_container.notifier(messagesProvider(channel)).handleWebSocketMessages(std::move(pushed));
    // The open channel's entry shows its last message and no unread count, so of a run only the
    // last new message and the changes after it tell the entry anything.
    qsizetype from = 0;
    const std::optional<Chat> open = m_container.read(currentChatProvider);
    if (open && open->id() == channel) {
        // With new N0, update U1, new N2 and update U3, the scan from the end stops at N2, and
        // events go out for N2 and U3. A run of updates alone leaves from at 0 and sends them all.
        for (qsizetype i = frames.size() - 1; i >= 0; --i) {
            if (!frames.at(i).isUpdate) {
                from = i;
                break;
            }
        }
    }
    auto &events = m_container.notifier(chatEventsProvider);
    for (qsizetype i = from; i < frames.size(); ++i) {
        events.addEvent(
            std::make_shared<const NewMessageEvent>(*frames.at(i).message, frames.at(i).isUpdate));
    }
}

std::optional<ChatSocketService::DecodedFrame> ChatSocketService::decodeFrame(const QString &text)
{
    using Reader = platform::JsonFields;
    const QJsonObject frame = platform::readObject(text.toUtf8());
    const QString type = Reader::optionalText(frame, QStringLiteral("type"), QString());
    DecodedFrame decoded;
    if (type == QLatin1String("message_created") || type == QLatin1String("message_updated")) {
        const QJsonObject json = Reader::requiredObject(frame, QStringLiteral("message"));
        decoded.kind = DecodedFrame::Kind::Message;
        decoded.tempId = Reader::optionalText(json, QStringLiteral("temp_id"));
        decoded.message = Message::fromJson(json);
        decoded.pinUpdate =
            json.value(QStringLiteral("update_type")) == QJsonValue(QStringLiteral("pin"));
        // A pin is never a new message, whichever type carries it.
        decoded.isUpdate = type == QLatin1String("message_updated") || decoded.pinUpdate;
        return decoded;
    }
    if (type == QLatin1String("message_deleted")) {
        decoded.kind = DecodedFrame::Kind::Deleted;
        decoded.messageId = Reader::requiredText(frame, QStringLiteral("message_id"));
        decoded.channelId = Reader::requiredText(frame, QStringLiteral("channel_id"));
        return decoded;
    }
    if (type == QLatin1String("channel_created") || type == QLatin1String("channel_updated")
        || type == QLatin1String("channel_deleted")) {
        decoded.kind = DecodedFrame::Kind::Channels;
        return decoded;
    }
    // An unknown type is no error: handleFrame passes over it in silence, while on the worker path
    // takeDecoded logs it like an unreadable frame.
    return std::nullopt;
}

void ChatSocketService::applyFrame(const DecodedFrame &frame)
{
    switch (frame.kind) {
    case DecodedFrame::Kind::Message: {
        const Message &message = *frame.message;
        MessagesNotifier &target = m_container.notifier(messagesProvider(message.channel()));
        if (frame.pinUpdate)
            target.updatePinStatus(message);
        else
            target.handleWebSocketMessage(message, frame.tempId);
        m_container.notifier(chatEventsProvider)
            .addEvent(std::make_shared<const NewMessageEvent>(message, frame.isUpdate));
        break;
    }
    case DecodedFrame::Kind::Deleted:
        if (m_container.exists(messagesProvider(frame.channelId)))
            m_container.notifier(messagesProvider(frame.channelId)).removeMessage(frame.messageId);
        break;
    case DecodedFrame::Kind::Channels:
        m_container.invalidate(getTeamsProvider);
        break;
    }
}

void ChatSocketService::reloadAfterGap()
{
    try {
        // The returned task is not awaited: mergeNewest goes on by itself and swallows a failed
        // page fetch, so the catch below covers only the provider calls.
        if (m_container.exists(messagesProvider(m_channelId)))
            m_container.notifier(messagesProvider(m_channelId)).mergeNewest();
        m_container.invalidate(getTeamsProvider);
    } catch (...) {
        qCInfo(lcChatFeed) << "chat feed" << m_channelId << "could not reload after a gap";
    }
}

} // namespace pelorin::convo
