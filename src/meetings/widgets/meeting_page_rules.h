#pragma once

#include <QUrl>

namespace pelorin::meetings {

/// What a conference page may do: pure rules shared by the page plugin and the program.
class MeetingPageRules
{
public:
    /// An absolute http or https address with a host: the only kind a meeting may open.
    static bool isMeetingAddress(const QUrl &url);
    /// Whether the page may navigate to url: http and https only.
    static bool mayNavigate(const QUrl &url);
    /// Whether a page of securityOrigin may use the camera and the microphone: only the
    /// meeting address's own origin (scheme, host and port).
    static bool mayCapture(const QUrl &meetingUrl, const QUrl &securityOrigin);
};

} // namespace pelorin::meetings
