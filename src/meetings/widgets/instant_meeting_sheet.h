#pragma once

#include "meetings/widgets/meeting_sheet.h"

#include <QCoro/QCoroTask>

namespace pelorin::meetings {

/// Starts a meeting at once in a room; for a huddle, reloads the chat channel's first message
/// page afterwards, whether the start succeeded or not.
class InstantMeetingSheet : public MeetingSheet
{
    Q_OBJECT

public:
    InstantMeetingSheet(platform::ProviderContainer &container,
                        global::AppFrame *frame,
                        QString roomId,
                        QString roomName,
                        QString chatId,
                        bool isHuddle,
                        QWidget *parent = nullptr);

protected:
    void join() override;

private:
    QCoro::Task<> runJoin();

    QString m_roomId;
    QString m_roomName;
    QString m_chatId;
    bool m_isHuddle = false;
};

} // namespace pelorin::meetings
