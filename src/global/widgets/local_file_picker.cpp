#include "global/widgets/local_file_picker.h"

#include "global/widgets/signal_waiter.h"

#include <QFileDialog>
#include <QFileInfo>

namespace pelorin::global {

QCoro::Task<QList<LocalFile>> LocalFilePicker::pickFiles(QPointer<QWidget> parent)
{
    QPointer<QFileDialog> dialog = new QFileDialog(parent, QStringLiteral("Choose files"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    QStringList paths;
    QObject::connect(dialog.data(),
                     &QFileDialog::filesSelected,
                     dialog.data(),
                     [&paths](const QStringList &selected) { paths = selected; });
    dialog->open();
    const bool finished = co_await SignalWaiter(dialog.data(), &QFileDialog::finished);
    QList<LocalFile> files;
    if (!finished)
        co_return files;
    // The dialog has just listed these files: their sizes are at hand.
    for (const QString &path : std::as_const(paths)) {
        const QFileInfo info(path);
        files.append({info.fileName(), path, info.size()});
    }
    co_return files;
}

QCoro::Task<std::optional<QString>> LocalFilePicker::pickFolder(QPointer<QWidget> parent)
{
    QPointer<QFileDialog> dialog = new QFileDialog(parent, QStringLiteral("Choose a folder"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    QString path;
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
