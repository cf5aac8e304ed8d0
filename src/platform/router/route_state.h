#pragma once

#include <QMap>
#include <QString>

namespace pelorin::platform {

/// What a page builder or a redirect knows about a location.
struct RouteState
{
    QString location;                   // the whole location text, query included
    QString path;                       // the path part as written, without query or fragment
    QString pattern;                    // path of the matched route; empty when none matched
    QMap<QString, QString> pathParams;  // ":name" segments, percent-decoded
    QMap<QString, QString> queryParams; // percent-decoded, "+" read as a space
    QString error;                      // why the error page shows; empty otherwise

    /// Splits a location into its path and decoded query parameters; matches no route.
    static RouteState fromLocation(const QString &location);

    /// Decodes one percent-encoded component; with plusIsSpace, "+" becomes a space first.
    static QString decodeComponent(QStringView text, bool plusIsSpace);
};

} // namespace pelorin::platform
