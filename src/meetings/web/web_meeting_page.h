#pragma once

#include "meetings/widgets/meeting_page_plugin.h"

#include <QPointer>
#include <QWebEnginePage>

class QWebEngineProfile;
class QWebEngineView;

namespace pelorin::meetings {

/// A browser page that only navigates to http and https and opens no windows.
class GuardedWebPage : public QWebEnginePage
{
    Q_OBJECT

public:
    GuardedWebPage(QWebEngineProfile *profile, QObject *parent);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
};

/// The conference page on Qt WebEngine: an off-the-record profile, no downloads, no pop-ups,
/// no other scheme than http and https, camera and microphone for the meeting's origin only,
/// every other permission denied.
class WebMeetingPage : public QObject, public MeetingPage
{
    Q_OBJECT

public:
    WebMeetingPage(QWidget *parent, Events events);
    ~WebMeetingPage() override;

    QWidget *widget() const override;
    void load(const QUrl &url) override;
    QUrl url() const override;
    void runScript(const QString &script, std::function<void(const QString &)> done) override;

private:
    void answerPermission(const QUrl &origin, QWebEnginePage::Feature feature);

    Events m_events;
    QUrl m_meetingUrl;
    QWebEngineProfile *m_profile = nullptr;
    GuardedWebPage *m_page = nullptr;
    QPointer<QWebEngineView> m_view;
};

} // namespace pelorin::meetings
