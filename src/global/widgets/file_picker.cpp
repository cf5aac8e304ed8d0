/*
 * Runs file and folder dialogs as coroutines and reads the chosen files on a worker. The file
 * picks go through pick: chosenPaths waits for the dialog, then readPicked turns the paths into
 * entries, calling readCapped when a cap is set. A read error is stored as text in its own entry,
 * so one bad file does not lose the others, and requireContent turns that text back into an
 * exception. Widgets are held by QPointer across suspensions because they may be destroyed
 * meanwhile.
 */
#include "global/widgets/file_picker.h"

#include "global/utils/signal_waiter.h"
#include "global/utils/worker_task.h"
#include "global/widgets/app_frame.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <stdexcept>

namespace pelorin::global {

namespace {

// toStdString gives UTF-8, which is why the handlers here decode what() with fromUtf8.
[[noreturn]] void fail(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

QList<PickedFile> readPicked(const QStringList &paths, qint64 maxBytes, bool allowEmpty)
{
    QList<PickedFile> files;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        PickedFile file{info.fileName(), path, info.size(), std::nullopt, QString()};
        if (maxBytes > 0) {
            try {
                file.content = FilePicker::readCapped(path, maxBytes, allowEmpty);
                // The bytes read replace the size asked earlier, which may be out of date if the
                // file changed in between.
                file.size = file.content->size();
            } catch (const std::exception &error) {
                file.failure = QString::fromUtf8(error.what());
            }
        }
        files.append(std::move(file));
    }
    return files;
}

// Runs dialog without a nested event loop: the paths chosen, empty when it was cancelled or
// destroyed first.
QCoro::Task<QStringList> chosenPaths(QPointer<QFileDialog> dialog)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QStringList paths;
    // paths lives in the coroutine frame, so the captured reference stays valid while the wait
    // below is suspended.
    QObject::connect(dialog.data(),
                     &QFileDialog::filesSelected,
                     dialog.data(),
                     [&paths](const QStringList &selected) { paths = selected; });
    dialog->open();
    const bool finished = co_await SignalWaiter(dialog.data(), &QFileDialog::finished);
    // Cancelling also emits finished, so it passes this test and returns paths still empty.
    if (!finished)
        co_return QStringList{};
    co_return paths;
}

} // namespace

QByteArray PickedFile::requireContent() const
{
    if (!content)
        fail(failure);
    return *content;
}

QByteArray FilePicker::readCapped(const QString &path, qint64 maxBytes, bool allowEmpty)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(file.errorString());
    const QString tooLarge =
        QStringLiteral("The file is larger than %1 MB.").arg(maxBytes / (1024 * 1024));
    // The size first, then read in pieces up to one byte past the cap: a file that grows
    // meanwhile is refused all the same, and no buffer of the cap's size is made up front.
    if (file.size() > maxBytes)
        fail(tooLarge);
    QByteArray content;
    content.reserve(qsizetype(file.size()));
    // One buffer is reused for each piece; it needs no initial fill, as only the got bytes are
    // appended.
    QByteArray piece(qsizetype(1024 * 1024), Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(piece.data(), piece.size());
        if (got < 0)
            fail(file.errorString());
        if (got == 0)
            break;
        content.append(piece.constData(), qsizetype(got));
        // Checked after each piece, so content passes the cap by at most 1 MiB before it is
        // refused.
        if (content.size() > maxBytes)
            fail(tooLarge);
    }
    // Judged by the bytes read, not by the size the file reported.
    if (content.isEmpty() && !allowEmpty)
        fail(QStringLiteral("The file is empty."));
    return content;
}

QCoro::Task<QList<PickedFile>> FilePicker::pick(QPointer<QWidget> parent, FilePickOptions options)
{
    QPointer<QFileDialog> dialog = new QFileDialog(parent, options.title);
    dialog->setFileMode(options.several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (!options.filter.isEmpty())
        dialog->setNameFilter(options.filter);
    if (!options.suffix.isEmpty())
        dialog->setDefaultSuffix(options.suffix);
    const QStringList paths = co_await chosenPaths(dialog);
    if (paths.isEmpty())
        co_return QList<PickedFile>{};
    // The worker gets copies and no this, so it does not depend on the picker or the dialog.
    auto read = [paths, maxBytes = options.maxBytes, allowEmpty = options.allowEmpty] {
        return readPicked(paths, maxBytes, allowEmpty);
    };
    QList<PickedFile> files = co_await onWorker(std::move(read));
    co_return files;
}

QCoro::Task<std::optional<PickedFile>> FilePicker::pickContent(QPointer<QWidget> parent,
                                                               FilePickOptions options)
{
    // options.maxBytes must be above 0 here: with 0 no content is read, failure stays empty, and
    // requireContent throws without a message.
    options.several = false;
    QList<PickedFile> files = co_await pick(parent, options);
    if (files.isEmpty())
        co_return std::nullopt;
    // Called for its throw alone: a failed read reaches the caller as an exception, distinct from
    // the empty result of a cancelled pick.
    files.first().requireContent();
    co_return files.first();
}

QCoro::Task<std::optional<QByteArray>> FilePicker::pickPicture(QPointer<QWidget> parent,
                                                               QString title)
{
    const FilePickOptions options{
        .title = title,
        .filter = QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.webp *.bmp)"),
        .maxBytes = maxPictureBytes};
    const QList<PickedFile> files = co_await pick(parent, options);
    if (files.isEmpty() || !files.first().content)
        co_return std::nullopt;
    co_return files.first().content;
}

QCoro::Task<> FilePicker::pickFilesInto(QWidget *owner,
                                        FilePicker &picker,
                                        std::function<void(const QList<PickedFile> &)> add)
{
    // Tested after the wait, before add or the message bar is used: add may well refer to owner,
    // which can be gone by then.
    QPointer<QWidget> self(owner);
    try {
        // With maxBytes left at 0, the entries carry name, path and size but no content.
        const FilePickOptions options{.title = QStringLiteral("Choose files"), .several = true};
        const QList<PickedFile> files = co_await picker.pick(owner, options);
        if (!self || files.isEmpty())
            co_return;
        add(files);
    } catch (const std::exception &error) {
        if (self)
            AppFrame::showMessage(self, QString::fromUtf8(error.what()), MessageKind::Error);
    }
}

QCoro::Task<std::optional<QString>> FilePicker::pickFolder(QPointer<QWidget> parent)
{
    QPointer<QFileDialog> dialog = new QFileDialog(parent, QStringLiteral("Choose a folder"));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    const QStringList paths = co_await chosenPaths(dialog);
    if (paths.isEmpty() || paths.first().isEmpty())
        co_return std::nullopt;
    co_return paths.first();
}

} // namespace pelorin::global
