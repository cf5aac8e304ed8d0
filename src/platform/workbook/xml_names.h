#pragma once

#include <QByteArrayView>

namespace pelorin::platform {

/// The names Qt's XML reader takes with namespaces: qualified names of one or two parts, each
/// beginning with a letter or '_' and going on with letters, digits, '.', '-', '_', combining
/// characters and extenders, by the tables of XML 1.0's fourth edition.
class XmlNames
{
public:
    /// Whether the UTF-8 bytes (valid UTF-8) are a name without a prefix.
    static bool isLocalName(QByteArrayView name);
    /// Whether the UTF-8 bytes (valid UTF-8) are a name with or without one prefix.
    static bool isQualifiedName(QByteArrayView name);
    /// Whether the byte is XML's white space.
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
};

} // namespace pelorin::platform
