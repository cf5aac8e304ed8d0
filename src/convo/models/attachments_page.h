#pragma once

#include "convo/models/attachment.h"

#include <QList>
#include <QString>

#include <optional>

namespace pelorin::convo {

/// The loaded files of one channel with their paging state.
class AttachmentsPage
{
public:
    using Item = Attachment;

    AttachmentsPage(QList<Attachment> attachments,
                    std::optional<QString> nextUrl,
                    bool isLoadingMore,
                    bool hasMore);

    /// A copy with the loading-more flag and each given value replaced; a none value leaves
    /// its field as it is, so the next-page address cannot be cleared this way.
    AttachmentsPage copyWith(bool isLoadingMore,
                             std::optional<QList<Attachment>> attachments = std::nullopt,
                             std::optional<QString> nextUrl = std::nullopt,
                             std::optional<bool> hasMore = std::nullopt) const;

    const QList<Attachment> &attachments() const { return m_attachments; }
    const QList<Attachment> &items() const { return m_attachments; }
    /// The address of the next page.
    std::optional<QString> nextUrl() const { return m_nextUrl; }
    /// Whether a further page is being fetched.
    bool isLoadingMore() const { return m_isLoadingMore; }
    /// Whether the last page fetched named a next page.
    bool hasMore() const { return m_hasMore; }

private:
    QList<Attachment> m_attachments;
    std::optional<QString> m_nextUrl;
    bool m_isLoadingMore = false;
    bool m_hasMore = false;
};

} // namespace pelorin::convo
