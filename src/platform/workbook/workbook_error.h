#pragma once

#include <QString>

#include <stdexcept>

namespace pelorin::platform {

/// A workbook that cannot be read or written; what() is the text to show.
class WorkbookError : public std::runtime_error
{
public:
    explicit WorkbookError(const QString &message);

    /// The refusal for bytes that are not an .xlsx archive.
    static WorkbookError unsupported();
    /// The refusal for a workbook whose parts cannot be read.
    static WorkbookError corrupted();
};

} // namespace pelorin::platform
