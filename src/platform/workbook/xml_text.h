#pragma once

#include <QByteArray>
#include <QStringView>

namespace pelorin::platform {

/// Text for XML 1.0 documents.
class XmlText
{
public:
    /// Appends text as UTF-8 with &, <, > and quotes escaped, carriage returns kept as a
    /// character reference, and every character that XML 1.0 forbids (control characters,
    /// lone surrogates, U+FFFE, U+FFFF) dropped.
    static void appendEscaped(QByteArray &out, QStringView text);
    /// Whether appendEscaped would keep white space at either end that a reader might trim.
    static bool needsPreserve(QStringView text);
};

} // namespace pelorin::platform
