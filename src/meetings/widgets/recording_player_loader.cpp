#include "recording_player_loader.h"

#include "meetings/widgets/plugin_library.h"
#include "meetings/widgets/recording_player_plugin.h"

#include <QLoggingCategory>

namespace pelorin::meetings {

namespace {

Q_LOGGING_CATEGORY(lcPlayer, "pelorin.meetings.player")

const QString pluginFile = QStringLiteral("libpelorin_recording_player.so");
RecordingPlayerPlugin *g_override = nullptr;
RecordingPlayerPlugin *g_loaded = nullptr;

} // namespace

QString RecordingPlayerLoader::pluginPath()
{
    return PluginLibrary::path(pluginFile);
}

RecordingPlayerPlugin *RecordingPlayerLoader::plugin(QString *error)
{
    if (g_override)
        return g_override;
    if (!g_loaded) {
        g_loaded = PluginLibrary::load<RecordingPlayerPlugin>(
            pluginFile,
            {QStringLiteral("The recording player is not installed."),
             QStringLiteral("The recording player could not be loaded."),
             lcPlayer,
             "Recording player plugin"},
            error);
    }
    return g_loaded;
}

bool RecordingPlayerLoader::isLoaded()
{
    return g_loaded != nullptr;
}

void RecordingPlayerLoader::setOverride(RecordingPlayerPlugin *plugin)
{
    g_override = plugin;
}

} // namespace pelorin::meetings
