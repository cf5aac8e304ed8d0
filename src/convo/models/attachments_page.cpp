#include "attachments_page.h"

namespace pelorin::convo {

AttachmentsPage::AttachmentsPage(QList<Attachment> attachments,
                                 std::optional<QString> nextUrl,
                                 bool isLoadingMore,
                                 bool hasMore)
    : m_attachments(std::move(attachments))
    , m_nextUrl(std::move(nextUrl))
    , m_isLoadingMore(isLoadingMore)
    , m_hasMore(hasMore)
{}

AttachmentsPage AttachmentsPage::copyWith(bool isLoadingMore,
                                          std::optional<QList<Attachment>> attachments,
                                          std::optional<QString> nextUrl,
                                          std::optional<bool> hasMore) const
{
    return AttachmentsPage(attachments ? std::move(*attachments) : m_attachments,
                           nextUrl ? std::move(nextUrl) : m_nextUrl,
                           isLoadingMore,
                           hasMore.value_or(m_hasMore));
}

} // namespace pelorin::convo
