/*
 * Lets the user choose a file without blocking the event loop, then loads it under a size cap.
 * pick opens the dialog and suspends until it has finished; a chosen path then goes to readCapped
 * through onWorker, and the bytes come back with the file's bare name. Refusals in readCapped are
 * exceptions, while a cancelled dialog is an empty optional.
 */
#include "doc/screens/file_content_picker.h"

#include "doc/services/worker_task.h"
#include "global/widgets/signal_waiter.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <stdexcept>

namespace pelorin::doc {

QByteArray FileContentPicker::readCapped(const QString &path, qint64 maxBytes)
{
    const auto fail = [](const QString &text) {
        throw std::runtime_error(text.toStdString());
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(file.errorString());
    // Whole megabytes, rounded down: a cap of 134217728 bytes reads as 128 MB.
    const QString tooLarge =
        QStringLiteral("The file is larger than %1 MB.").arg(maxBytes / (1024 * 1024));
    // The size first, then at most one byte past the cap: a file that grows meanwhile is
    // refused all the same.
    if (file.size() > maxBytes)
        fail(tooLarge);
    QByteArray content = file.read(maxBytes + 1);
    // A failed read can also return an empty array, so the error is tested before the size;
    // otherwise the user would be told that the file is empty.
    if (file.error() != QFileDevice::NoError)
        fail(file.errorString());
    if (content.size() > maxBytes)
        fail(tooLarge);
    if (content.isEmpty())
        fail(QStringLiteral("The file is empty."));
    return content;
}

QCoro::Task<std::optional<PickedFile>> FileContentPicker::pick(
    QPointer<QWidget> parent, QString title, QString nameFilter, QString suffix, qint64 maxBytes)
{
    QPointer<QFileDialog> dialog = new QFileDialog(parent, title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(nameFilter);
    dialog->setDefaultSuffix(suffix);
    QString path;
    QObject::connect(dialog.data(),
                     &QFileDialog::fileSelected,
                     dialog.data(),
                     [&path](const QString &selected) { path = selected; });
    dialog->open();
    const bool finished = co_await global::SignalWaiter(dialog.data(), &QFileDialog::finished);
    // The path stays empty unless fileSelected delivered one, which is how cancelling shows here.
    if (!finished || path.isEmpty())
        co_return std::nullopt;
    // The job carries its own copies of the path and the cap, so the worker does not reach into
    // this coroutine's frame.
    auto read = [path, maxBytes] {
        return readCapped(path, maxBytes);
    };
    QByteArray content = co_await onWorker(std::move(read));
    co_return PickedFile{QFileInfo(path).fileName(), std::move(content)};
}

} // namespace pelorin::doc
