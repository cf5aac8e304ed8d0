#pragma once

#include "meetings/models/meeting_room.h"

#include <QList>
#include <QString>

#include <optional>

namespace pelorin::meetings {

/// The rooms loaded so far, five to a page.
struct RoomsState
{
    /// The fields a copy changes; absent ones keep their value.
    struct Change
    {
        std::optional<QList<MeetingRoom>> rooms{};
        std::optional<bool> isLoading{};
        std::optional<QString> error{};
        std::optional<bool> hasMore{};
        /// Sets the error to none, whatever error is given.
        bool clearError = false;
    };

    QList<MeetingRoom> rooms;
    bool isLoading = false;
    std::optional<QString> error{};
    bool hasMore = true;

    /// This state with the given fields replaced.
    RoomsState copyWith(Change change) const
    {
        RoomsState next = *this;
        if (change.rooms)
            next.rooms = std::move(*change.rooms);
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
