#pragma once

#include <QString>

namespace pelorin::mail {

/// The first user-perceived character of text (a whole surrogate pair or combined sequence),
/// as the round avatars of the mail show it; empty for an empty text.
QString firstCharacter(const QString &text);

} // namespace pelorin::mail
