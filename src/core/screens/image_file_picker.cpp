/*
 * Opens a file dialog, suspends until it finishes and then has a worker thread read the chosen
 * file, so the event loop keeps running throughout.
 */
#include "image_file_picker.h"

#include "global/widgets/signal_waiter.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QFileDialog>
#include <QtConcurrent/QtConcurrentRun>

namespace pelorin::core {

QCoro::Task<std::optional<QByteArray>> ImageFilePicker::pick(QPointer<QWidget> parent)
{
    QPointer<QFileDialog> dialog = new QFileDialog(parent, QStringLiteral("Choose an image"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.webp *.bmp)"));
    // Lives in the coroutine and not in the dialog, which deletes itself on closing; it stays
    // empty when nothing is selected.
    QString path;
    QObject::connect(dialog.data(),
                     &QFileDialog::fileSelected,
                     dialog.data(),
                     [&path](const QString &selected) { path = selected; });
    dialog->open();
    const bool finished = co_await global::SignalWaiter(dialog.data(), &QFileDialog::finished);
    if (!finished || path.isEmpty())
        co_return std::nullopt;
    // Read on a worker: a large picture or a slow disk would otherwise hold the window.
    QFuture<QByteArray> reading = QtConcurrent::run([path] {
        // A file that cannot be opened gives empty bytes, which the check below turns into none,
        // just like an empty file.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    });
    const QByteArray bytes = co_await reading;
    if (bytes.isEmpty())
        co_return std::nullopt;
    co_return bytes;
}

} // namespace pelorin::core
