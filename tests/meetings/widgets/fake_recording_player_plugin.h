#pragma once

#include "meetings/widgets/recording_player_plugin.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace pelorin::testing {

/// A recording playback without a media library: a plain view, and a player the test makes
/// ready and whose play, pause and seeks it records.
class FakeRecordingPlayback : public meetings::RecordingPlayback
{
public:
    FakeRecordingPlayback(QWidget *parent, Events events, bool *alive)
        : m_view(new QWidget(parent))
        , m_events(std::move(events))
        , m_alive(alive)
    {
        m_view->setObjectName(QStringLiteral("fakeVideo"));
        *m_alive = true;
    }
    ~FakeRecordingPlayback() override
    {
        *m_alive = false;
        delete m_view.data();
    }

    QWidget *videoWidget() const override { return m_view; }
    void play() override { m_playing = true; }
    void pause() override { m_playing = false; }
    bool isPlaying() const override { return m_playing; }
    qint64 position() const override { return m_position; }
    qint64 duration() const override { return 60000; }
    qint64 buffered() const override { return 30000; }
    void seek(qint64 position) override
    {
        m_position = position;
        seeks.append(position);
    }

    QList<qint64> seeks;

private:
    QPointer<QWidget> m_view;
    Events m_events;
    bool *m_alive;
    bool m_playing = false;
    qint64 m_position = 0;
};

class FakeRecordingPlayerPlugin : public meetings::RecordingPlayerPlugin
{
public:
    std::unique_ptr<meetings::RecordingPlayback> createPlayback(
        QWidget *parent, const QUrl &url, meetings::RecordingPlayback::Events events) override
    {
        urls.append(url);
        lastEvents = events;
        auto playback = std::make_unique<FakeRecordingPlayback>(parent, events, &alive);
        last = playback.get();
        return playback;
    }

    /// The player of the last playback reports that it is ready (after its screen closed too).
    void makeReady()
    {
        if (lastEvents.ready)
            lastEvents.ready();
        if (lastEvents.progress)
            lastEvents.progress(0, 60000, 30000);
    }

    /// The player of the last playback reports that it cannot play.
    void makeFail(const QString &reason)
    {
        if (lastEvents.failed)
            lastEvents.failed(reason);
    }

    QList<QUrl> urls;
    meetings::RecordingPlayback::Events lastEvents;
    FakeRecordingPlayback *last = nullptr;
    bool alive = false;
};

} // namespace pelorin::testing
