/*
 * Starts a scheduled meeting by its id with the sheet's video and audio choices. join drops the
 * task from runJoin, which runs on by itself: it builds the request, awaits startFromReply with
 * the prefix for a failure message, and makes no use of the outcome.
 */
#include "join_scheduled_sheet.h"

#include "global/widgets/app_frame.h"
#include "meetings/services/meeting_providers.h"
#include "platform/state/provider_container.h"

namespace pelorin::meetings {

// The title goes into new strings and the id into a member, so meeting need not outlive the
// constructor.
JoinScheduledSheet::JoinScheduledSheet(platform::ProviderContainer &container,
                                       global::AppFrame *frame,
                                       const Meeting &meeting,
                                       QWidget *parent)
    : MeetingSheet(container,
                   frame,
                   QStringLiteral("Meeting in “") + meeting.title + QStringLiteral("”"),
                   parent)
    , m_meetingId(meeting.id)
{
    setObjectName(QStringLiteral("joinScheduledSheet"));
    setAccessibleName(QStringLiteral("Meeting in ") + meeting.title);
}

void JoinScheduledSheet::join()
{
    runJoin();
}

QCoro::Task<> JoinScheduledSheet::runJoin()
{
    const platform::Identity<StartScheduledMeetingParams> request =
        params(StartScheduledMeetingParams{m_meetingId, isVideoEnabled(), isAudioEnabled()});
    QCoro::Task<Outcome> started =
        startFromReply(this,
                       m_container.future(startScheduledMeetingProvider(request)),
                       QStringLiteral("Could not start: "));
    co_await std::move(started);
}

} // namespace pelorin::meetings
