#pragma once

#include "meetings/models/participant_model.h"
#include "meetings/widgets/meeting_sheet_list.h"

#include <QCoro/QCoroTask>

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::meetings {

class ParticipantListModel;

/// Who took part in a meeting, as the participants sheet shows it: the title "Participants"
/// over the list, a progress indicator while it loads, "Error: " and the failure, or
/// "No participants".
class ParticipantList : public MeetingSheetList
{
    Q_OBJECT

public:
    ParticipantList(platform::ProviderContainer &container,
                    QString meetingId,
                    QWidget *parent = nullptr);

    ParticipantListModel *participants() const { return m_model; }

private:
    ParticipantListModel *m_model = nullptr;
};

/// Opens the participants of a meeting in a bottom sheet over context's window and returns
/// once it closes. Each opening loads the list again.
QCoro::Task<>
showParticipantsModal(QWidget *context, platform::ProviderContainer &container, QString meetingId);

} // namespace pelorin::meetings
