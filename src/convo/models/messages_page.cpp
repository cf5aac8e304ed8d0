#include "messages_page.h"

namespace pelorin::convo {

MessagesPage::MessagesPage(QList<Message> messages,
                           std::optional<QString> nextUrl,
                           bool isLoadingMore,
                           bool hasMore)
    : m_messages(std::move(messages))
    , m_nextUrl(std::move(nextUrl))
    , m_isLoadingMore(isLoadingMore)
    , m_hasMore(hasMore)
{}

MessagesPage MessagesPage::copyWith(std::optional<QList<Message>> messages,
                                    std::optional<QString> nextUrl,
                                    std::optional<bool> isLoadingMore,
                                    std::optional<bool> hasMore) const
{
    return MessagesPage(messages ? std::move(*messages) : m_messages,
                        nextUrl ? std::move(nextUrl) : m_nextUrl,
                        isLoadingMore.value_or(m_isLoadingMore),
                        hasMore.value_or(m_hasMore));
}

} // namespace pelorin::convo
