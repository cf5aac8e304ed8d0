#pragma once

#include <QByteArray>
#include <QString>

namespace pelorin::core {

struct JsonReply;

/// Shown when a reply holds no readable message.
inline const QString unknownErrorMessage = QStringLiteral("An unknown error occurred.");

/// The one line to show for a server reply (global::replyMessage), else "An unknown error
/// occurred.". Never throws.
QString extractFirstErrorMessage(const QByteArray &json);

/// The same for a reply of the account service.
QString extractFirstErrorMessage(const JsonReply &reply);

} // namespace pelorin::core
