#pragma once

#include "meetings/widgets/recording_player_plugin.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QAudioOutput;
class QMediaPlayer;
class QVideoSink;

namespace pelorin::meetings {

class VideoFrameView;

/// A recording played with Qt Multimedia: the media player reads the address (in byte ranges
/// where the server offers them), its pictures go to a painted view.
class MediaPlayback : public QObject, public RecordingPlayback
{
    Q_OBJECT

public:
    MediaPlayback(QWidget *parent, const QUrl &url, Events events);
    ~MediaPlayback() override;

    QWidget *videoWidget() const override;
    void play() override;
    void pause() override;
    bool isPlaying() const override;
    qint64 position() const override;
    qint64 duration() const override;
    qint64 buffered() const override;
    void seek(qint64 position) override;

private:
    void reportProgress();
    void checkSeek();

    Events m_events;
    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_audio = nullptr;
    QVideoSink *m_sink = nullptr;
    QPointer<VideoFrameView> m_view;
    bool m_ready = false;
    bool m_framed = false;
    // A seek asked for and not yet seen in the position, and how often it was asked again.
    qint64 m_seekTarget = -1;
    int m_seekRetries = 0;
    QElapsedTimer m_sinceSeek;
    QTimer *m_seekCheck = nullptr;
};

} // namespace pelorin::meetings
