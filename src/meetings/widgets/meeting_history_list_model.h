#pragma once

#include "global/models/record_list_model.h"
#include "meetings/models/meeting_history_model.h"

namespace pelorin::meetings {

/// The history entries drawn as cards, with the texts a card shows.
class MeetingHistoryListModel : public global::RecordListModel<MeetingHistoryModel>
{
    Q_OBJECT

public:
    enum Role { RoomRole = Qt::UserRole + 1, StartTextRole, CountTextRole, HasRecordingRole };

    explicit MeetingHistoryListModel(QObject *parent = nullptr);

    /// The participants count followed by " participants".
    static QString countText(const MeetingHistoryModel &entry);
    /// Room name, start and count on one line, joined by " • ".
    static QString detailsLine(const MeetingHistoryModel &entry);

protected:
    QVariant recordData(const MeetingHistoryModel &entry, int role) const override;
};

} // namespace pelorin::meetings
