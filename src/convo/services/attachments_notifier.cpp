/*
 * Supplies the pages of one channel's attachments to the paging base class, which starts at
 * construction and gets each page through fetchPage.
 */
#include "attachments_notifier.h"

#include "convo/services/chat_providers.h"
#include "platform/state/provider_container.h"

namespace pelorin::convo {

AttachmentsNotifier::AttachmentsNotifier(platform::Ref ref, QString channelId)
    : PagedNotifier(std::move(ref))
    , m_channelId(std::move(channelId))
{
    // Called here rather than in the base constructor, where the virtual fetchPage would not reach
    // this override and m_channelId would not be set.
    loadInitial();
}

QCoro::Task<platform::PaginatedResponse<Attachment>>
AttachmentsNotifier::fetchPage(std::optional<QString> url)
{
    std::shared_ptr<ChatService> service = ref().read(chatServiceProvider);
    // No url means the first page, asked for by channel id; the id is copied so that the move
    // leaves the member intact.
    if (!url) {
        QString channelId = m_channelId;
        co_return co_await service->getAttachmentsPage(std::move(channelId));
    }
    co_return co_await service->getAttachmentsPageByUrl(std::move(*url));
}

} // namespace pelorin::convo
