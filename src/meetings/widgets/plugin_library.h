#pragma once

#include <QPluginLoader>
#include <QString>

class QLoggingCategory;

namespace pelorin::meetings {

/// An optional library of the meetings that links a heavy engine (the browser, the media
/// library): found in $PELORIN_PLUGIN_DIR or in "pelorin-plugins/" beside the program, loaded on
/// first use and kept for the rest of the run, since such engines cannot be unloaded safely.
class PluginLibrary
{
public:
    /// What the user is told, and the log's category and name for the library.
    struct Texts
    {
        QString missing;
        QString failed;
        const QLoggingCategory &(*log)();
        const char *name;
    };

    /// The expected place of the library file fileName.
    static QString path(const QString &fileName);

    /// The library's plugin of type Plugin; null when the file is missing or its root is no
    /// Plugin, with texts' reason in error and the cause logged.
    template <typename Plugin>
    static Plugin *load(const QString &fileName, const Texts &texts, QString *error)
    {
        QPluginLoader *loader = open(fileName, texts, error);
        if (!loader)
            return nullptr;
        auto *plugin = qobject_cast<Plugin *>(loader->instance());
        if (!plugin)
            reportFailure(*loader, texts, error);
        return plugin;
    }

private:
    static QPluginLoader *open(const QString &fileName, const Texts &texts, QString *error);
    static void reportFailure(const QPluginLoader &loader, const Texts &texts, QString *error);
};

} // namespace pelorin::meetings
