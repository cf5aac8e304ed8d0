#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace pelorin::global {

/// The one line to show for a server reply, given as its JSON text so that the first field in
/// the reply's own order wins: the "error" value (a text holding JSON is read again, any other
/// text is shown as it is), else the first entry that is a non-empty list (its first item) or a
/// text. A JSON text that is itself a string is decoded once more. None when nothing readable
/// is in it. Never throws.
std::optional<QString> replyMessage(const QByteArray &json);

/// The message of a refusal, read only where an error stands in the reply: the "error" value
/// (as replyMessage reads it), else a "detail" or "message" text, else the first entry whose
/// value is a list starting with a text (a field's errors, "non_field_errors"). None for any
/// other body (a success's object, a list of records), which is then shown as it stands.
/// Never throws.
std::optional<QString> errorMessage(const QByteArray &json);

} // namespace pelorin::global
