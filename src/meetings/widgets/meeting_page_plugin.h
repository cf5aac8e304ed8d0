#pragma once

#include <QString>
#include <QUrl>
#include <QtPlugin>

#include <functional>
#include <memory>

class QWidget;

namespace pelorin::meetings {

/// One conference page in an embedded browser, made by the meeting page plugin. The program
/// talks to it only through this interface, so it never links the browser engine.
class MeetingPage
{
public:
    /// What the page reports; each may be empty.
    struct Events
    {
        std::function<void()> loadStarted;
        std::function<void(int percent)> loadProgress;
        std::function<void(bool ok)> loadFinished;
        /// The page's process ended unexpectedly; the text says why.
        std::function<void(const QString &reason)> crashed;
    };

    virtual ~MeetingPage() = default;

    /// The view to place; owned by the page.
    virtual QWidget *widget() const = 0;
    /// Loads the meeting's address; camera and microphone are granted to its origin alone.
    virtual void load(const QUrl &url) = 0;
    /// The address now shown.
    virtual QUrl url() const = 0;
    /// Runs JavaScript in the page and hands its result, as text, to done (for checks).
    virtual void runScript(const QString &script, std::function<void(const QString &)> done) = 0;
};

/// The plugin's entry point.
class MeetingPagePlugin
{
public:
    virtual ~MeetingPagePlugin() = default;

    /// A new page whose view is a child of parent.
    virtual std::unique_ptr<MeetingPage> createPage(QWidget *parent,
                                                    MeetingPage::Events events) = 0;
};

} // namespace pelorin::meetings

#define PelorinMeetingPagePlugin_iid "app.pelorin.MeetingPagePlugin/1.0"
Q_DECLARE_INTERFACE(pelorin::meetings::MeetingPagePlugin, PelorinMeetingPagePlugin_iid)
