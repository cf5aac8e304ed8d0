#pragma once

#include <QString>
#include <QUrl>
#include <QtPlugin>

#include <functional>
#include <memory>

class QWidget;

namespace pelorin::meetings {

/// The playback of one recording, made by the recording player plugin. The program talks to it
/// only through this interface, so it never links the media library.
class RecordingPlayback
{
public:
    /// What the playback reports; each may be empty. Times are in milliseconds.
    struct Events
    {
        /// The media is loaded and can play.
        std::function<void()> ready;
        /// The first picture has been drawn.
        std::function<void()> firstFrame;
        /// Playing or paused changed.
        std::function<void(bool playing)> playingChanged;
        std::function<void(qint64 position, qint64 duration, qint64 buffered)> progress;
        /// The media cannot be played; the text says why.
        std::function<void(const QString &reason)> failed;
    };

    virtual ~RecordingPlayback() = default;

    /// The view that shows the pictures; owned by the playback.
    virtual QWidget *videoWidget() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual bool isPlaying() const = 0;
    virtual qint64 position() const = 0;
    virtual qint64 duration() const = 0;
    /// How far the media has been received, from the start.
    virtual qint64 buffered() const = 0;
    virtual void seek(qint64 position) = 0;
};

/// The plugin's entry point.
class RecordingPlayerPlugin
{
public:
    virtual ~RecordingPlayerPlugin() = default;

    /// Starts loading url; the view is a child of parent.
    virtual std::unique_ptr<RecordingPlayback>
    createPlayback(QWidget *parent, const QUrl &url, RecordingPlayback::Events events) = 0;
};

} // namespace pelorin::meetings

#define PelorinRecordingPlayerPlugin_iid "app.pelorin.RecordingPlayerPlugin/1.0"
Q_DECLARE_INTERFACE(pelorin::meetings::RecordingPlayerPlugin, PelorinRecordingPlayerPlugin_iid)
