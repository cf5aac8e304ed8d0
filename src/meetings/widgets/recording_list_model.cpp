/*
 * Supplies the texts and thumbnails of a meeting's recordings to a list view, with the recording's
 * id as the row key. The texts are computed from the record on each request, while thumbnails
 * arrive separately through setThumbnail() and are kept in a hash by id. recordData() brings both
 * together by role.
 */
#include "recording_list_model.h"

#include "platform/date_format/date_format.h"

#include <QLocale>

namespace pelorin::meetings {

using platform::DateFormat;

namespace {

QString dayAndTime(const QDateTime &value)
{
    return DateFormat::formatSkeleton(value, QStringLiteral("yMd")) + QLatin1Char(' ')
           + DateFormat::formatSkeleton(value, QStringLiteral("jm"));
}

} // namespace

RecordingListModel::RecordingListModel(QObject *parent)
    : RecordListModel<RecordingModel>([](const RecordingModel &r) { return r.id; }, parent)
{}

QString RecordingListModel::displayTitle(const RecordingModel &recording)
{
    // The C locale makes the result independent of the user's language settings.
    return QStringLiteral("Recording at ")
           + QLocale::c().toString(recording.startTime, QStringLiteral("HH:mm"));
}

QString RecordingListModel::durationText(const RecordingModel &recording)
{
    // 125 seconds give "2m 5s"; hours are not split off, so 3725 seconds give "62m 5s".
    const qint64 seconds = recording.endTime ? recording.startTime.secsTo(*recording.endTime) : 0;
    return QString::number(seconds / 60) + QStringLiteral("m ") + QString::number(seconds % 60)
           + QStringLiteral("s");
}

QString RecordingListModel::subtitle(const RecordingModel &recording)
{
    QStringList parts{QStringLiteral("Duration: ") + durationText(recording),
                      QStringLiteral("Created: ") + dayAndTime(recording.createdAt)};
    if (recording.processedAt)
        parts.append(QStringLiteral("Processed: ") + dayAndTime(*recording.processedAt));
    if (recording.consentProvided)
        parts.append(QStringLiteral("✅ Consent provided"));
    return parts.join(QStringLiteral(" · "));
}

void RecordingListModel::setThumbnail(const QString &id, const QImage &image)
{
    // A null image is ignored, so it cannot replace a thumbnail stored earlier.
    if (image.isNull())
        return;
    // Stored before the row is looked up: an image for an id without a row stays in the hash and
    // is found by recordData() should that row appear later.
    m_thumbnails.insert(id, image);
    const int row = rowOfId(id);
    if (row >= 0)
        Q_EMIT dataChanged(index(row), index(row), {ThumbnailRole});
}

QVariant RecordingListModel::recordData(const RecordingModel &recording, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return displayTitle(recording);
    case SubtitleRole:
        return subtitle(recording);
    case ThumbnailRole:
        return m_thumbnails.value(recording.id);
    case Qt::AccessibleTextRole:
        return displayTitle(recording) + QStringLiteral(", ") + subtitle(recording);
    case Qt::AccessibleDescriptionRole:
        return QStringLiteral("Enter: Play; Ctrl+S: Download; Delete: Delete");
    default:
        return {};
    }
}

} // namespace pelorin::meetings
