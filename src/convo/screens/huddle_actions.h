#pragma once

#include "convo/models/chat.h"
#include "convo/models/message.h"

#include <QObject>
#include <QString>

#include <memory>

class QWidget;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::global {
class DesktopActions;
}

namespace pelorin::convo {

/// The huddles of a channel: starting one, copying its link, joining one a message announces,
/// and the meeting chat's conversion to a team.
class HuddleActions : public QObject
{
    Q_OBJECT

public:
    /// host is the screen the sheets and messages are shown over.
    HuddleActions(platform::ProviderContainer &container, Chat chat, QWidget *host);

    void setChat(const Chat &chat) { m_chat = chat; }
    void setDesktopActions(std::shared_ptr<global::DesktopActions> actions);

    /// The web-app address, "/join/" and the channel's room identifier.
    QString huddleLink() const;
    void startHuddle();
    void copyHuddleLink();
    void convertToTeam();
    void joinHuddle(const Message &message);

private:
    platform::ProviderContainer &m_container;
    Chat m_chat;
    QWidget *m_host;
    std::shared_ptr<global::DesktopActions> m_desktop;
};

} // namespace pelorin::convo
