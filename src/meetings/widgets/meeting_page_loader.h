#pragma once

#include <QString>

namespace pelorin::meetings {

class MeetingPagePlugin;

/// Finds and loads the meeting page plugin, once per run, on first use. The plugin is the only
/// piece of the program that links the browser engine.
class MeetingPageLoader
{
public:
    /// The plugin, loading it on the first call; null when it cannot be loaded, with the
    /// reason in error.
    static MeetingPagePlugin *plugin(QString *error);
    /// Whether the plugin has been loaded in this run.
    static bool isLoaded();
    /// Makes plugin() return this one instead (tests without a browser engine); null restores
    /// the real one.
    static void setOverride(MeetingPagePlugin *plugin);
    /// The plugin file's expected place.
    static QString pluginPath();
};

} // namespace pelorin::meetings
