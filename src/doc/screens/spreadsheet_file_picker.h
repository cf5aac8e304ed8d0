#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace pelorin::doc {

/// A workbook file the user picked: its name (without folder) and its content.
struct PickedWorkbook
{
    QString name;
    QByteArray content;
};

/// Asks the user for one .xlsx file. Behind an interface so tests pick without a native
/// dialog.
class SpreadsheetFilePicker
{
public:
    virtual ~SpreadsheetFilePicker() = default;
    /// The picked file, or none when the user cancels. Throws when the file cannot be read or
    /// is too large. Implementations must not touch their own members after the first
    /// suspension: the picker may be destroyed with its screen meanwhile.
    virtual QCoro::Task<std::optional<PickedWorkbook>> pickWorkbook(QPointer<QWidget> parent) = 0;
};

/// The native file dialog, limited to .xlsx files (global::FilePicker, capped at 128 MB).
class NativeSpreadsheetFilePicker : public SpreadsheetFilePicker
{
public:
    QCoro::Task<std::optional<PickedWorkbook>> pickWorkbook(QPointer<QWidget> parent) override;
};

} // namespace pelorin::doc
