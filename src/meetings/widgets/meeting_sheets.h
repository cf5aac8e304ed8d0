#pragma once

#include "meetings/models/meeting.h"

#include <QCoro/QCoroTask>
#include <QString>

class QWidget;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::meetings {

// The start and join sheets, opened over the window's root frame; other modules open them too.
// Each completes when its sheet has closed.

/// Starts a meeting in a room; a huddle (isHuddle) reloads the chat channel chatid afterwards.
QCoro::Task<> showStartInstantMeetingSheet(QWidget *context,
                                           platform::ProviderContainer &container,
                                           QString roomId,
                                           QString roomName,
                                           QString chatid = {},
                                           bool isHuddle = false);
/// Joins a meeting by its join ID.
QCoro::Task<> showJoinByIdSheet(QWidget *context, platform::ProviderContainer &container);
/// Starts or joins a scheduled meeting.
QCoro::Task<>
showJoinScheduledSheet(QWidget *context, platform::ProviderContainer &container, Meeting meeting);

} // namespace pelorin::meetings
