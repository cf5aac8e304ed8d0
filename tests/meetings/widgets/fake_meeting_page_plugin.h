/*
 * Stands in for the browser page in widget tests: the plugin hands out pages that record what they
 * are asked to load and report success from the event loop, and it keeps a count and a pointer for
 * the test to inspect.
 */
#pragma once

#include "meetings/widgets/meeting_page_plugin.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace pelorin::testing {

/// A meeting page without a browser engine: a label showing the address, loaded at once.
class FakeMeetingPage : public meetings::MeetingPage
{
public:
    FakeMeetingPage(QWidget *parent, Events events)
        : m_label(new QLabel(parent))
        , m_events(std::move(events))
    {
        m_label->setObjectName(QStringLiteral("fakeMeetingPage"));
    }
    // The parent widget may have deleted the label already; the QPointer is then null and the
    // delete does nothing.
    ~FakeMeetingPage() override { delete m_label.data(); }

    QWidget *widget() const override { return m_label; }
    void load(const QUrl &url) override
    {
        m_url = url;
        ++loads;
        m_label->setText(url.toString());
        auto events = m_events;
        // With the label as context the call is dropped if the label goes first, and the copied
        // events keep the lambda independent of this object.
        QTimer::singleShot(0, m_label, [events] {
            if (events.loadFinished)
                events.loadFinished(true);
        });
    }
    QUrl url() const override { return m_url; }
    void runScript(const QString &, std::function<void(const QString &)> done) override
    {
        done(QString());
    }

    int loads = 0;

private:
    QPointer<QLabel> m_label;
    Events m_events;
    QUrl m_url;
};

class FakeMeetingPagePlugin : public meetings::MeetingPagePlugin
{
public:
    std::unique_ptr<meetings::MeetingPage> createPage(QWidget *parent,
                                                      meetings::MeetingPage::Events events) override
    {
        ++created;
        auto page = std::make_unique<FakeMeetingPage>(parent, std::move(events));
        last = page.get();
        return page;
    }

    int created = 0;
    // Not owned: the caller holds the page, so this is valid only while that page lives.
    FakeMeetingPage *last = nullptr;
};

} // namespace pelorin::testing
