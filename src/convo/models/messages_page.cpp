/*
 * Produces changed copies of a channel's message page by handing the optional values to the base
 * template, naming MessagesPage so the copy keeps its type.
 */
#include "messages_page.h"

namespace pelorin::convo {

MessagesPage MessagesPage::copyWith(std::optional<QList<Message>> messages,
                                    std::optional<QString> nextUrl,
                                    std::optional<bool> isLoadingMore,
                                    std::optional<bool> hasMore) const
{
    return replaced<MessagesPage>(std::move(messages), std::move(nextUrl), isLoadingMore, hasMore);
}

} // namespace pelorin::convo
