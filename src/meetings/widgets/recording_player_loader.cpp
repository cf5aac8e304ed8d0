/*
 * Keeps the program's one slot for the recording player plugin and passes the calls of
 * RecordingPlayerLoader on to it.
 */
#include "recording_player_loader.h"

#include "meetings/widgets/plugin_slot.h"
#include "meetings/widgets/recording_player_plugin.h"

#include <QLoggingCategory>

namespace pelorin::meetings {

namespace {

Q_LOGGING_CATEGORY(lcPlayer, "pelorin.meetings.player")

PluginSlot<RecordingPlayerPlugin> &slot()
{
    // Built on the first call of slot(), so nothing depends on the order in which static objects
    // start.
    static PluginSlot<RecordingPlayerPlugin> player(
        QStringLiteral("libpelorin_recording_player.so"),
        {QStringLiteral("The recording player is not installed."),
         QStringLiteral("The recording player could not be loaded."),
         lcPlayer,
         "Recording player plugin"});
    return player;
}

} // namespace

QString RecordingPlayerLoader::pluginPath()
{
    return slot().path();
}

RecordingPlayerPlugin *RecordingPlayerLoader::plugin(QString *error)
{
    if (RecordingPlayerPlugin *ready = slot().ready())
        return ready;
    // A failed load leaves the slot empty, so the next call tries again.
    return slot().load(error);
}

bool RecordingPlayerLoader::isLoaded()
{
    // An override does not count here.
    return slot().isLoaded();
}

void RecordingPlayerLoader::setOverride(RecordingPlayerPlugin *plugin)
{
    slot().setOverride(plugin);
}

} // namespace pelorin::meetings
