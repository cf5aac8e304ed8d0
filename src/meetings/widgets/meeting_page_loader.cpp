#include "meeting_page_loader.h"

#include "meetings/widgets/meeting_page_plugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QPluginLoader>

// Qt's own setter of the context that every OpenGL context of the program shares, exported by
// QtGui (declared in its private headers). The browser engine needs that context; the program
// makes it when the first meeting is shown instead of at start (Qt::AA_ShareOpenGLContexts).
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE

namespace pelorin::meetings {

namespace {

Q_LOGGING_CATEGORY(lcMeetings, "pelorin.meetings")

MeetingPagePlugin *g_override = nullptr;
MeetingPagePlugin *g_loaded = nullptr;

} // namespace

QString MeetingPageLoader::pluginPath()
{
    const QString name = QStringLiteral("libpelorin_meeting_web.so");
    const QString fromEnvironment = qEnvironmentVariable("PELORIN_PLUGIN_DIR");
    if (!fromEnvironment.isEmpty())
        return QDir(fromEnvironment).filePath(name);
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("pelorin-plugins/") + name);
}

MeetingPagePlugin *MeetingPageLoader::plugin(QString *error)
{
    if (g_override)
        return g_override;
    if (g_loaded)
        return g_loaded;
    // The browser engine needs a real display; without one it would take the program down.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        if (error)
            *error = QStringLiteral("The meeting view needs a display.");
        return nullptr;
    }
    // Before the engine's library loads: it looks for the shared context when it starts.
    if (!QOpenGLContext::globalShareContext()) {
        auto *shared = new QOpenGLContext(QCoreApplication::instance());
        if (shared->create()) {
            qt_gl_set_global_share_context(shared);
        } else {
            delete shared;
            if (error)
                *error = QStringLiteral("The meeting view needs OpenGL, which is not available.");
            return nullptr;
        }
    }
    const QString path = pluginPath();
    if (!QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("The meeting view is not installed.");
        qCWarning(lcMeetings) << "Meeting page plugin missing at" << path;
        return nullptr;
    }
    // Kept loaded for the rest of the run: the engine cannot be unloaded safely.
    auto *loader = new QPluginLoader(path, QCoreApplication::instance());
    g_loaded = qobject_cast<MeetingPagePlugin *>(loader->instance());
    if (!g_loaded) {
        if (error)
            *error = QStringLiteral("The meeting view could not be loaded.");
        qCWarning(lcMeetings) << "Meeting page plugin failed:" << loader->errorString();
    }
    return g_loaded;
}

bool MeetingPageLoader::isLoaded()
{
    return g_loaded != nullptr;
}

void MeetingPageLoader::setOverride(MeetingPagePlugin *plugin)
{
    g_override = plugin;
}

} // namespace pelorin::meetings
