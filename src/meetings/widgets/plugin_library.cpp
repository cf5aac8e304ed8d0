/*
 * Finds a plugin file, makes its loader, and reports failures to the caller and the log.
 */
#include "plugin_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

namespace pelorin::meetings {

QString PluginLibrary::path(const QString &fileName)
{
    const QString fromEnvironment = qEnvironmentVariable("PELORIN_PLUGIN_DIR");
    // A set variable decides alone: the folder beside the program is not tried when the file is
    // missing there.
    if (!fromEnvironment.isEmpty())
        return QDir(fromEnvironment).filePath(fileName);
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("pelorin-plugins/") + fileName);
}

QPluginLoader *PluginLibrary::open(const QString &fileName, const Texts &texts, QString *error)
{
    const QString file = path(fileName);
    if (!QFileInfo::exists(file)) {
        if (error)
            *error = texts.missing;
        qCWarning(texts.log) << texts.name << "missing at" << file;
        return nullptr;
    }
    // Nothing is loaded yet; that happens when load() asks for instance(). The application owns
    // the loader, so it outlives this call.
    return new QPluginLoader(file, QCoreApplication::instance());
}

void PluginLibrary::reportFailure(const QPluginLoader &loader, const Texts &texts, QString *error)
{
    if (error)
        *error = texts.failed;
    qCWarning(texts.log) << texts.name << "failed:" << loader.errorString();
}

} // namespace pelorin::meetings
