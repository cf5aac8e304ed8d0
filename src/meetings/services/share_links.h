#pragma once

#include <QString>

namespace pelorin::meetings {

/// The web app's address of a meeting or a room: the web-app base URL, "/join/" and the
/// identifier (a meeting's join ID or a room's identifier). Carries nothing else, no password.
QString shareLink(const QString &identifier);

/// A join ID in groups of four characters counted from the start, one blank between groups,
/// none after the last: "123456789012" gives "1234 5678 9012", "1234567" gives "1234 567".
QString groupedJoinId(const QString &id);

} // namespace pelorin::meetings
