#pragma once

#include "meetings/models/meeting_history_model.h"

#include <QList>
#include <QString>

#include <optional>

namespace pelorin::meetings {

/// The meeting history loaded so far, twenty entries to a page.
struct MeetingHistoryState
{
    /// The fields a copy changes; absent ones keep their value.
    struct Change
    {
        std::optional<QList<MeetingHistoryModel>> meetings{};
        std::optional<bool> isLoading{};
        std::optional<bool> hasMore{};
        std::optional<QString> error{};
        /// Sets the error to none, whatever error is given.
        bool clearError = false;
    };

    QList<MeetingHistoryModel> meetings;
    bool isLoading = false;
    bool hasMore = true;
    std::optional<QString> error{};

    /// This state with the given fields replaced.
    MeetingHistoryState copyWith(Change change) const
    {
        MeetingHistoryState next = *this;
        if (change.meetings)
            next.meetings = std::move(*change.meetings);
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
