/*
 * Builds the exception that pairs a message for the user with a kind, and keeps wording and kind
 * of the two fixed refusals together in one place.
 */
#include "platform/workbook/workbook_error.h"

namespace pelorin::platform {

WorkbookError::WorkbookError(const QString &message, Kind kind)
    : std::runtime_error(message.toStdString())
    , m_kind(kind)
{}

WorkbookError WorkbookError::unsupported()
{
    return WorkbookError(QStringLiteral("Excel format unsupported. Only .xlsx files are supported"),
                         Kind::Unsupported);
}

WorkbookError WorkbookError::corrupted()
{
    return WorkbookError(QStringLiteral("Corrupted Excel file."), Kind::Corrupted);
}

} // namespace pelorin::platform
