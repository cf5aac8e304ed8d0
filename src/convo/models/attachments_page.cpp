/*
 * Names AttachmentsPage as the result type for the shared replaced, so callers get this type back.
 */
#include "attachments_page.h"

namespace pelorin::convo {

AttachmentsPage AttachmentsPage::copyWith(bool isLoadingMore,
                                          std::optional<QList<Attachment>> attachments,
                                          std::optional<QString> nextUrl,
                                          std::optional<bool> hasMore) const
{
    // The loading flag goes third here, though copyWith takes it first.
    return replaced<AttachmentsPage>(
        std::move(attachments), std::move(nextUrl), isLoadingMore, hasMore);
}

} // namespace pelorin::convo
