/*
 * Builds the exceptions for .docx failures: the constructor stores the message as the UTF-8 text
 * that what() returns, and each factory pairs one kind of failure with fixed wording for the
 * caller to throw.
 */
#include "platform/docx/docx_error.h"

namespace pelorin::platform {

DocxError::DocxError(const QString &message)
    : std::runtime_error(message.toStdString())
{}

DocxError DocxError::unsupported()
{
    return DocxError(QStringLiteral("The file is not a .docx document."));
}

DocxError DocxError::corrupted()
{
    return DocxError(QStringLiteral("The document is damaged and cannot be read."));
}

DocxError DocxError::tooLarge()
{
    return DocxError(QStringLiteral("The document is too large to import."));
}

DocxError DocxError::declarationsRefused()
{
    return DocxError(
        QStringLiteral("The document contains XML declarations that are not accepted."));
}

} // namespace pelorin::platform
