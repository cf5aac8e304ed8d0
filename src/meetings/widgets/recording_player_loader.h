#pragma once

#include <QString>

namespace pelorin::meetings {

class RecordingPlayerPlugin;

/// Finds and loads the recording player plugin, once per run, on the first play. The plugin is
/// the only piece of the program that links the media library.
class RecordingPlayerLoader
{
public:
    /// The plugin, loading it on the first call; null when it cannot be loaded, with the reason
    /// in error.
    static RecordingPlayerPlugin *plugin(QString *error);
    /// Whether the plugin has been loaded in this run.
    static bool isLoaded();
    /// Makes plugin() return this one instead (tests); null restores the real one.
    static void setOverride(RecordingPlayerPlugin *plugin);
    /// The plugin file's expected place.
    static QString pluginPath();
};

} // namespace pelorin::meetings
