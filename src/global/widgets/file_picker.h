#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace pelorin::global {

/// A local file the user picked: its name (without folder), path and size, and its content when
/// the pick asked for it.
struct PickedFile
{
    QString name{};
    QString path{};
    qint64 size = 0;
    /// Read only when FilePickOptions::maxBytes is set; none when the file could not be read,
    /// was empty or was over the cap (failure says why).
    std::optional<QByteArray> content{};
    QString failure{};

    /// The content; throws std::runtime_error with the failure when there is none.
    QByteArray requireContent() const;
};

/// What one pick asks for.
struct FilePickOptions
{
    QString title{};
    /// The dialog's name filter ("Images (*.png *.jpg)"); empty for any file.
    QString filter{};
    /// Added to a name typed without one.
    QString suffix{};
    bool several = false;
    /// Above 0, each file's content is read too, and one larger than this is refused before it
    /// is read; 0 reads names and sizes only.
    qint64 maxBytes = 0;
    /// An empty file is refused unless this is set.
    bool allowEmpty = false;
};

/// The one way to ask the user for local files or a folder: the desktop's dialog opened without
/// a nested event loop, sizes and contents read on a worker (a large file or a slow disk never
/// holds the window). Screens hold one behind a pointer so tests put a double in place.
/// Implementations must not touch their own members after the first suspension: the picker may
/// be destroyed with its screen meanwhile.
class FilePicker
{
public:
    /// A picture's content is read whole into memory: the cap keeps a mistaken pick out.
    static constexpr qint64 maxPictureBytes = qint64(20) * 1024 * 1024;

    virtual ~FilePicker() = default;
    /// The picked files, in the dialog's order; empty when cancelled.
    virtual QCoro::Task<QList<PickedFile>> pick(QPointer<QWidget> parent, FilePickOptions options);
    /// The desktop's folder dialog; none when cancelled.
    virtual QCoro::Task<std::optional<QString>> pickFolder(QPointer<QWidget> parent);
    /// One file with its content (through pick); none when cancelled. Throws
    /// std::runtime_error with the failure when the content could not be read.
    QCoro::Task<std::optional<PickedFile>> pickContent(QPointer<QWidget> parent,
                                                       FilePickOptions options);
    /// One picture file's content (through pick); none when cancelled, or when the file could
    /// not be read, was empty or was over maxPictureBytes.
    QCoro::Task<std::optional<QByteArray>> pickPicture(QPointer<QWidget> parent, QString title);

    /// Asks for several files of any type ("Choose files") and hands them to add while owner
    /// lives; a failure shows in owner's message bar. For pages that add local files to a list.
    static QCoro::Task<> pickFilesInto(QWidget *owner,
                                       FilePicker &picker,
                                       std::function<void(const QList<PickedFile> &)> add);

    /// One file's content, blocking (the picker runs it on a worker). Throws std::runtime_error
    /// when it cannot be read, is larger than maxBytes (checked before reading) or is empty
    /// without allowEmpty.
    static QByteArray readCapped(const QString &path, qint64 maxBytes, bool allowEmpty = false);
};

} // namespace pelorin::global
