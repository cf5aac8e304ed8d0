#pragma once

#include "global/models/notification_filter.h"
#include "global/models/notification_model.h"

#include <QList>
#include <QString>

#include <optional>

namespace pelorin::global {

/// What the notification menu shows: the loaded list, the chosen filter and the load state.
struct NotificationState
{
    /// In the backend's order.
    QList<NotificationModel> items;
    NotificationFilter filter = NotificationFilter::all;
    bool isLoading = false;
    /// The text of the last failed load.
    std::optional<QString> error;

    /// The items the filter lets through, in order.
    QList<NotificationModel> filteredItems() const;
    /// How many items are unread.
    int unreadCount() const;

    /// A copy in which every given argument replaces its field; clearError drops the error
    /// (it wins over a given error).
    NotificationState copyWith(std::optional<QList<NotificationModel>> newItems = std::nullopt,
                               std::optional<NotificationFilter> newFilter = std::nullopt,
                               std::optional<bool> newIsLoading = std::nullopt,
                               std::optional<QString> newError = std::nullopt,
                               bool clearError = false) const;

    bool operator==(const NotificationState &other) const = default;
};

} // namespace pelorin::global
