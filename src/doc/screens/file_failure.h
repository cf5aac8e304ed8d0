#pragma once

#include <QString>

namespace pelorin::doc {

/// What an editor says when an import or export fails: prefix and the failure's text, or
/// "unknown failure" for one that carries none. Call only inside a catch block.
QString fileFailureText(const QString &prefix);

} // namespace pelorin::doc
