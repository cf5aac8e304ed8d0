#pragma once

#include "convo/models/message.h"

#include <QList>
#include <QString>

#include <optional>

namespace pelorin::convo {

/// The loaded messages of one channel with its paging state.
class MessagesPage
{
public:
    using Item = Message;

    MessagesPage(QList<Message> messages,
                 std::optional<QString> nextUrl,
                 bool isLoadingMore,
                 bool hasMore);

    /// A copy with each given value replaced; a none value leaves its field as it is, so the
    /// next-page address cannot be cleared this way.
    MessagesPage copyWith(std::optional<QList<Message>> messages,
                          std::optional<QString> nextUrl = std::nullopt,
                          std::optional<bool> isLoadingMore = std::nullopt,
                          std::optional<bool> hasMore = std::nullopt) const;

    const QList<Message> &messages() const { return m_messages; }
    const QList<Message> &items() const { return m_messages; }
    /// The address of the next older page.
    std::optional<QString> nextUrl() const { return m_nextUrl; }
    /// Whether a further page is being fetched.
    bool isLoadingMore() const { return m_isLoadingMore; }
    /// Whether the last page fetched named a next page.
    bool hasMore() const { return m_hasMore; }

private:
    QList<Message> m_messages;
    std::optional<QString> m_nextUrl;
    bool m_isLoadingMore = false;
    bool m_hasMore = false;
};

} // namespace pelorin::convo
