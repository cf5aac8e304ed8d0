/*
 * Opens each of the start and join sheets by giving MeetingSheet::showOver a function that builds
 * it. The sheet is made once the root frame is known, and not at all without one.
 */
#include "meeting_sheets.h"

#include "meetings/widgets/instant_meeting_sheet.h"
#include "meetings/widgets/join_by_id_sheet.h"
#include "meetings/widgets/join_scheduled_sheet.h"
#include "meetings/widgets/meeting_sheet.h"

namespace pelorin::meetings {

QCoro::Task<> showStartInstantMeetingSheet(QWidget *context,
                                           platform::ProviderContainer &container,
                                           QString roomId,
                                           QString roomName,
                                           QString chatid,
                                           bool isHuddle)
{
    // This function is no coroutine, so its parameters end when it returns the task. The lambda
    // therefore copies the texts and the flag, while the container is held by reference and must
    // outlive the call that builds the sheet.
    return MeetingSheet::showOver(
        context, [&container, roomId, roomName, chatid, isHuddle](global::AppFrame *frame) {
            return new InstantMeetingSheet(container, frame, roomId, roomName, chatid, isHuddle);
        });
}

QCoro::Task<> showJoinByIdSheet(QWidget *context, platform::ProviderContainer &container)
{
    return MeetingSheet::showOver(context, [&container](global::AppFrame *frame) {
        return new JoinByIdSheet(container, frame);
    });
}

QCoro::Task<>
showJoinScheduledSheet(QWidget *context, platform::ProviderContainer &container, Meeting meeting)
{
    return MeetingSheet::showOver(context, [&container, meeting](global::AppFrame *frame) {
        return new JoinScheduledSheet(container, frame, meeting);
    });
}

} // namespace pelorin::meetings
