#include "meeting_notifier.h"

#include "core/services/auth_service.h"
#include "platform/state/provider_container.h"
#include "platform/state/ref.h"

#include <QPointer>

namespace pelorin::meetings {

MeetingNotifier::MeetingNotifier(platform::Ref ref)
    : Notifier(std::move(ref), MeetingState{})
{
    // Whatever road ends the signed-in state (sign-out or a refused token), the conference
    // page must not stay open for the next user.
    QPointer<MeetingNotifier> self(this);
    this->ref().listen(core::authStateProvider, [self](bool, bool signedIn) {
        if (self && !signedIn && self->state().url)
            self->end();
    });
}

void MeetingNotifier::start(const QString &url, const QString &title)
{
    setState(MeetingState{url, title, false});
}

void MeetingNotifier::minimize()
{
    const MeetingState &current = state();
    setState(MeetingState{current.url, current.title, current.url.has_value()});
}

void MeetingNotifier::restore()
{
    const MeetingState &current = state();
    setState(MeetingState{current.url, current.title, false});
}

void MeetingNotifier::end()
{
    setState(MeetingState{});
}

const platform::NotifierProvider<MeetingNotifier> meetingProvider{QStringLiteral("meeting")};

} // namespace pelorin::meetings
