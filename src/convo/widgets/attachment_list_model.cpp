/*
 * Serves attachments to item views and derives the texts, icon names and picture tests for showing
 * them. The accessible text of a row is its file name followed by detailsOf at the current clock's
 * time.
 */
#include "attachment_list_model.h"

#include "platform/date_format/clock.h"
#include "platform/date_format/date_format.h"
#include "platform/date_format/iso8601.h"

namespace pelorin::convo {

AttachmentListModel::AttachmentListModel(QObject *parent)
    : RecordListModel([](const Attachment &attachment) { return attachment.file(); }, parent)
{
    // Compares fields other than the file address, which the constructor gives to the base
    // already. A field newly shown in a row belongs here too.
    setSame([](const Attachment &a, const Attachment &b) {
        return a.fileType() == b.fileType() && a.caption() == b.caption()
               && a.uploadedAt() == b.uploadedAt() && a.sender() == b.sender();
    });
}

QVariant AttachmentListModel::recordData(const Attachment &attachment, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return attachment.fileName();
    case Qt::AccessibleTextRole:
        return attachment.fileName() + QStringLiteral(", ")
               + detailsOf(attachment, platform::Clock::current().now());
    default:
        return {};
    }
}

// Endings are matched in lower case, so "A.PNG" counts, but the type must be exactly "image". An
// address with more after its ending, such as "a.png?x=1", is a picture only by its type.
bool AttachmentListModel::isImage(const Attachment &attachment)
{
    const QString lower = attachment.file().toLower();
    return attachment.fileType() == QLatin1String("image") || lower.endsWith(QLatin1String(".png"))
           || lower.endsWith(QLatin1String(".jpg")) || lower.endsWith(QLatin1String(".jpeg"));
}

bool AttachmentListModel::isPinnedImage(const Attachment &attachment)
{
    const QString lower = attachment.file().toLower();
    return isImage(attachment) || lower.endsWith(QLatin1String(".gif"))
           || lower.endsWith(QLatin1String(".webp"));
}

// The type alone decides, not the address; "image" falls through to "file" like the other types.
QString AttachmentListModel::iconFor(const Attachment &attachment)
{
    if (attachment.fileType() == QLatin1String("video"))
        return QStringLiteral("video");
    if (attachment.fileType() == QLatin1String("audio"))
        return QStringLiteral("music");
    return QStringLiteral("file");
}

QString AttachmentListModel::detailsOf(const Attachment &attachment, const QDateTime &now)
{
    const std::optional<QDateTime> uploaded = platform::Iso8601::parse(attachment.uploadedAt());
    const QDateTime shown = uploaded ? uploaded->toLocalTime() : now;
    const QString sender =
        attachment.sender().isEmpty() ? QStringLiteral("Unknown") : attachment.sender();
    return sender + QStringLiteral(" · ")
           + platform::DateFormat::formatSkeleton(shown, QStringLiteral("yMMMd")) + QLatin1Char(' ')
           + platform::DateFormat::formatSkeleton(shown, QStringLiteral("jm"));
}

} // namespace pelorin::convo
