#include "meeting_page_rules.h"

namespace pelorin::meetings {

namespace {

bool isWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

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
    if (!isMeetingAddress(meetingUrl) || !isMeetingAddress(securityOrigin))
        return false;
    return meetingUrl.scheme().toLower() == securityOrigin.scheme().toLower()
           && meetingUrl.host().toLower() == securityOrigin.host().toLower()
           && portOf(meetingUrl) == portOf(securityOrigin);
}

} // namespace pelorin::meetings
