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

/// The native dialog for one file of the editors, opened without a nested event loop; the
/// file is read on a worker thread, and one above the size cap is refused before it is read.
class FileContentPicker
{
public:
    /// The picked file, or none when the user cancels. Throws std::runtime_error when the file
    /// cannot be read, is empty or is larger than maxBytes.
    static QCoro::Task<std::optional<PickedFile>> pick(QPointer<QWidget> parent,
                                                       QString title,
                                                       QString nameFilter,
                                                       QString suffix,
                                                       qint64 maxBytes);
    /// The file's content, blocking (the picker runs it on a worker). Throws std::runtime_error
    /// when it cannot be read, is empty or is larger than maxBytes, checked before reading.
    static QByteArray readCapped(const QString &path, qint64 maxBytes);
};

} // namespace pelorin::doc
