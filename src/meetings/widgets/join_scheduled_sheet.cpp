#include "join_scheduled_sheet.h"

#include "global/widgets/app_frame.h"
#include "meetings/services/meeting_providers.h"
#include "platform/state/provider_container.h"

namespace pelorin::meetings {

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
    QPointer<JoinScheduledSheet> self(this);
    // A pointer, not a reference: the coroutine frame keeps it by value.
    platform::ProviderContainer *container = &m_container;
    QPointer<global::AppFrame> frame = m_frame;
    setLoading(true);
    const platform::Identity<StartScheduledMeetingParams> request =
        params(StartScheduledMeetingParams{m_meetingId, isVideoEnabled(), isAudioEnabled()});
    std::exception_ptr failure;
    try {
        QCoro::Task<QJsonObject> started =
            container->future(startScheduledMeetingProvider(request));
        const QJsonObject reply = co_await std::move(started);
        if (self)
            self->close();
        startMeetingFromReply(*container, reply);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && frame)
        frame->showMessage(QStringLiteral("Could not start: ") + sheetFailureText(failure));
    if (self)
        self->setLoading(false);
}

} // namespace pelorin::meetings
