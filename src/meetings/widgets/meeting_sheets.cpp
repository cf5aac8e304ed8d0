#include "meeting_sheets.h"

#include "global/widgets/app_frame.h"
#include "global/widgets/bottom_sheet.h"
#include "meetings/widgets/instant_meeting_sheet.h"
#include "meetings/widgets/join_by_id_sheet.h"
#include "meetings/widgets/join_scheduled_sheet.h"

#include <QPointer>

namespace pelorin::meetings {

namespace {

QCoro::Task<> openSheet(global::AppFrame *frame, MeetingSheet *content)
{
    QPointer<global::BottomSheet> sheet = frame->showBottomSheet(content);
    if (sheet)
        co_await sheet->untilClosed();
}

} // namespace

QCoro::Task<> showStartInstantMeetingSheet(QWidget *context,
                                           platform::ProviderContainer &container,
                                           QString roomId,
                                           QString roomName,
                                           QString chatid,
                                           bool isHuddle)
{
    global::AppFrame *frame = MeetingSheet::rootFrame(context);
    if (!frame)
        co_return;
    co_await openSheet(
        frame, new InstantMeetingSheet(container, frame, roomId, roomName, chatid, isHuddle));
}

QCoro::Task<> showJoinByIdSheet(QWidget *context, platform::ProviderContainer &container)
{
    global::AppFrame *frame = MeetingSheet::rootFrame(context);
    if (!frame)
        co_return;
    co_await openSheet(frame, new JoinByIdSheet(container, frame));
}

QCoro::Task<>
showJoinScheduledSheet(QWidget *context, platform::ProviderContainer &container, Meeting meeting)
{
    global::AppFrame *frame = MeetingSheet::rootFrame(context);
    if (!frame)
        co_return;
    co_await openSheet(frame, new JoinScheduledSheet(container, frame, meeting));
}

} // namespace pelorin::meetings
