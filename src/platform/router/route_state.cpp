/*
 * Cuts a location at its first "#" and then at its first "?", and decodes the query into a map.
 * The path stays encoded, because the route resolver must split it at "/" before decoding the
 * segments.
 */
#include "route_state.h"

#include <QUrl>

namespace pelorin::platform {

RouteState RouteState::fromLocation(const QString &location)
{
    RouteState state;
    state.location = location;

    QStringView rest(location);
    // The fragment goes first, so a "?" inside it starts no query: "/a#b?c=1" has the path "/a"
    // and no parameters.
    if (const qsizetype hash = rest.indexOf(u'#'); hash >= 0)
        rest = rest.left(hash);
    const qsizetype question = rest.indexOf(u'?');
    const QStringView path = question >= 0 ? rest.left(question) : rest;
    state.path = path.isEmpty() ? QStringLiteral("/") : path.toString();
    if (question < 0)
        return state;

    // Later duplicates win, as in a browser's query map.
    for (const QStringView part : rest.mid(question + 1).split(u'&')) {
        if (part.isEmpty())
            continue;
        // Only the first "=" separates: "a=b=c" gives "b=c" for "a", "flag" gives an empty value,
        // and "=5" has no key and is skipped.
        const qsizetype equals = part.indexOf(u'=');
        if (equals == 0)
            continue;
        const QStringView key = equals > 0 ? part.left(equals) : part;
        const QStringView value = equals > 0 ? part.mid(equals + 1) : QStringView();
        state.queryParams.insert(decodeComponent(key, true), decodeComponent(value, true));
    }
    return state;
}

QString RouteState::decodeComponent(QStringView text, bool plusIsSpace)
{
    QString raw = text.toString();
    // Replacing before decoding spares an encoded plus: "a+b%2Bc" becomes "a b+c".
    if (plusIsSpace)
        raw.replace(u'+', u' ');
    return QUrl::fromPercentEncoding(raw.toUtf8());
}

} // namespace pelorin::platform
