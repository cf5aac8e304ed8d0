#pragma once

#include <QByteArray>
#include <QString>

namespace pelorin::core {

struct JsonReply;

/// Shown when a reply holds no readable message.
inline const QString unknownErrorMessage = QStringLiteral("An unknown error occurred.");

/// The one line to show for a server reply, given as its JSON text so that the first field in
/// the reply's own order wins: the "error" value (a text holding JSON is read again, any other
/// text is shown as it is), else the first entry that is a non-empty list (its first item) or a
/// text, else "An unknown error occurred.". A JSON text that is itself a string is decoded once
/// more. Never throws.
QString extractFirstErrorMessage(const QByteArray &json);

/// The same for a reply of the account service.
QString extractFirstErrorMessage(const JsonReply &reply);

} // namespace pelorin::core
