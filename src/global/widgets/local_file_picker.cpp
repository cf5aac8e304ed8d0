/*
 * Lets the user pick files or a folder through coroutines that open a dialog, suspend until it
 * finishes and then return what its selection signal stored. The window keeps handling events
 * throughout, and neither coroutine touches the picker's members.
 */
#include "global/widgets/local_file_picker.h"

#include "global/widgets/signal_waiter.h"

#include <QCoro/QCoroFuture>
#include <QFileDialog>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

namespace pelorin::global {

QCoro::Task<QList<LocalFile>> LocalFilePicker::pickFiles(QPointer<QWidget> parent)
{
    QPointer<QFileDialog> dialog = new QFileDialog(parent, QStringLiteral("Choose files"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    QStringList paths;
    // The list lives in the coroutine's frame, which outlasts the suspension, so the slot can fill
    // it by reference.
    QObject::connect(dialog.data(),
                     &QFileDialog::filesSelected,
                     dialog.data(),
                     [&paths](const QStringList &selected) { paths = selected; });
    dialog->open();
    const bool finished = co_await SignalWaiter(dialog.data(), &QFileDialog::finished);
    // A wait that yields false counts as no choice, the same as an empty selection.
    if (!finished || paths.isEmpty())
        co_return QList<LocalFile>{};
    // A file on a slow or remote disk must not hold the window while its size is read.
    QFuture<QList<LocalFile>> sizes = QtConcurrent::run([paths] {
        QList<LocalFile> files;
        for (const QString &path : paths) {
            const QFileInfo info(path);
            files.append({info.fileName(), path, info.size()});
        }
        return files;
    });
    co_return co_await sizes;
}

QCoro::Task<std::optional<QString>> LocalFilePicker::pickFolder(QPointer<QWidget> parent)
{
    QPointer<QFileDialog> dialog = new QFileDialog(parent, QStringLiteral("Choose a folder"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    QString path;
    // As in pickFiles, the slot writes into the coroutine's frame; a path left empty means no
    // folder was chosen.
    QObject::connect(dialog.data(),
                     &QFileDialog::fileSelected,
                     dialog.data(),
                     [&path](const QString &selected) { path = selected; });
    dialog->open();
    const bool finished = co_await SignalWaiter(dialog.data(), &QFileDialog::finished);
    if (!finished || path.isEmpty())
        co_return std::nullopt;
    co_return path;
}

} // namespace pelorin::global
