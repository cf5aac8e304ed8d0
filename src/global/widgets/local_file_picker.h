#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace pelorin::global {

/// A local file the user picked: no content, only its name, path and size.
struct LocalFile
{
    QString name;
    QString path;
    qint64 size = 0;
};

/// Asks the user for local files or a folder without a nested event loop; tests put a double
/// in place. Implementations must not touch their own members after the first suspension: the
/// picker may be destroyed with its screen meanwhile.
class LocalFilePicker
{
public:
    virtual ~LocalFilePicker() = default;
    /// The desktop's file dialog for several files of any type; empty when cancelled.
    virtual QCoro::Task<QList<LocalFile>> pickFiles(QPointer<QWidget> parent);
    /// The desktop's folder dialog; none when cancelled.
    virtual QCoro::Task<std::optional<QString>> pickFolder(QPointer<QWidget> parent);
};

} // namespace pelorin::global
