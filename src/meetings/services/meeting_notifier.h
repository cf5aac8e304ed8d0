#pragma once

#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"

#include <QString>

#include <optional>

namespace pelorin::meetings {

/// The active meeting: the address of its conference page, its title, and whether it is hidden
/// behind the shell's restore card. A meeting is active while url is set. Records no equality:
/// every change reaches every watcher.
struct MeetingState
{
    std::optional<QString> url;
    std::optional<QString> title;
    bool minimized = false;
};

/// Starts, hides, restores and ends the one active meeting of the run. Ends it by itself when
/// the signed-in state ends.
class MeetingNotifier : public platform::Notifier<MeetingState>
{
    Q_OBJECT

public:
    explicit MeetingNotifier(platform::Ref ref);

    /// That address and title, shown.
    void start(const QString &url, const QString &title);
    /// The same address and title, hidden behind the restore card; nothing without a meeting.
    void minimize();
    /// The same address and title, shown (still none without a meeting).
    void restore();
    /// No meeting.
    void end();
};

/// The active meeting of the run; kept.
extern const platform::NotifierProvider<MeetingNotifier> meetingProvider;

} // namespace pelorin::meetings
