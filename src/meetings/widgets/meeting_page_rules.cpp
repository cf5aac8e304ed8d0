/*
 * Decides from plain values, without touching the browser engine, which addresses a meeting page
 * may open or visit, when it may capture, and whether the engine can start.
 */
#include "meeting_page_rules.h"

namespace pelorin::meetings {

namespace {

bool isWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Fills in the scheme's default port, so an https address without a port equals the same one with
// port 443. Anything but https counts as 80, so callers check the scheme first.
int portOf(const QUrl &url)
{
    return url.port(url.scheme().toLower() == QLatin1String("https") ? 443 : 80);
}

} // namespace

bool MeetingPageRules::isMeetingAddress(const QUrl &url)
{
    return url.isValid() && !url.isRelative() && isWebScheme(url) && !url.host().isEmpty();
}

bool MeetingPageRules::mayNavigate(const QUrl &url)
{
    return url.isValid() && isWebScheme(url);
}

bool MeetingPageRules::mayCapture(const QUrl &meetingUrl, const QUrl &securityOrigin)
{
    // Both sides must be full web addresses; otherwise two empty ones would compare as equal
    // origins.
    if (!isMeetingAddress(meetingUrl) || !isMeetingAddress(securityOrigin))
        return false;
    return meetingUrl.scheme().toLower() == securityOrigin.scheme().toLower()
           && meetingUrl.host().toLower() == securityOrigin.host().toLower()
           && portOf(meetingUrl) == portOf(securityOrigin);
}

QString MeetingPageRules::engineRefusal(bool root,
                                        const QByteArray &disableSandbox,
                                        const QByteArray &chromiumFlags,
                                        const QStringList &arguments)
{
    if (!root)
        return {};
    const QByteArray off = disableSandbox.trimmed();
    // An unset, blank or "0" value leaves the sandbox on; "1", even with spaces around it, turns
    // it off.
    if (!off.isEmpty() && off != "0")
        return {};
    const QString noSandbox = QStringLiteral("--no-sandbox");
    // Compared as a whole word between spaces, so a longer flag that merely begins this way does
    // not count.
    if (QString::fromLocal8Bit(chromiumFlags).split(QLatin1Char(' ')).contains(noSandbox)
        || arguments.contains(noSandbox))
        return {};
    return QStringLiteral("The meeting view cannot run as the root user with its sandbox on.");
}

} // namespace pelorin::meetings
