#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace pelorin::platform {

/// The program's environment: KEY=VALUE lines read once from a file such as "env.prod".
/// Lines starting with '#' and blank lines are ignored, so are lines without '='. The key and the
/// value are trimmed, one pair of matching quotes around the value is dropped, the value may be
/// empty and may itself contain '='. A later line wins over an earlier one with the same key.
class EnvFile
{
public:
    /// Reads the file (a Qt resource path works too), replacing what an earlier load read.
    /// Throws EnvError when the file is missing, unreadable or empty; the state is then unchanged.
    void load(const QString &path);

    /// Whether a load has succeeded.
    bool isLoaded() const { return m_loaded; }

    /// The value of key, or nullopt when the file has no such key.
    /// Throws EnvNotInitializedError before a successful load.
    std::optional<QString> value(const QString &key) const;

    /// The keys read, in no particular order. Throws EnvNotInitializedError before a load.
    QStringList keys() const;

private:
    QHash<QString, QString> m_values;
    bool m_loaded = false;
};

} // namespace pelorin::platform
