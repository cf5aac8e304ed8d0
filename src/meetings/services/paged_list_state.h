#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace pelorin::meetings {

/// What a list loaded a page at a time holds besides its entries: whether a page is loading,
/// whether more pages remain, and the failure of the last load. State keeps the entries in its
/// own named list and gives them to copyWith through its static items(State &).
template <typename State, typename Item>
struct PagedListState
{
    /// The fields a copy changes; absent ones keep their value.
    struct Change
    {
        std::optional<QList<Item>> items{};
        std::optional<bool> isLoading{};
        std::optional<bool> hasMore{};
        std::optional<QString> error{};
        /// Sets the error to none, whatever error is given.
        bool clearError = false;
    };

    bool isLoading = false;
    bool hasMore = true;
    std::optional<QString> error{};

    /// This state with the given fields replaced.
    State copyWith(Change change) const
    {
        State next = static_cast<const State &>(*this);
        if (change.items)
            State::items(next) = std::move(*change.items);
        if (change.isLoading)
            next.isLoading = *change.isLoading;
        if (change.hasMore)
            next.hasMore = *change.hasMore;
        if (change.clearError)
            next.error.reset();
        else if (change.error)
            next.error = std::move(change.error);
        return next;
    }
};

} // namespace pelorin::meetings
