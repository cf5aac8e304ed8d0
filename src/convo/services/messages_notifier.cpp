#include "messages_notifier.h"

#include "convo/services/chat_providers.h"
#include "platform/date_format/clock.h"
#include "platform/state/provider_container.h"
#include "platform/url/url.h"

#include <QPointer>
#include <QSet>

namespace pelorin::convo {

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
    std::shared_ptr<ChatService> service = ref().read(chatServiceProvider);
    QString address = url.value_or(firstPageUrl(m_channelId));
    co_return co_await service->getMessagesByUrl(std::move(address));
}

QList<Message> MessagesNotifier::joined(QList<Message> held, QList<Message> more) const
{
    // Pages can overlap when messages arrive between requests.
    QSet<QString> ids;
    for (const Message &message : std::as_const(held))
        ids.insert(message.id());
    for (Message &message : more) {
        if (!ids.contains(message.id())) {
            ids.insert(message.id());
            held.append(std::move(message));
        }
    }
    return held;
}

QCoro::Task<void> MessagesNotifier::mergeNewest()
{
    if (!state().hasValue() || state().isLoading()) {
        co_await loadInitial();
        co_return;
    }
    QPointer<MessagesNotifier> self(this);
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
    setState(Value::data(page.copyWith(std::move(messages))));
}

void MessagesNotifier::addOptimisticMessage(Message message)
{
    changeMessages([&message](QList<Message> &messages) { messages.append(std::move(message)); });
}

void MessagesNotifier::handleWebSocketMessage(Message message, std::optional<QString> tempId)
{
    if (tempId && !tempId->isEmpty() && message.sender().id() == signedInUserId())
        m_confirmedSends.insert(*tempId);
    changeMessages([this, &message, &tempId](QList<Message> &messages) {
        mergeInto(messages, std::move(message), tempId);
    });
}

bool MessagesNotifier::takeConfirmedSend(const QString &tempId)
{
    return m_confirmedSends.remove(tempId);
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
