#pragma once

#include <QString>

#include <stdexcept>

namespace pelorin::platform {

/// A .docx document that cannot be read or written; what() is the short reason to show.
class DocxError : public std::runtime_error
{
public:
    explicit DocxError(const QString &message);

    /// Bytes that are no .docx document.
    static DocxError unsupported();
    /// A document whose parts cannot be read.
    static DocxError corrupted();
    /// A document beyond the reader's limits.
    static DocxError tooLarge();
    /// A part with a document type declaration (entities).
    static DocxError declarationsRefused();
};

} // namespace pelorin::platform
