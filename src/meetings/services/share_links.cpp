/*
 * Builds the two strings that stand for a meeting outside the app: its web address and its spaced
 * ID.
 */
#include "share_links.h"

#include "global/services/api_config.h"

namespace pelorin::meetings {

QString shareLink(const QString &identifier)
{
    return global::ApiConfig::webAppUrl() + QStringLiteral("/join/") + identifier;
}

QString groupedJoinId(const QString &id)
{
    QString grouped;
    // Room for 12 characters is 15 and 14 are used.
    grouped.reserve(id.size() + id.size() / 4);
    for (qsizetype start = 0; start < id.size(); start += 4) {
        if (start > 0)
            grouped += QLatin1Char(' ');
        grouped += id.mid(start, 4);
    }
    return grouped;
}

} // namespace pelorin::meetings
