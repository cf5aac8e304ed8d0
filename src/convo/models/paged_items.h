#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace pelorin::convo {

/// The loaded items of one channel's paged list (its messages, its files) with the paging state.
template <typename ItemType>
class PagedItems
{
public:
    using Item = ItemType;

    PagedItems(QList<Item> items, std::optional<QString> nextUrl, bool isLoadingMore, bool hasMore)
        : m_items(std::move(items))
        , m_nextUrl(std::move(nextUrl))
        , m_isLoadingMore(isLoadingMore)
        , m_hasMore(hasMore)
    {}

    const QList<Item> &items() const { return m_items; }
    /// The address of the next page.
    std::optional<QString> nextUrl() const { return m_nextUrl; }
    /// Whether a further page is being fetched.
    bool isLoadingMore() const { return m_isLoadingMore; }
    /// Whether the last page fetched named a next page.
    bool hasMore() const { return m_hasMore; }

protected:
    /// A copy of this page (a Page) with each given value replaced; a none value leaves its
    /// field as it is, so the next-page address cannot be cleared this way.
    template <typename Page>
    Page replaced(std::optional<QList<Item>> items,
                  std::optional<QString> nextUrl,
                  std::optional<bool> isLoadingMore,
                  std::optional<bool> hasMore) const
    {
        Page copy(static_cast<const Page &>(*this));
        if (items)
            copy.m_items = std::move(*items);
        if (nextUrl)
            copy.m_nextUrl = std::move(nextUrl);
        copy.m_isLoadingMore = isLoadingMore.value_or(m_isLoadingMore);
        copy.m_hasMore = hasMore.value_or(m_hasMore);
        return copy;
    }

private:
    QList<Item> m_items;
    std::optional<QString> m_nextUrl;
    bool m_isLoadingMore = false;
    bool m_hasMore = false;
};

} // namespace pelorin::convo
