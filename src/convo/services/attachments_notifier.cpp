#include "attachments_notifier.h"

#include "convo/services/chat_providers.h"
#include "platform/state/provider_container.h"

#include <QPointer>

namespace pelorin::convo {

using Page = platform::AsyncValue<AttachmentsPage>;

namespace {

QCoro::Task<PaginatedResponse<Attachment>> fetchFirst(std::shared_ptr<ChatService> service,
                                                      QString channelId)
{
    co_return co_await service->getAttachmentsPage(std::move(channelId));
}

QCoro::Task<PaginatedResponse<Attachment>> fetchNext(std::shared_ptr<ChatService> service,
                                                     QString url)
{
    co_return co_await service->getAttachmentsPageByUrl(std::move(url));
}

} // namespace

AttachmentsNotifier::AttachmentsNotifier(platform::Ref ref, QString channelId)
    : Notifier(std::move(ref), Page::loading())
    , m_channelId(std::move(channelId))
{
    loadFirst();
}

QCoro::Task<void> AttachmentsNotifier::loadFirst()
{
    QPointer<AttachmentsNotifier> self(this);
    std::optional<PaginatedResponse<Attachment>> response;
    std::exception_ptr failure;
    try {
        response = co_await fetchFirst(ref().read(chatServiceProvider), m_channelId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        setState(Page::error(failure));
        co_return;
    }
    const bool hasMore = response->next.has_value();
    setState(
        Page::data(AttachmentsPage(std::move(response->results), response->next, false, hasMore)));
}

QCoro::Task<void> AttachmentsNotifier::loadMore()
{
    if (!state().hasValue() || state().isLoading())
        co_return;
    const AttachmentsPage &current = state().value();
    if (current.isLoadingMore() || !current.hasMore() || !current.nextUrl())
        co_return;
    QPointer<AttachmentsNotifier> self(this);
    const QString url = *current.nextUrl();
    setState(Page::data(current.copyWith(true)));

    std::optional<PaginatedResponse<Attachment>> response;
    try {
        response = co_await fetchNext(ref().read(chatServiceProvider), url);
    } catch (...) {
        response.reset();
    }
    if (!self || !state().hasValue())
        co_return;
    const AttachmentsPage &now = state().value();
    if (!response) {
        setState(Page::data(now.copyWith(false)));
        co_return;
    }
    QList<Attachment> attachments = now.attachments();
    attachments.append(response->results);
    const bool hasMore = response->next.has_value();
    setState(Page::data(now.copyWith(false, std::move(attachments), response->next, hasMore)));
}

} // namespace pelorin::convo
