#pragma once

#include "convo/widgets/pending_files_row.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace pelorin::convo {

/// Picks files to send, with their contents; tests put a double in place.
class ChatFilePicker
{
public:
    virtual ~ChatFilePicker() = default;

    /// The desktop's file dialog for any type, several files at once; the contents are read
    /// off the interface thread. Empty when the dialog was closed without a choice.
    virtual QCoro::Task<QList<PendingFile>> pickFiles(QPointer<QWidget> parent);
    /// The desktop's file dialog for one image file, with its content; none when closed
    /// without a choice.
    virtual QCoro::Task<std::optional<PendingFile>> pickImage(QPointer<QWidget> parent);

private:
    static QCoro::Task<QList<PendingFile>>
    pick(QPointer<QWidget> parent, QString title, bool several, QString filter);
};

} // namespace pelorin::convo
