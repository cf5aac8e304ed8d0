/*
 * Creates a MediaPlayback for each request and hands its ownership to the caller, passing the
 * event callbacks on.
 */
#include "recording_player_media_plugin.h"

#include "meetings/player/media_playback.h"

namespace pelorin::meetings {

std::unique_ptr<RecordingPlayback> RecordingPlayerMediaPlugin::createPlayback(
    QWidget *parent, const QUrl &url, RecordingPlayback::Events events)
{
    return std::make_unique<MediaPlayback>(parent, url, std::move(events));
}

} // namespace pelorin::meetings
