#pragma once

#include "convo/models/attachment.h"
#include "convo/models/paged_items.h"

namespace pelorin::convo {

/// The loaded files of one channel with their paging state.
class AttachmentsPage : public PagedItems<Attachment>
{
public:
    using PagedItems::PagedItems;

    /// A copy with the loading-more flag and each given value replaced; a none value leaves
    /// its field as it is, so the next-page address cannot be cleared this way.
    AttachmentsPage copyWith(bool isLoadingMore,
                             std::optional<QList<Attachment>> attachments = std::nullopt,
                             std::optional<QString> nextUrl = std::nullopt,
                             std::optional<bool> hasMore = std::nullopt) const;

    const QList<Attachment> &attachments() const { return items(); }
};

} // namespace pelorin::convo
