/*
 * Decides which history entries are shown. keysOf() prepares an entry's search texts ahead of
 * time; matches() and apply() then run the same passes() test, in which recording, day and search
 * text must all agree.
 */
#include "meeting_history_filter.h"

#include <QLocale>

namespace pelorin::meetings {

QString MeetingHistoryFilter::startText(const MeetingHistoryModel &entry)
{
    // The C locale keeps the digits plain whatever the user's language, so typing 2024-03 finds
    // the entries of that month.
    return QLocale::c().toString(entry.startTime, QStringLiteral("yyyy-MM-dd HH:mm"));
}

HistorySearchKeys MeetingHistoryFilter::keysOf(const MeetingHistoryModel &entry)
{
    // Title and room name are lowered to match the lowered needle; start and count have no letters
    // to lower.
    return HistorySearchKeys{entry.title.toLower(),
                             entry.roomName.toLower(),
                             startText(entry),
                             QString::number(entry.participantsCount)};
}

QString MeetingHistoryFilter::recordingValue(Recording recording)
{
    switch (recording) {
    case Recording::Has:
        return QStringLiteral("Has");
    case Recording::No:
        return QStringLiteral("No");
    case Recording::All:
        break;
    }
    return QStringLiteral("All");
}

namespace {

bool passes(const MeetingHistoryFilter &filter,
            const QString &needle,
            const MeetingHistoryModel &entry,
            const HistorySearchKeys &keys)
{
    using Recording = MeetingHistoryFilter::Recording;
    // Recording::All meets neither of these two tests and so lets every entry through.
    if (filter.recording == Recording::Has && !entry.hasRecording)
        return false;
    if (filter.recording == Recording::No && entry.hasRecording)
        return false;
    if (filter.day && entry.startTime.date() != *filter.day)
        return false;
    if (needle.isEmpty())
        return true;
    // One key holding the needle is enough: "12" finds a count of 312 as well as a start at 12:30.
    return keys.title.contains(needle) || keys.roomName.contains(needle)
           || keys.startText.contains(needle) || keys.countText.contains(needle);
}

} // namespace

bool MeetingHistoryFilter::matches(const MeetingHistoryModel &entry,
                                   const HistorySearchKeys &keys) const
{
    return passes(*this, search.toLower(), entry, keys);
}

QList<int> MeetingHistoryFilter::apply(const QList<MeetingHistoryModel> &entries,
                                       const QList<HistorySearchKeys> &keys) const
{
    QList<int> rows;
    // Lowered once, not once per entry.
    const QString needle = search.toLower();
    // Bounded by both lists, so entries without keys are left out and neither list is read past
    // its end.
    for (qsizetype i = 0; i < entries.size() && i < keys.size(); ++i) {
        if (passes(*this, needle, entries.at(i), keys.at(i)))
            rows.append(int(i));
    }
    return rows;
}

} // namespace pelorin::meetings
