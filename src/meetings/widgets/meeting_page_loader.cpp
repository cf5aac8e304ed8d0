#include "meeting_page_loader.h"

#include "meetings/widgets/meeting_page_plugin.h"
#include "meetings/widgets/meeting_page_rules.h"
#include "meetings/widgets/plugin_slot.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QOpenGLContext>

#include <unistd.h>

// Qt's own setter of the context that every OpenGL context of the program shares, exported by
// QtGui (declared in its private headers). The browser engine needs that context; the program
// makes it when the first meeting is shown instead of at start (Qt::AA_ShareOpenGLContexts).
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE

namespace pelorin::meetings {

namespace {

Q_LOGGING_CATEGORY(lcMeetings, "pelorin.meetings")

PluginSlot<MeetingPagePlugin> &slot()
{
    static PluginSlot<MeetingPagePlugin> page(
        QStringLiteral("libpelorin_meeting_web.so"),
        {QStringLiteral("The meeting view is not installed."),
         QStringLiteral("The meeting view could not be loaded."),
         lcMeetings,
         "Meeting page plugin"});
    return page;
}

} // namespace

QString MeetingPageLoader::pluginPath()
{
    return slot().path();
}

MeetingPagePlugin *MeetingPageLoader::plugin(QString *error)
{
    if (MeetingPagePlugin *ready = slot().ready())
        return ready;
    // Run as root with its sandbox on, the engine would end the program as it starts.
    const QString refused = MeetingPageRules::engineRefusal(::geteuid() == 0,
                                                            qgetenv("QTWEBENGINE_DISABLE_SANDBOX"),
                                                            qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"),
                                                            QCoreApplication::arguments());
    if (!refused.isEmpty()) {
        if (error)
            *error = refused;
        return nullptr;
    }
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
    return slot().load(error);
}

bool MeetingPageLoader::isLoaded()
{
    return slot().isLoaded();
}

void MeetingPageLoader::setOverride(MeetingPagePlugin *plugin)
{
    slot().setOverride(plugin);
}

} // namespace pelorin::meetings
