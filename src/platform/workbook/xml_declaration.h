#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringConverter>

#include <optional>

namespace pelorin::platform {

/// The encoding of an XML part and its declaration, checked as Qt's reader checks them; each
/// refusal throws XmlScanner::Error.
class XmlDeclaration
{
public:
    /// The encoding a part's first bytes call for, when it is not UTF-8: UTF-16 or UTF-32 by
    /// their byte order mark or first bytes, or the encoding an ASCII-compatible part's
    /// declaration names. An encoding Qt does not know is refused.
    static std::optional<QStringConverter::Encoding> encodingOf(QByteArrayView head);
    /// Refuses a declaration's body (after "xml") that is not version 1.0 with an optional
    /// encoding and standalone, in that order; decoded: whether the part was decoded on its way
    /// in, so that the encoding it names need not be UTF-8.
    static void check(QByteArrayView declaration, bool decoded);
    /// Where the UTF-8 bytes from `from` on stop being whole: refuses any that are no UTF-8 of
    /// a character XML allows; an unfinished sequence at the end is left for the next bytes
    /// unless the part has ended.
    static qsizetype checkUtf8(QByteArrayView bytes, qsizetype from, bool atEnd);
};

} // namespace pelorin::platform
