/*
 * Starts a meeting in a room with the sheet's video and audio choices and, for a huddle, sees to
 * the chat channel's messages afterwards. join drops the task that runJoin returns, and the
 * coroutine carries on by itself.
 */
#include "instant_meeting_sheet.h"

#include "convo/services/chat_providers.h"
#include "global/widgets/app_frame.h"
#include "meetings/services/meeting_providers.h"
#include "platform/state/provider_container.h"

namespace pelorin::meetings {

// The base class is initialised before the members, so roomName is still whole when the title is
// built from it and is moved from only after that.
InstantMeetingSheet::InstantMeetingSheet(platform::ProviderContainer &container,
                                         global::AppFrame *frame,
                                         QString roomId,
                                         QString roomName,
                                         QString chatId,
                                         bool isHuddle,
                                         QWidget *parent)
    : MeetingSheet(container,
                   frame,
                   QStringLiteral("Instant Meeting\n “") + roomName + QStringLiteral("”"),
                   parent)
    , m_roomId(std::move(roomId))
    , m_roomName(std::move(roomName))
    , m_chatId(std::move(chatId))
    , m_isHuddle(isHuddle)
{
    setObjectName(QStringLiteral("instantMeetingSheet"));
    setAccessibleName(QStringLiteral("Instant Meeting"));
}

void InstantMeetingSheet::join()
{
    runJoin();
}

QCoro::Task<> InstantMeetingSheet::runJoin()
{
    // A pointer, not a reference: the coroutine frame keeps it by value.
    platform::ProviderContainer *container = &m_container;
    // Copied before the wait, since the sheet may be gone when the start finishes; nothing after
    // the first co_await reads a member.
    const QString chatId = m_chatId;
    const bool isHuddle = m_isHuddle;
    const platform::Identity<StartInstantMeetingParams> request = params(StartInstantMeetingParams{
        m_roomId, QStringLiteral("Instant in ") + m_roomName, isVideoEnabled(), isAudioEnabled()});
    QCoro::Task<Outcome> started =
        startFromReply(this,
                       container->future(startInstantMeetingProvider(request)),
                       QStringLiteral("Could not start: "));
    co_await std::move(started);
    if (isHuddle) {
        // A channel without a message state gets one, which loads the first page by itself.
        const auto channel = convo::messagesProvider(chatId);
        // Has to be asked before notifier, which creates a state that is not there yet. Asked
        // afterwards, a new channel would count as existing and load its first page twice.
        const bool existed = container->exists(channel);
        convo::MessagesNotifier &messages = container->notifier(channel);
        if (existed) {
            QCoro::Task<void> reload = messages.loadInitial();
            co_await std::move(reload);
        }
    }
}

} // namespace pelorin::meetings
