#include "recording_player_loader.h"

#include "meetings/widgets/recording_player_plugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPluginLoader>

namespace pelorin::meetings {

namespace {

Q_LOGGING_CATEGORY(lcPlayer, "pelorin.meetings.player")

RecordingPlayerPlugin *g_override = nullptr;
RecordingPlayerPlugin *g_loaded = nullptr;

} // namespace

QString RecordingPlayerLoader::pluginPath()
{
    const QString name = QStringLiteral("libpelorin_recording_player.so");
    const QString fromEnvironment = qEnvironmentVariable("PELORIN_PLUGIN_DIR");
    if (!fromEnvironment.isEmpty())
        return QDir(fromEnvironment).filePath(name);
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("pelorin-plugins/") + name);
}

RecordingPlayerPlugin *RecordingPlayerLoader::plugin(QString *error)
{
    if (g_override)
        return g_override;
    if (g_loaded)
        return g_loaded;
    const QString path = pluginPath();
    if (!QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("The recording player is not installed.");
        qCWarning(lcPlayer) << "Recording player plugin missing at" << path;
        return nullptr;
    }
    // Kept loaded for the rest of the run.
    auto *loader = new QPluginLoader(path, QCoreApplication::instance());
    g_loaded = qobject_cast<RecordingPlayerPlugin *>(loader->instance());
    if (!g_loaded) {
        if (error)
            *error = QStringLiteral("The recording player could not be loaded.");
        qCWarning(lcPlayer) << "Recording player plugin failed:" << loader->errorString();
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
