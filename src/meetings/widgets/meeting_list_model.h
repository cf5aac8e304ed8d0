#pragma once

#include "global/models/record_list_model.h"
#include "meetings/models/meeting.h"

namespace pelorin::meetings {

/// Meetings as cards: the day's list of the upcoming section (start as the hour and minute,
/// "ID: " before the grouped join ID) or a room's schedule (start as date, hour and minute, the
/// grouped join ID alone).
class MeetingListModel : public global::RecordListModel<Meeting>
{
    Q_OBJECT

public:
    enum class Style { Day, Room };
    enum Role { StartTextRole = Qt::UserRole + 1, IdTextRole };

    explicit MeetingListModel(Style style, QObject *parent = nullptr);

    /// "Starts at " and the local start in the style's form.
    QString startText(const Meeting &meeting) const;
    /// The join ID grouped in fours, after "ID: " in the day style.
    QString idText(const Meeting &meeting) const;

protected:
    QVariant recordData(const Meeting &meeting, int role) const override;

private:
    Style m_style;
};

} // namespace pelorin::meetings
