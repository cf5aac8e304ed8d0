/*
 * Supplies the texts of a meeting card, worded by the style fixed at construction. recordData()
 * maps item roles to startText() and idText(), and the accessible text is put together from the
 * same two, so what is read out follows what is drawn.
 */
#include "meeting_list_model.h"

#include "meetings/services/share_links.h"
#include "platform/date_format/date_format.h"

namespace pelorin::meetings {

using platform::DateFormat;

// Meetings are identified by id, while the comparison set below looks at the whole meeting; one
// that keeps its id but changes its title therefore counts as changed.
MeetingListModel::MeetingListModel(Style style, QObject *parent)
    : RecordListModel<Meeting>([](const Meeting &meeting) { return meeting.id; }, parent)
    , m_style(style)
{
    // Only a meeting that shows something else is redrawn; kept ones are usually the same.
    setSame([](const Meeting &a, const Meeting &b) { return a == b; });
}

QString MeetingListModel::startText(const Meeting &meeting) const
{
    // Converted before formatting, so both the date and the time are those of the user's zone;
    // near midnight the date can differ from the stored one.
    const QDateTime local = meeting.startTime.toLocalTime();
    const QString time = DateFormat::formatSkeleton(local, QStringLiteral("jm"));
    if (m_style == Style::Day)
        return QStringLiteral("Starts at ") + time;
    return QStringLiteral("Starts at ") + DateFormat::formatSkeleton(local, QStringLiteral("yMMMd"))
           + QLatin1Char(' ') + time;
}

QString MeetingListModel::idText(const Meeting &meeting) const
{
    const QString grouped = groupedJoinId(meeting.meetingId);
    return m_style == Style::Day ? QStringLiteral("ID: ") + grouped : grouped;
}

QVariant MeetingListModel::recordData(const Meeting &meeting, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return meeting.title;
    case StartTextRole:
        return startText(meeting);
    case IdTextRole:
        return idText(meeting);
    case Qt::AccessibleTextRole:
        // The room style's idText() has no prefix, so it is added here; in both styles the spoken
        // text then ends in "ID: " and the grouped ID.
        return meeting.title + QStringLiteral(", ") + startText(meeting) + QStringLiteral(", ")
               + (m_style == Style::Day ? idText(meeting)
                                        : QStringLiteral("ID: ") + idText(meeting));
    case Qt::AccessibleDescriptionRole:
        return QStringLiteral("Enter: Join; E: Edit; Ctrl+C: Copy invite link");
    case Qt::ToolTipRole:
        return meeting.title;
    default:
        return {};
    }
}

} // namespace pelorin::meetings
