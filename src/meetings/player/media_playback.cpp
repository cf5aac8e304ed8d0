#include "media_playback.h"

#include "meetings/player/video_frame_view.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QMediaTimeRange>
#include <QVideoFrame>
#include <QVideoSink>

#include <gst/gst.h>

namespace pelorin::meetings {

namespace {

// The media library reads an address over HTTP as a stream, and its Matroska reader refuses
// every seek on a stream that names an end, which every seek of the player does. Kept in a
// temporary file as it arrives (download buffering), the clip is read like a local file and
// seeks.
gboolean bufferDownload(GSignalInvocationHint *, guint count, const GValue *values, gpointer)
{
    if (count < 2 || !G_VALUE_HOLDS_OBJECT(&values[1]))
        return TRUE;
    auto *added = static_cast<GObject *>(g_value_get_object(&values[1]));
    if (!added || !GST_IS_ELEMENT(added))
        return TRUE;
    GstElementFactory *factory = gst_element_get_factory(GST_ELEMENT(added));
    if (factory
        && g_strcmp0(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), "uridecodebin") == 0)
        g_object_set(added, "download", TRUE, nullptr);
    return TRUE;
}

// Once per run, after the media library has been started by the first player.
void bufferDownloads()
{
    static const bool installed = [] {
        if (!gst_is_initialized())
            return false;
        const guint added = g_signal_lookup("element-added", GST_TYPE_BIN);
        if (added == 0)
            return false;
        g_signal_add_emission_hook(added, 0, &bufferDownload, nullptr, nullptr);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

MediaPlayback::MediaPlayback(QWidget *parent, const QUrl &url, Events events)
    : m_events(std::move(events))
    , m_player(new QMediaPlayer(this))
    , m_audio(new QAudioOutput(this))
    , m_sink(new QVideoSink(this))
    , m_view(new VideoFrameView(parent))
{
    m_player->setAudioOutput(m_audio);
    m_player->setVideoSink(m_sink);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
        if (!frame.isValid() || !m_view)
            return;
        m_view->setFrame(frame.toImage());
        if (!m_framed) {
            m_framed = true;
            if (m_events.firstFrame)
                m_events.firstFrame();
        }
    });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
        const bool loaded = s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::BufferedMedia
                            || s == QMediaPlayer::BufferingMedia;
        if (loaded && !m_ready) {
            m_ready = true;
            if (m_events.ready)
                m_events.ready();
        }
        if (s == QMediaPlayer::InvalidMedia && m_events.failed)
            m_events.failed(m_player->errorString());
        reportProgress();
    });
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, [this] {
        if (m_events.playingChanged)
            m_events.playingChanged(isPlaying());
    });
    connect(m_player, &QMediaPlayer::positionChanged, this, &MediaPlayback::reportProgress);
    connect(m_player, &QMediaPlayer::durationChanged, this, &MediaPlayback::reportProgress);
    connect(m_player, &QMediaPlayer::bufferProgressChanged, this, &MediaPlayback::reportProgress);
    connect(m_player,
            &QMediaPlayer::errorOccurred,
            this,
            [this](QMediaPlayer::Error, const QString &text) {
                if (m_events.failed)
                    m_events.failed(text);
            });
    m_seekCheck = new QTimer(this);
    m_seekCheck->setSingleShot(true);
    m_seekCheck->setInterval(300);
    connect(m_seekCheck, &QTimer::timeout, this, &MediaPlayback::checkSeek);
    bufferDownloads();
    m_player->setSource(url);
}

MediaPlayback::~MediaPlayback()
{
    // Nothing is reported once the owner lets go.
    m_events = {};
    m_player->stop();
    delete m_view;
}

QWidget *MediaPlayback::videoWidget() const
{
    return m_view;
}

void MediaPlayback::play()
{
    m_player->play();
}

void MediaPlayback::pause()
{
    m_player->pause();
}

bool MediaPlayback::isPlaying() const
{
    return m_player->playbackState() == QMediaPlayer::PlayingState;
}

qint64 MediaPlayback::position() const
{
    return m_player->position();
}

qint64 MediaPlayback::duration() const
{
    return m_player->duration();
}

qint64 MediaPlayback::buffered() const
{
    // The ranges the player holds, as far as they reach from the start.
    const QMediaTimeRange ranges = m_player->bufferedTimeRange();
    qint64 reach = 0;
    for (const QMediaTimeRange::Interval &interval : ranges.intervals()) {
        if (interval.start() > reach + 1)
            break;
        reach = std::max(reach, interval.end());
    }
    if (reach == 0 && m_player->bufferProgress() >= 1.0f)
        reach = duration();
    return reach;
}

void MediaPlayback::seek(qint64 position)
{
    m_seekTarget = position;
    m_seekRetries = 0;
    m_player->setPosition(position);
    m_sinceSeek.start();
    m_seekCheck->start();
}

void MediaPlayback::checkSeek()
{
    if (m_seekTarget < 0)
        return;
    // A seek asked for while the player is still settling (a pause not yet done) can be
    // dropped by it; asked again once, it lands.
    constexpr qint64 closeEnough = 500;
    // Playing on from the target since the seek counts as landed.
    const qint64 now = position();
    const bool landed = now >= m_seekTarget - closeEnough
                        && now <= m_seekTarget + m_sinceSeek.elapsed() + closeEnough;
    if (landed || m_seekRetries >= 3) {
        m_seekTarget = -1;
        return;
    }
    ++m_seekRetries;
    m_player->setPosition(m_seekTarget);
    m_sinceSeek.start();
    m_seekCheck->start();
}

void MediaPlayback::reportProgress()
{
    if (m_events.progress)
        m_events.progress(position(), duration(), std::max(buffered(), position()));
}

} // namespace pelorin::meetings
