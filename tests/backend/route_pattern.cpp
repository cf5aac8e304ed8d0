/*
 * Matches a path against a pattern segment by segment, after splitting both at the slashes in the
 * same way.
 */
#include "route_pattern.h"

namespace pelorin::testing {

RoutePattern::RoutePattern(const QString &pattern)
    : m_text(pattern)
    , m_segments(pattern.split(QLatin1Char('/')))
{
    // Empty segments count as literals: "/core/corvales/:id/" splits into "", "core", "corvales",
    // ":id" and "", which gives 4.
    for (const QString &segment : m_segments) {
        if (segment != QLatin1String("*") && !segment.startsWith(QLatin1Char(':')))
            ++m_specificity;
    }
}

std::optional<QHash<QString, QString>> RoutePattern::match(const QString &path) const
{
    const QStringList segments = path.split(QLatin1Char('/'));
    // A trailing slash adds an empty segment, so paths with and without it differ here.
    if (segments.size() != m_segments.size())
        return std::nullopt;
    QHash<QString, QString> params;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QString &expected = m_segments.at(i);
        const QString &actual = segments.at(i);
        if (expected == QLatin1String("*")) {
            if (actual.isEmpty())
                return std::nullopt;
        } else if (expected.startsWith(QLatin1Char(':'))) {
            if (actual.isEmpty())
                return std::nullopt;
            // The key drops the colon, so ":id" is stored as "id".
            params.insert(expected.mid(1), actual);
        } else if (expected != actual) {
            return std::nullopt;
        }
    }
    return params;
}

} // namespace pelorin::testing
