/*
 * Parses the text of an environment file into a hash for lookups by key. load fills a local hash
 * and moves it into the member only after the last line, so a throw on the way leaves earlier
 * values in place. The readers check the loaded flag first.
 */
#include "platform/env/env_file.h"

#include "platform/env/env_error.h"
#include "platform/env/env_not_initialized_error.h"

#include <QFile>
#include <QStringView>

namespace pelorin::platform {

namespace {

QString unquoted(const QString &value)
{
    // A single quote character would otherwise count as its own pair.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

} // namespace

void EnvFile::load(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        throw EnvError(QStringLiteral("Environment file not found: %1").arg(path).toStdString());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        throw EnvError(QStringLiteral("Environment file could not be read: %1 (%2)")
                           .arg(path, file.errorString())
                           .toStdString());
    }
    const QString text = QString::fromUtf8(file.readAll());
    // Blank text counts as empty, but a file of comments alone loads with no keys.
    if (text.trimmed().isEmpty())
        throw EnvError(QStringLiteral("Environment file is empty: %1").arg(path).toStdString());

    QHash<QString, QString> values;
    const QStringList lines = text.split(u'\n');
    for (const QString &rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // Splits at the first '=', so "A=b=c" gives "b=c"; 0 means there is no key before it.
        const qsizetype separator = line.indexOf(u'=');
        if (separator <= 0)
            continue;
        const QString key = line.left(separator).trimmed();
        if (key.isEmpty())
            continue;
        // Trimming comes before unquoting, so spaces inside the quotes are kept.
        values.insert(key, unquoted(line.mid(separator + 1).trimmed()));
    }
    m_values = std::move(values);
    m_loaded = true;
}

std::optional<QString> EnvFile::value(const QString &key) const
{
    if (!m_loaded)
        throw EnvNotInitializedError();
    const auto found = m_values.constFind(key);
    if (found == m_values.cend())
        return std::nullopt;
    return *found;
}

QStringList EnvFile::keys() const
{
    if (!m_loaded)
        throw EnvNotInitializedError();
    return m_values.keys();
}

} // namespace pelorin::platform
