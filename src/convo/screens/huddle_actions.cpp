/*
 * Passes one channel's data to the meeting sheets and the clipboard, showing sheets and notices
 * over the host widget. Starting and linking use the stored chat, so setChat has to follow a
 * change of channel; joining takes its data from the message instead.
 */
#include "convo/screens/huddle_actions.h"

#include "global/services/api_config.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/desktop_actions.h"
#include "meetings/widgets/meeting_sheets.h"

#include <QWidget>

namespace pelorin::convo {

// The host is also the QObject parent, so this object is deleted with it at the latest and m_host
// does not dangle.
HuddleActions::HuddleActions(platform::ProviderContainer &container, Chat chat, QWidget *host)
    : QObject(host)
    , m_container(container)
    , m_chat(std::move(chat))
    , m_host(host)
    , m_desktop(std::make_shared<global::DesktopActions>())
{}

void HuddleActions::setDesktopActions(std::shared_ptr<global::DesktopActions> actions)
{
    m_desktop = std::move(actions);
}

QString HuddleActions::huddleLink() const
{
    return global::ApiConfig::webAppUrl() + QStringLiteral("/join/")
           + m_chat.roomIdentifier().value_or(QString());
}

void HuddleActions::startHuddle()
{
    meetings::showStartInstantMeetingSheet(
        m_host, m_container, m_chat.roomId(), m_chat.name(), m_chat.id(), true);
}

void HuddleActions::copyHuddleLink()
{
    m_desktop->copyText(huddleLink());
    global::AppFrame::showMessage(m_host, QStringLiteral("Huddle link successfully copied"));
}

void HuddleActions::convertToTeam()
{
    global::AppFrame::showMessage(
        m_host, QStringLiteral("Converting a meeting chat to a team is not available yet"));
}

// A message without meeting details is ignored; the dereference below relies on that check.
void HuddleActions::joinHuddle(const Message &message)
{
    if (!message.meetingDetails())
        return;
    const MeetingDetails &details = *message.meetingDetails();
    meetings::Meeting meeting;
    // The one announced id fills all three fields, so the sheet sees the same value as record,
    // meeting and room.
    meeting.id = details.id();
    meeting.meetingId = details.id();
    meeting.room = details.id();
    meeting.title = details.title();
    meeting.meetingType = QStringLiteral("chatroom");
    meeting.startTime = details.startTime();
    meetings::showJoinScheduledSheet(m_host, m_container, meeting);
}

} // namespace pelorin::convo
