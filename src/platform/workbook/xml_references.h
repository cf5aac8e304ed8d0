#pragma once

#include <QByteArrayView>

#include <string>

namespace pelorin::platform {

/// The references of XML text: the five predefined entities and character references.
class XmlReferences
{
public:
    /// Appends the text or attribute value with its references replaced and its line ends
    /// normalised (an attribute's white space as one space each) to out, as UTF-8. A reference
    /// to anything else, or to a character XML does not allow, throws XmlScanner::Error.
    static void decode(QByteArrayView raw, bool isAttribute, std::string &out);
};

} // namespace pelorin::platform
