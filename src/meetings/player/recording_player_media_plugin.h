#pragma once

#include "meetings/widgets/recording_player_plugin.h"

#include <QObject>

namespace pelorin::meetings {

/// The plugin that brings Qt Multimedia in, loaded with the first recording played.
class RecordingPlayerMediaPlugin : public QObject, public RecordingPlayerPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PelorinRecordingPlayerPlugin_iid)
    Q_INTERFACES(pelorin::meetings::RecordingPlayerPlugin)

public:
    std::unique_ptr<RecordingPlayback>
    createPlayback(QWidget *parent, const QUrl &url, RecordingPlayback::Events events) override;
};

} // namespace pelorin::meetings
