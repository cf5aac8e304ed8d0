#include "platform/workbook/workbook_error.h"

namespace pelorin::platform {

WorkbookError::WorkbookError(const QString &message)
    : std::runtime_error(message.toStdString())
{}

WorkbookError WorkbookError::unsupported()
{
    return WorkbookError(
        QStringLiteral("Excel format unsupported. Only .xlsx files are supported"));
}

WorkbookError WorkbookError::corrupted()
{
    return WorkbookError(QStringLiteral("Corrupted Excel file."));
}

} // namespace pelorin::platform
