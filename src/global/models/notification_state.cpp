/*
 * Derives the menu's list and unread count from a state, and makes changed copies while the state
 * itself stays as it is.
 */
#include "notification_state.h"

#include <algorithm>

namespace pelorin::global {

QList<NotificationModel> NotificationState::filteredItems() const
{
    if (filter == NotificationFilter::all)
        return items;
    // With "all" handled above, one flag tells the two remaining filters apart.
    const bool wantRead = filter == NotificationFilter::read;
    QList<NotificationModel> result;
    for (const NotificationModel &item : items) {
        if (item.read == wantRead)
            result.append(item);
    }
    return result;
}

int NotificationState::unreadCount() const
{
    // Counts over all items, whatever the filter hides.
    return int(std::count_if(
        items.cbegin(), items.cend(), [](const NotificationModel &item) { return !item.read; }));
}

NotificationState NotificationState::copyWith(std::optional<QList<NotificationModel>> newItems,
                                              std::optional<NotificationFilter> newFilter,
                                              std::optional<bool> newIsLoading,
                                              std::optional<QString> newError,
                                              bool clearError) const
{
    NotificationState copy = *this;
    if (newItems)
        copy.items = std::move(*newItems);
    if (newFilter)
        copy.filter = *newFilter;
    if (newIsLoading)
        copy.isLoading = *newIsLoading;
    // An absent newError means "keep the old one", so dropping the error needs its own flag.
    if (clearError)
        copy.error.reset();
    else if (newError)
        copy.error = std::move(newError);
    return copy;
}

} // namespace pelorin::global
