#pragma once

#include "meetings/widgets/meeting_web_view.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::meetings {

/// The active meeting laid over the module area. While a meeting is set it holds the meeting
/// view (made anew whenever a meeting follows none; a new address loads in the view on
/// screen). Minimising fades it out over 300 ms and then hides it, so the module page takes
/// input while the conference keeps running; restoring fades it back in. The fade is an overlay
/// drawn over the view, since the browser view ignores opacity effects.
class MeetingLayer : public QWidget
{
    Q_OBJECT

public:
    static constexpr int fadeMilliseconds = 300;

    MeetingLayer(platform::ProviderContainer &container, QWidget *parent = nullptr);

    /// The view while a meeting is set, else null.
    MeetingWebView *view() const { return m_view; }
    /// How opaque the meeting is now: 1 shown, 0 hidden.
    qreal meetingOpacity() const { return m_opacity; }

private:
    class Fade;

    void apply(const QString *url, const QString *title, bool minimized);
    void fadeTo(qreal target);
    void setMeetingOpacity(qreal opacity);

    platform::ProviderContainer &m_container;
    QPointer<MeetingWebView> m_view;
    QWidget *m_fade = nullptr;
    QVariantAnimation m_animation;
    qreal m_opacity = 0;
    bool m_minimized = false;
};

} // namespace pelorin::meetings
