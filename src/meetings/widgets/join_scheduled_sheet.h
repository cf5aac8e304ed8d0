#pragma once

#include "meetings/models/meeting.h"
#include "meetings/widgets/meeting_sheet.h"

#include <QCoro/QCoroTask>

namespace pelorin::meetings {

/// Starts or joins a scheduled meeting; reads only the meeting's id and title.
class JoinScheduledSheet : public MeetingSheet
{
    Q_OBJECT

public:
    JoinScheduledSheet(platform::ProviderContainer &container,
                       global::AppFrame *frame,
                       const Meeting &meeting,
                       QWidget *parent = nullptr);

protected:
    void join() override;

private:
    QCoro::Task<> runJoin();

    QString m_meetingId;
};

} // namespace pelorin::meetings
