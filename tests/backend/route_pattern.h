#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace pelorin::testing {

/// A path pattern: literal segments, "*" for any one segment and ":name" for one captured
/// segment. "/core/corvales/:id/" matches "/core/corvales/abc/" but not "/core/corvales/abc".
class RoutePattern
{
public:
    explicit RoutePattern(const QString &pattern);

    const QString &text() const { return m_text; }
    /// Literal segments count more than wildcards when several patterns match one path.
    int specificity() const { return m_specificity; }
    /// The captured parameters when the path matches, else nothing.
    std::optional<QHash<QString, QString>> match(const QString &path) const;

private:
    QString m_text;
    QStringList m_segments;
    int m_specificity = 0;
};

} // namespace pelorin::testing
