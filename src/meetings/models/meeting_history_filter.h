#pragma once

#include "meetings/models/meeting_history_model.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace pelorin::meetings {

/// The texts of a history entry that the search looks in, made once per loaded entry so that a
/// keystroke only compares.
struct HistorySearchKeys
{
    QString title;
    QString roomName;
    QString startText;
    QString countText;
};

/// Which loaded history entries are shown: a search text, a day and the presence of a recording.
struct MeetingHistoryFilter
{
    enum class Recording { All, Has, No };

    /// Not trimmed; compared in lower case.
    QString search;
    Recording recording = Recording::All;
    /// Compared with the start's own calendar fields, without a zone change.
    std::optional<QDate> day;

    /// The start as "yyyy-MM-dd HH:mm", in the zone the reply gave.
    static QString startText(const MeetingHistoryModel &entry);
    static HistorySearchKeys keysOf(const MeetingHistoryModel &entry);
    /// "All", "Has" or "No".
    static QString recordingValue(Recording recording);

    bool matches(const MeetingHistoryModel &entry, const HistorySearchKeys &keys) const;
    bool matches(const MeetingHistoryModel &entry) const { return matches(entry, keysOf(entry)); }
    /// The rows of entries (with keys made by keysOf, in the same order) that pass, in order.
    QList<int> apply(const QList<MeetingHistoryModel> &entries,
                     const QList<HistorySearchKeys> &keys) const;
};

} // namespace pelorin::meetings
