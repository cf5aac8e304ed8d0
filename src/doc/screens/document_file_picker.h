#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace pelorin::doc {

/// A file the user picked: its name (without folder) and its content.
struct PickedFile
{
    QString name;
    QByteArray content;
};

/// Asks the user for one .docx file. Behind an interface so tests pick without a native
/// dialog.
class DocumentFilePicker
{
public:
    virtual ~DocumentFilePicker() = default;
    /// The picked file, or none when the user cancels. Throws when the file cannot be read or
    /// is too large. Implementations must not touch their own members after the first
    /// suspension: the picker may be destroyed with its screen meanwhile.
    virtual QCoro::Task<std::optional<PickedFile>> pickDocument(QPointer<QWidget> parent) = 0;
};

/// The native file dialog, limited to .docx files (global::FilePicker, capped at 64 MB).
class NativeDocumentFilePicker : public DocumentFilePicker
{
public:
    QCoro::Task<std::optional<PickedFile>> pickDocument(QPointer<QWidget> parent) override;
};

} // namespace pelorin::doc
