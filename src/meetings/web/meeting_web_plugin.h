#pragma once

#include "meetings/widgets/meeting_page_plugin.h"

#include <QObject>

namespace pelorin::meetings {

/// The plugin that brings Qt WebEngine in, loaded with the first meeting.
class MeetingWebPlugin : public QObject, public MeetingPagePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PelorinMeetingPagePlugin_iid)
    Q_INTERFACES(pelorin::meetings::MeetingPagePlugin)

public:
    std::unique_ptr<MeetingPage> createPage(QWidget *parent, MeetingPage::Events events) override;
};

} // namespace pelorin::meetings
