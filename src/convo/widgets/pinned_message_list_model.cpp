/*
 * Supplies the pinned messages' text for the view and screen readers, and the time and initial
 * that PinCardDelegate paints. Rows are keyed by message id.
 */
#include "pinned_message_list_model.h"

#include "platform/date_format/date_format.h"
#include "platform/date_format/iso8601.h"

namespace pelorin::convo {

PinnedMessageListModel::PinnedMessageListModel(QObject *parent)
    : RecordListModel([](const Message &message) { return message.id(); }, parent)
{}

QVariant PinnedMessageListModel::recordData(const Message &message, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return message.content().value_or(QString());
    case Qt::AccessibleTextRole:
        // As on the card, the first attachment takes the place of the text, here by its file name.
        return message.sender().name() + QStringLiteral(", ") + timeOf(message)
               + QStringLiteral(": ")
               + (message.attachments().isEmpty() ? message.content().value_or(QString())
                                                  : message.attachments().first().fileName());
    default:
        return {};
    }
}

QString PinnedMessageListModel::timeOf(const Message &message)
{
    // A creation time that does not parse gives an empty string, which the card takes as no time
    // to draw.
    const std::optional<QDateTime> at = platform::Iso8601::parse(message.createdAt());
    if (!at)
        return {};
    const QDateTime local = at->toLocalTime();
    return platform::DateFormat::formatSkeleton(local, QStringLiteral("yMMMMd"))
           + QStringLiteral(" • ")
           + platform::DateFormat::formatSkeleton(local, QStringLiteral("jm"));
}

QString PinnedMessageListModel::initialOf(const Message &message)
{
    const QString name = message.sender().name();
    // The question mark keeps the avatar circle from being blank when the sender has no name.
    return name.isEmpty() ? QStringLiteral("?") : name.left(1);
}

} // namespace pelorin::convo
