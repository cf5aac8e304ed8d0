#include "messages_notifier.h"

#include "convo/services/chat_providers.h"
#include "platform/date_format/clock.h"
#include "platform/state/provider_container.h"
#include "platform/url/url.h"

#include <QPointer>
#include <QSet>

namespace pelorin::convo {

using Page = platform::AsyncValue<MessagesPage>;

namespace {

QCoro::Task<PaginatedMessageResponse> fetchPage(std::shared_ptr<ChatService> service, QString url)
{
    co_return co_await service->getMessagesByUrl(std::move(url));
}

} // namespace

MessagesNotifier::MessagesNotifier(platform::Ref ref, QString channelId)
    : Notifier(std::move(ref), Page::loading())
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

QCoro::Task<void> MessagesNotifier::loadInitial()
{
    QPointer<MessagesNotifier> self(this);
    const quint64 generation = ++m_generation;
    setState(Page::loading());
    std::optional<PaginatedMessageResponse> response;
    std::exception_ptr failure;
    try {
        response = co_await fetchPage(ref().read(chatServiceProvider), firstPageUrl(m_channelId));
    } catch (...) {
        failure = std::current_exception();
    }
    // The holder may have dropped this notifier, or a later load replaced this one.
    if (!self || generation != m_generation)
        co_return;
    if (failure) {
        setState(Page::error(failure));
        co_return;
    }
    const bool hasMore = response->next.has_value();
    setState(
        Page::data(MessagesPage(std::move(response->results), response->next, false, hasMore)));
}

QCoro::Task<void> MessagesNotifier::loadMore()
{
    if (!state().hasValue() || state().isLoading())
        co_return;
    const MessagesPage &current = state().value();
    if (current.isLoadingMore() || !current.hasMore() || !current.nextUrl())
        co_return;
    QPointer<MessagesNotifier> self(this);
    const quint64 generation = m_generation;
    const QString url = *current.nextUrl();
    setState(Page::data(current.copyWith(std::nullopt, std::nullopt, true)));

    std::optional<PaginatedMessageResponse> response;
    try {
        response = co_await fetchPage(ref().read(chatServiceProvider), url);
    } catch (...) {
        response.reset();
    }
    if (!self || generation != m_generation || !state().hasValue() || state().isLoading())
        co_return;
    const MessagesPage &now = state().value();
    if (!response) {
        // Silent: the next request for more tries the same address again.
        setState(Page::data(now.copyWith(std::nullopt, std::nullopt, false)));
        co_return;
    }
    QList<Message> messages = now.messages();
    QSet<QString> held;
    for (const Message &message : std::as_const(messages))
        held.insert(message.id());
    for (Message &message : response->results) {
        if (!held.contains(message.id())) {
            held.insert(message.id());
            messages.append(std::move(message));
        }
    }
    const bool hasMore = response->next.has_value();
    setState(Page::data(now.copyWith(std::move(messages), response->next, false, hasMore)));
}

QCoro::Task<void> MessagesNotifier::mergeNewest()
{
    if (!state().hasValue() || state().isLoading()) {
        co_await loadInitial();
        co_return;
    }
    QPointer<MessagesNotifier> self(this);
    const quint64 generation = m_generation;
    std::optional<PaginatedMessageResponse> response;
    try {
        response = co_await fetchPage(ref().read(chatServiceProvider), firstPageUrl(m_channelId));
    } catch (...) {
        co_return;
    }
    if (!self || generation != m_generation)
        co_return;
    changeMessages([this, &response](QList<Message> &messages) {
        for (Message &message : response->results) {
            const std::optional<QString> tempId = message.tempId();
            mergeInto(messages, std::move(message), tempId);
        }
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
    setState(Page::data(page.copyWith(std::move(messages))));
}

void MessagesNotifier::addOptimisticMessage(Message message)
{
    changeMessages([&message](QList<Message> &messages) { messages.append(std::move(message)); });
}

void MessagesNotifier::handleWebSocketMessage(Message message, std::optional<QString> tempId)
{
    changeMessages([this, &message, &tempId](QList<Message> &messages) {
        mergeInto(messages, std::move(message), tempId);
    });
}

void MessagesNotifier::mergeInto(QList<Message> &messages,
                                 Message message,
                                 const std::optional<QString> &tempId) const
{
    // Only the signed-in user's own copy may be replaced through a temporary id, so another
    // sender's message cannot overwrite it.
    if (tempId && !tempId->isEmpty() && message.sender().id() == signedInUserId()) {
        for (Message &held : messages) {
            if (held.id() == *tempId) {
                held = std::move(message);
                return;
            }
        }
    }
    for (Message &held : messages) {
        if (held.id() == message.id()) {
            held = std::move(message);
            return;
        }
    }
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
        messages.removeIf([&messageId](const Message &held) { return held.id() == messageId; });
    });
}

void MessagesNotifier::updateMessage(QString messageId,
                                     const std::function<Message(const Message &)> &transform)
{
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
