#include "assets.h"

#include <QCoreApplication>
#include <QDir>

namespace pelorin::global {

QString Assets::dir()
{
    const QString fromEnv = qEnvironmentVariable("PELORIN_ASSETS_DIR");
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(fromEnv);
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/assets"));
}

QString Assets::path(const QString &relative)
{
    QString rel = relative;
    // Callers often copy the asset name with its folder prefix; accept both forms.
    if (rel.startsWith(QLatin1String("assets/")))
        rel = rel.mid(7);
    return dir() + QLatin1Char('/') + rel;
}

} // namespace pelorin::global
