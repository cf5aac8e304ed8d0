#pragma once

#include <QByteArray>
#include <QStringList>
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
    /// Why the browser engine would refuse to start, or an empty text: run as the root user
    /// with its sandbox on, it ends the whole process. The sandbox is off when
    /// disableSandbox is set or chromiumFlags or the program's arguments hold "--no-sandbox".
    static QString engineRefusal(bool root,
                                 const QByteArray &disableSandbox,
                                 const QByteArray &chromiumFlags,
                                 const QStringList &arguments);
};

} // namespace pelorin::meetings
