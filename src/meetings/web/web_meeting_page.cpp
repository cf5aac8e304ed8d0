/*
 * Runs a conference page in Qt WebEngine and reports its loading and its crashes through the
 * callbacks in Events. The constructor builds the profile, the page and the view in that order and
 * wires the page's signals; downloads, full screen and protocol handlers are refused right there.
 * load() records the meeting's address, and answerPermission() later holds each asking origin
 * against it. The destructor takes the objects down in the reverse order.
 */
#include "web_meeting_page.h"

#include "meetings/widgets/meeting_page_rules.h"

#include <QWebEngineDownloadRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace pelorin::meetings {

GuardedWebPage::GuardedWebPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{}

// Returning false makes the engine drop the navigation. The main-frame flag is ignored, so frames
// inside the page are judged by the same rule.
bool GuardedWebPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool)
{
    return MeetingPageRules::mayNavigate(url);
}

QWebEnginePage *GuardedWebPage::createWindow(WebWindowType)
{
    // Pop-ups and new windows are refused.
    return nullptr;
}

WebMeetingPage::WebMeetingPage(QWidget *parent, Events events)
    : m_events(std::move(events))
{
    // A profile without a storage name keeps nothing on disk.
    m_profile = new QWebEngineProfile(this);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    connect(m_profile,
            &QWebEngineProfile::downloadRequested,
            this,
            [](QWebEngineDownloadRequest *download) { download->cancel(); });

    // Page and profile are both children of this object. QObject deletes children in the order
    // they were added, so without the explicit delete in the destructor the profile would go
    // first.
    m_page = new GuardedWebPage(m_profile, this);
    QWebEngineSettings *settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    // A hidden conference keeps running: media does not wait for the page to be shown.
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);

    connect(m_page,
            &QWebEnginePage::featurePermissionRequested,
            this,
            &WebMeetingPage::answerPermission);
    connect(m_page,
            &QWebEnginePage::fullScreenRequested,
            this,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
    connect(m_page,
            &QWebEnginePage::registerProtocolHandlerRequested,
            this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    // Every callback may be left empty. Calling an empty std::function throws, so each one is
    // tested before use.
    connect(m_page, &QWebEnginePage::loadStarted, this, [this] {
        if (m_events.loadStarted)
            m_events.loadStarted();
    });
    connect(m_page, &QWebEnginePage::loadProgress, this, [this](int percent) {
        if (m_events.loadProgress)
            m_events.loadProgress(percent);
    });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (m_events.loadFinished)
            m_events.loadFinished(ok);
    });
    connect(m_page,
            &QWebEnginePage::renderProcessTerminated,
            this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
                // A render process that ends normally is not reported; an abnormal exit, a crash
                // or a kill is.
                if (status == QWebEnginePage::NormalTerminationStatus || !m_events.crashed)
                    return;
                m_events.crashed(QStringLiteral("The meeting page stopped (code %1).").arg(code));
            });
    // The engine may suggest freezing a hidden page; a conference must go on, so it stays
    // active.
    connect(m_page, &QWebEnginePage::recommendedStateChanged, this, [this] {
        if (m_page->lifecycleState() != QWebEnginePage::LifecycleState::Active)
            m_page->setLifecycleState(QWebEnginePage::LifecycleState::Active);
    });

    // The view belongs to the caller's parent widget, which may destroy it before this object
    // goes. The QPointer is then null and the destructor's delete does nothing.
    m_view = new QWebEngineView(parent);
    m_view->setObjectName(QStringLiteral("meetingWebEngineView"));
    m_view->setAccessibleName(QStringLiteral("Meeting page"));
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_view->setPage(m_page);
}

WebMeetingPage::~WebMeetingPage()
{
    // The view goes first, then the page, then its profile, which must outlive the page.
    delete m_view.data();
    delete m_page;
    m_page = nullptr;
}

QWidget *WebMeetingPage::widget() const
{
    return m_view;
}

void WebMeetingPage::load(const QUrl &url)
{
    // Set before the load starts, so that a request from the new page is judged by its own
    // meeting.
    m_meetingUrl = url;
    m_page->load(url);
}

QUrl WebMeetingPage::url() const
{
    return m_page->url();
}

void WebMeetingPage::runScript(const QString &script, std::function<void(const QString &)> done)
{
    // The result arrives after this method has returned, so the lambda holds its own copy of done.
    // A result without a text form, such as a script object, arrives as an empty string.
    m_page->runJavaScript(script, [done](const QVariant &result) {
        if (done)
            done(result.toString());
    });
}

void WebMeetingPage::answerPermission(const QUrl &origin, QWebEnginePage::Feature feature)
{
    // Only these three features can be granted; screen capture, location or notifications are
    // denied whatever the origin. The comparison uses the address given to load(), not the page's
    // current one, so a redirect does not move the permission to another origin.
    const bool media = feature == QWebEnginePage::MediaAudioCapture
                       || feature == QWebEnginePage::MediaVideoCapture
                       || feature == QWebEnginePage::MediaAudioVideoCapture;
    const bool granted = media && MeetingPageRules::mayCapture(m_meetingUrl, origin);
    m_page->setFeaturePermission(origin,
                                 feature,
                                 granted ? QWebEnginePage::PermissionGrantedByUser
                                         : QWebEnginePage::PermissionDeniedByUser);
}

} // namespace pelorin::meetings
