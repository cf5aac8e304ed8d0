/*
 * Hands the caller a new page that it owns and moves the callbacks on into that page.
 */
#include "meeting_web_plugin.h"

#include "web_meeting_page.h"

namespace pelorin::meetings {

std::unique_ptr<MeetingPage> MeetingWebPlugin::createPage(QWidget *parent,
                                                          MeetingPage::Events events)
{
    return std::make_unique<WebMeetingPage>(parent, std::move(events));
}

} // namespace pelorin::meetings
