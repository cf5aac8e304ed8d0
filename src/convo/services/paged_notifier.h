#pragma once

#include "platform/json/paginated_response.h"
#include "platform/state/async_value.h"
#include "platform/state/notifier.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

#include <exception>
#include <optional>
#include <utility>

namespace pelorin::convo {

/// A channel's list that arrives in pages named by address (its messages, its files): loading,
/// the pages loaded so far, or the error of the first page. One request for more runs at a
/// time, and each load carries a generation: the reply of a load that a later loadInitial
/// superseded is dropped. Page is built from (items, next address, loading more, has more) and
/// names its Item.
template <typename Page>
class PagedNotifier : public platform::Notifier<platform::AsyncValue<Page>>
{
public:
    using Item = typename Page::Item;

    /// Sets loading, then the first page as data (more pages exactly when the reply names a
    /// next page) or the failure as error. Never throws; a later loadInitial makes this one's
    /// reply count for nothing.
    QCoro::Task<void> loadInitial();
    /// Fetches the next page and joins its items to the held ones; on failure only clears the
    /// loading-more flag, so the next request tries the same address again. Does nothing
    /// unless data with more pages and no fetch running. Never throws.
    QCoro::Task<void> loadMore();

protected:
    using Value = platform::AsyncValue<Page>;

    /// Starts loading; the subclass's constructor calls loadInitial.
    explicit PagedNotifier(platform::Ref ref)
        : platform::Notifier<Value>(std::move(ref), Value::loading())
    {}

    /// The first page when url is none, else the page at url. Touches no member after its
    /// first suspension: the notifier may be dropped meanwhile.
    virtual QCoro::Task<platform::PaginatedResponse<Item>>
    fetchPage(std::optional<QString> url) = 0;
    /// The held items with a further page's items joined: appended unless a subclass says
    /// otherwise.
    virtual QList<Item> joined(QList<Item> held, QList<Item> more) const
    {
        held.append(std::move(more));
        return held;
    }

    /// The generation of the last loadInitial.
    quint64 generation() const { return m_generation; }
    /// Bumped on every change of the state, loads and the subclass's own changes alike: what
    /// was worked out from one state knows by it whether the state is still that one.
    quint64 revision() const { return m_revision; }
    /// Replaces the state as Notifier does, bumping the revision; it hides Notifier's own, so
    /// no change goes past the count.
    void setState(Value next)
    {
        ++m_revision;
        platform::Notifier<Value>::setState(std::move(next));
    }
    template <typename Fn>
    void updateState(Fn fn)
    {
        setState(fn(this->state()));
    }

private:
    quint64 m_generation = 0;
    quint64 m_revision = 0;
};

template <typename Page>
QCoro::Task<void> PagedNotifier<Page>::loadInitial()
{
    QPointer<PagedNotifier> self(this);
    const quint64 generation = ++m_generation;
    this->setState(Value::loading());
    const std::optional<QString> firstPage;
    std::optional<platform::PaginatedResponse<Item>> response;
    std::exception_ptr failure;
    try {
        response = co_await fetchPage(firstPage);
    } catch (...) {
        failure = std::current_exception();
    }
    // The holder may have dropped this notifier, or a later load replaced this one.
    if (!self || generation != m_generation)
        co_return;
    if (failure) {
        this->setState(Value::error(failure));
        co_return;
    }
    const bool hasMore = response->next.has_value();
    this->setState(Value::data(Page(std::move(response->results), response->next, false, hasMore)));
}

template <typename Page>
QCoro::Task<void> PagedNotifier<Page>::loadMore()
{
    if (!this->state().hasValue() || this->state().isLoading())
        co_return;
    const Page &current = this->state().value();
    if (current.isLoadingMore() || !current.hasMore() || !current.nextUrl())
        co_return;
    QPointer<PagedNotifier> self(this);
    const quint64 generation = m_generation;
    const std::optional<QString> url = current.nextUrl();
    this->setState(Value::data(Page(current.items(), current.nextUrl(), true, current.hasMore())));

    std::optional<platform::PaginatedResponse<Item>> response;
    try {
        response = co_await fetchPage(url);
    } catch (...) {
        response.reset();
    }
    if (!self || generation != m_generation || !this->state().hasValue()
        || this->state().isLoading())
        co_return;
    const Page &now = this->state().value();
    if (!response) {
        this->setState(Value::data(Page(now.items(), now.nextUrl(), false, now.hasMore())));
        co_return;
    }
    const bool hasMore = response->next.has_value();
    // A page that names no next one leaves the held address as it is.
    std::optional<QString> next = response->next ? response->next : now.nextUrl();
    QList<Item> items = joined(now.items(), std::move(response->results));
    this->setState(Value::data(Page(std::move(items), std::move(next), false, hasMore)));
}

} // namespace pelorin::convo
