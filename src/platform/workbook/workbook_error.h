#pragma once

#include <QString>

#include <stdexcept>

namespace pelorin::platform {

/// A workbook (or another archive) that cannot be read or written; what() is the text to show.
class WorkbookError : public std::runtime_error
{
public:
    /// What went wrong, for readers of other formats that word the failure their own way.
    enum class Kind { Other, Unsupported, Corrupted, TooLarge };

    explicit WorkbookError(const QString &message, Kind kind = Kind::Other);

    Kind kind() const { return m_kind; }

    /// The refusal for bytes that are not an .xlsx archive.
    static WorkbookError unsupported();
    /// The refusal for a workbook whose parts cannot be read.
    static WorkbookError corrupted();

private:
    Kind m_kind;
};

} // namespace pelorin::platform
