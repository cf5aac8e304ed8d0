#pragma once

#include <QString>
#include <QUrlQuery>

namespace pelorin::testing {

/// A WebSocket client connected to the fake backend, by the address it asked for.
struct ConnectedFeed
{
    QString path;  // "/ws/chat/12/"
    QString query; // as sent, percent-encoded; carries the token, so never log it

    QString queryValue(const QString &key) const
    {
        return QUrlQuery(query).queryItemValue(key, QUrl::FullyDecoded);
    }
};

} // namespace pelorin::testing
