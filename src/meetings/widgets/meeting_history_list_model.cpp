/*
 * Turns history entries into the texts and flags a card reads through item roles. recordData()
 * answers a role from the static text helpers, so the painted card and the text for screen readers
 * are worded alike.
 */
#include "meeting_history_list_model.h"

#include "meetings/models/meeting_history_filter.h"

namespace pelorin::meetings {

// The base model gets the entry's id through this function, as the key that identifies a record.
MeetingHistoryListModel::MeetingHistoryListModel(QObject *parent)
    : RecordListModel<MeetingHistoryModel>(
        [](const MeetingHistoryModel &entry) { return entry.id; }, parent)
{}

QString MeetingHistoryListModel::countText(const MeetingHistoryModel &entry)
{
    return QString::number(entry.participantsCount) + QStringLiteral(" participants");
}

QString MeetingHistoryListModel::detailsLine(const MeetingHistoryModel &entry)
{
    return entry.roomName + QStringLiteral(" • ") + MeetingHistoryFilter::startText(entry)
           + QStringLiteral(" • ") + countText(entry);
}

QVariant MeetingHistoryListModel::recordData(const MeetingHistoryModel &entry, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return entry.title;
    case RoomRole:
        return entry.roomName;
    case StartTextRole:
        return MeetingHistoryFilter::startText(entry);
    case CountTextRole:
        return countText(entry);
    case HasRecordingRole:
        return entry.hasRecording;
    case Qt::AccessibleTextRole:
        // A recorded entry with 4 participants reads as title, room name • start • 4 participants,
        // Recording; without a recording the last part is left out.
        return entry.title + QStringLiteral(", ") + detailsLine(entry)
               + (entry.hasRecording ? QStringLiteral(", Recording") : QString());
    case Qt::AccessibleDescriptionRole:
        return QStringLiteral("Enter or menu key: actions; I: Insights; Delete: Delete Meeting");
    // An invalid QVariant tells the view that the model has nothing for this role.
    default:
        return {};
    }
}

} // namespace pelorin::meetings
