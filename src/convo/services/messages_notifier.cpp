#include "messages_notifier.h"

#include "convo/services/chat_providers.h"
#include "platform/state/provider_container.h"
#include "platform/url/url.h"

#include <QPointer>

namespace pelorin::convo {

using Page = platform::AsyncValue<MessagesPage>;

MessagesNotifier::MessagesNotifier(platform::Ref ref, QString channelId)
    : Notifier(std::move(ref), Page::loading())
    , m_channelId(std::move(channelId))
{
    loadInitial();
}

QCoro::Task<void> MessagesNotifier::loadInitial()
{
    QPointer<MessagesNotifier> self(this);
    setState(Page::loading());
    const QString firstPage = QStringLiteral("/chat/messages/?channel=")
                              + platform::Url::encodeQueryValue(m_channelId)
                              + QStringLiteral("&page_size=50");
    std::optional<PaginatedMessageResponse> response;
    std::exception_ptr failure;
    try {
        auto service = ref().read(chatServiceProvider);
        response = co_await service->getMessagesByUrl(firstPage);
    } catch (...) {
        failure = std::current_exception();
    }
    // The holder may have dropped this notifier while the page loaded.
    if (!self)
        co_return;
    if (failure) {
        setState(Page::error(failure));
        co_return;
    }
    const bool hasMore = response->next.has_value();
    setState(
        Page::data(MessagesPage(std::move(response->results), response->next, false, hasMore)));
}

} // namespace pelorin::convo
