/*
 * Shows a file dialog, waits for it without blocking the interface thread, then reads the chosen
 * files on a worker thread. pickFiles and pickImage both go through pick, and differ in title,
 * filter and the number of files that may be chosen.
 */
#include "chat_file_picker.h"

#include "global/widgets/signal_waiter.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

namespace pelorin::convo {

namespace {

// Runs on a worker thread, so it must touch no widget.
QList<PendingFile> readFiles(const QStringList &paths)
{
    QList<PendingFile> files;
    for (const QString &path : paths) {
        PendingFile file;
        file.name = QFileInfo(path).fileName();
        QFile source(path);
        if (source.open(QIODevice::ReadOnly)) {
            QByteArray bytes = source.readAll();
            // A file that fails to open or read still gets an entry with its name but no content,
            // so the list has one entry for each path, in order.
            if (source.error() == QFileDevice::NoError) {
                file.size = bytes.size();
                file.bytes = std::move(bytes);
            }
        }
        files.append(std::move(file));
    }
    return files;
}

} // namespace

QCoro::Task<QList<PendingFile>> ChatFilePicker::pickFiles(QPointer<QWidget> parent)
{
    co_return co_await pick(parent, QStringLiteral("Attach files"), true, QString());
}

QCoro::Task<std::optional<PendingFile>> ChatFilePicker::pickImage(QPointer<QWidget> parent)
{
    const QList<PendingFile> files =
        co_await pick(parent,
                      QStringLiteral("Choose a picture"),
                      false,
                      QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.webp *.bmp)"));
    if (files.isEmpty())
        co_return std::nullopt;
    co_return files.first();
}

QCoro::Task<QList<PendingFile>>
ChatFilePicker::pick(QPointer<QWidget> parent, QString title, bool several, QString filter)
{
    QPointer<QFileDialog> dialog = new QFileDialog(parent, title);
    // The dialog deletes itself on close, so the choice is caught by the signal below instead of
    // being asked for after the wait.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (!filter.isEmpty())
        dialog->setNameFilter(filter);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    QStringList paths;
    QObject::connect(dialog.data(),
                     &QFileDialog::filesSelected,
                     dialog.data(),
                     [&paths](const QStringList &selected) { paths = selected; });
    dialog->open();
    const bool finished = co_await global::SignalWaiter(dialog.data(), &QFileDialog::finished);
    // An unfinished wait and a close without a choice give the same empty list.
    if (!finished || paths.isEmpty())
        co_return QList<PendingFile>{};
    // run copies paths into the task, so the worker shares no list with this coroutine.
    co_return co_await QtConcurrent::run(readFiles, paths);
}

} // namespace pelorin::convo
