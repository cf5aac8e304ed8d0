/*
 * Holds the loaded messages of one channel as provider state and changes them as pages, socket
 * pushes and local edits come in. A change copies the held list, alters the copy and sets it as
 * the new state; without a loaded list, or during a load, it is dropped. mergeMessages adds and
 * replaces while keeping the id index in step, and changeMessages leaves the index to be rebuilt.
 * Both rely on revision() moving with the state, as it decides whether the index still fits.
 */
#include "messages_notifier.h"

#include "convo/services/chat_providers.h"
#include "platform/date_format/clock.h"
#include "platform/state/provider_container.h"
#include "platform/url/url.h"

#include <QPointer>

namespace pelorin::convo {

namespace {

/// The temporary ids of the signed-in user's messages among messages.
QStringList ownTempIds(const QList<Message> &messages, const std::optional<QString> &userId)
{
    QStringList found;
    if (!userId)
        return found;
    // Temporary ids are made from the clock, so another user's message may hold the same one; only
    // the sender tells them apart.
    for (const Message &message : messages) {
        const std::optional<QString> tempId = message.tempId();
        if (tempId && !tempId->isEmpty() && message.sender().id() == *userId)
            found.append(*tempId);
    }
    return found;
}

} // namespace

MessagesNotifier::MessagesNotifier(platform::Ref ref, QString channelId)
    : PagedNotifier(std::move(ref))
    , m_channelId(std::move(channelId))
{
    loadInitial();
}

QString MessagesNotifier::firstPageUrl(const QString &channelId)
{
    return QStringLiteral("/chat/messages/?")
           + platform::Url::query({{QStringLiteral("channel"), channelId},
                                   {QStringLiteral("page_size"), QStringLiteral("50")}},
                                  platform::Url::QueryStyle::FormKeepEmpty);
}

QString MessagesNotifier::temporaryId()
{
    return QStringLiteral("temp-")
           + QString::number(platform::Clock::current().now().toMSecsSinceEpoch());
}

QCoro::Task<platform::PaginatedResponse<Message>>
MessagesNotifier::fetchPage(std::optional<QString> url)
{
    // All that is needed after co_await is taken into locals first, since the notifier may be
    // destroyed while the request runs; no member is touched afterwards.
    std::shared_ptr<ChatService> service = ref().read(chatServiceProvider);
    std::shared_ptr<PendingSends> sends = ref().read(pendingSendsProvider);
    const std::optional<QString> userId = signedInUserId();
    const QString channelId = m_channelId;
    QString address = url.value_or(firstPageUrl(m_channelId));
    platform::PaginatedResponse<Message> page =
        co_await service->getMessagesByUrl(std::move(address));
    // A page holding the stored copy of a send (a reload after a gap in the feed, a holder made
    // anew) confirms that send as its echo would.
    sends->confirm(channelId, ownTempIds(page.results, userId));
    co_return page;
}

QList<Message> MessagesNotifier::joined(QList<Message> held, QList<Message> more) const
{
    // Pages can overlap when messages arrive between requests.
    indexOf(held);
    held.reserve(held.size() + more.size());
    for (Message &message : more) {
        // The held copy wins: held a, b with more b, c gives a, b, c. The row is the size before
        // the append.
        if (!m_index.rows.contains(message.id())) {
            m_index.rows.insert(message.id(), held.size());
            held.append(std::move(message));
        }
    }
    // The joined list is not the state yet: the index is made again when next asked.
    m_index.revision.reset();
    return held;
}

void MessagesNotifier::indexOf(const QList<Message> &messages) const
{
    // Goes by the revision alone and does not look at messages, so callers must pass the list of
    // the current state.
    if (m_index.revision == revision())
        return;
    m_index.rows.clear();
    m_index.rows.reserve(messages.size());
    // The first of several with one id, as a scan finds.
    for (qsizetype i = 0; i < messages.size(); ++i) {
        if (!m_index.rows.contains(messages.at(i).id()))
            m_index.rows.insert(messages.at(i).id(), i);
    }
    m_index.revision = revision();
}

qsizetype MessagesNotifier::find(const QList<Message> &messages, const QString &id) const
{
    const auto found = m_index.rows.constFind(id);
    if (found == m_index.rows.constEnd())
        return -1;
    const qsizetype at = *found;
    // The row is checked against the list given: an index that does not fit gives -1, as if not
    // held, rather than a wrong message or a read past the end.
    return at < messages.size() && messages.at(at).id() == id ? at : -1;
}

QCoro::Task<void> MessagesNotifier::mergeNewest()
{
    if (!state().hasValue() || state().isLoading()) {
        co_await loadInitial();
        co_return;
    }
    QPointer<MessagesNotifier> self(this);
    // A generation that moved during the wait means the page was fetched for an earlier load, so
    // it is dropped. self is checked first, as generation() needs a living notifier.
    const quint64 loaded = generation();
    const std::optional<QString> firstPage;
    std::optional<platform::PaginatedResponse<Message>> response;
    try {
        response = co_await fetchPage(firstPage);
    } catch (...) {
        co_return;
    }
    if (!self || loaded != generation())
        co_return;
    mergeMessages([this, &response](QList<Message> &messages) {
        const std::optional<QString> userId = signedInUserId();
        for (Message &message : response->results) {
            // Copied before the message is moved in the next call, whose arguments are evaluated
            // in no fixed order.
            const std::optional<QString> tempId = message.tempId();
            mergeInto(messages, std::move(message), tempId, userId);
        }
        return true;
    });
}

template <typename Fn>
void MessagesNotifier::changeMessages(Fn change)
{
    if (!state().hasValue() || state().isLoading())
        return;
    const MessagesPage &page = state().value();
    QList<Message> messages = page.messages();
    change(messages);
    // The state is set even if change found nothing. The index keeps its old stamp, so the next
    // indexOf makes it anew.
    setState(Value::data(page.copyWith(std::move(messages))));
}

template <typename Fn>
void MessagesNotifier::mergeMessages(Fn change)
{
    if (!state().hasValue() || state().isLoading())
        return;
    const MessagesPage &page = state().value();
    indexOf(page.messages());
    QList<Message> messages = page.messages();
    // change must keep m_index.rows in step with the list it alters, and return false if it
    // altered nothing.
    const bool changed = change(messages);
    if (!changed) {
        // The change may have moved the index before it gave up.
        m_index.revision.reset();
        return;
    }
    setState(Value::data(page.copyWith(std::move(messages))));
    // The index was kept up to date with the list now held.
    m_index.revision = revision();
}

void MessagesNotifier::addOptimisticMessage(Message message)
{
    mergeMessages([this, &message](QList<Message> &messages) {
        // mergeInto looks for the temporary id among message ids, so the echo replaces this copy
        // only if the message has its temporary id as its id. With 3 messages held, the new row is
        // 3.
        if (!m_index.rows.contains(message.id()))
            m_index.rows.insert(message.id(), messages.size());
        messages.append(std::move(message));
        return true;
    });
}

void MessagesNotifier::handleWebSocketMessage(Message message, std::optional<QString> tempId)
{
    QList<PushedMessage> pushed;
    pushed.append({std::move(message), std::move(tempId)});
    handleWebSocketMessages(std::move(pushed));
}

void MessagesNotifier::handleWebSocketMessages(QList<PushedMessage> pushed)
{
    if (pushed.isEmpty())
        return;
    const std::optional<QString> userId = signedInUserId();
    const std::shared_ptr<PendingSends> sends = ref().read(pendingSendsProvider);
    QStringList confirmed;
    // Gathered before the merge, which moves the messages out of pushed. With nobody signed in no
    // sender matches, as an empty optional equals no string.
    for (const PushedMessage &one : pushed) {
        if (one.tempId && !one.tempId->isEmpty() && one.message.sender().id() == userId)
            confirmed.append(*one.tempId);
    }
    mergeMessages([this, &pushed, &userId](QList<Message> &messages) {
        for (PushedMessage &one : pushed)
            mergeInto(messages, std::move(one.message), one.tempId, userId);
        return true;
    });
    // Runs even if the merge was dropped for a running load: the echo alone shows that the send
    // arrived.
    sends->confirm(m_channelId, confirmed);
}

void MessagesNotifier::mergeInto(QList<Message> &messages,
                                 Message message,
                                 const std::optional<QString> &tempId,
                                 const std::optional<QString> &userId) const
{
    // Found by id through the index, which moves with a replaced temporary copy and an append.
    // Only the signed-in user's own copy may be replaced through a temporary id, so another
    // sender's message cannot overwrite it.
    if (tempId && !tempId->isEmpty() && message.sender().id() == userId) {
        // With temp-5 held at row 2, an echo with id 91 and temporary id temp-5 takes row 2 and
        // the index trades temp-5 for 91, so the message keeps its place.
        const qsizetype at = find(messages, *tempId);
        if (at >= 0) {
            m_index.rows.remove(*tempId);
            if (!m_index.rows.contains(message.id()))
                m_index.rows.insert(message.id(), at);
            messages[at] = std::move(message);
            return;
        }
    }
    // Reached for other senders' messages and when no temporary copy is held. A message pushed
    // twice replaces itself here instead of showing twice.
    const qsizetype at = find(messages, message.id());
    if (at >= 0) {
        messages[at] = std::move(message);
        return;
    }
    m_index.rows.insert(message.id(), messages.size());
    messages.append(std::move(message));
}

void MessagesNotifier::updatePinStatus(Message message)
{
    changeMessages([&message](QList<Message> &messages) {
        for (Message &held : messages) {
            if (held.id() == message.id())
                held = message;
        }
    });
}

void MessagesNotifier::removeMessage(QString messageId)
{
    changeMessages([&messageId](QList<Message> &messages) {
        // Removing row 1 of 4 moves the two rows after it up, so this goes through changeMessages,
        // which lets the index be rebuilt.
        messages.removeIf([&messageId](const Message &held) { return held.id() == messageId; });
    });
}

void MessagesNotifier::updateMessage(QString messageId,
                                     const std::function<Message(const Message &)> &transform)
{
    // transform runs before this returns, so it may capture locals by reference.
    changeMessages([&messageId, &transform](QList<Message> &messages) {
        for (Message &held : messages) {
            if (held.id() == messageId)
                held = transform(held);
        }
    });
}

void MessagesNotifier::updateMessageReaction(QString messageId, QString emoji)
{
    const std::optional<QString> userId = signedInUserId();
    if (!userId)
        return;
    updateMessage(messageId, [&emoji, &userId](const Message &message) {
        QList<Reaction> reactions = message.reactions();
        // A toggle: the user's own reaction with this emoji is taken away if present, else added.
        // The match is by emoji and user, so the temporary id given below does not matter to the
        // next toggle.
        for (qsizetype i = 0; i < reactions.size(); ++i) {
            if (reactions.at(i).emoji() == emoji && reactions.at(i).user() == *userId) {
                reactions.removeAt(i);
                return message.copyWith(std::nullopt, std::move(reactions));
            }
        }
        reactions.append(Reaction(temporaryId(), emoji, *userId));
        return message.copyWith(std::nullopt, std::move(reactions));
    });
}

std::optional<QString> MessagesNotifier::signedInUserId() const
{
    return ref().read(currentUserIdProvider);
}

} // namespace pelorin::convo
