#pragma once

#include "global/models/record_list_model.h"
#include "meetings/models/recording_model.h"

#include <QHash>
#include <QImage>

namespace pelorin::meetings {

/// A meeting's recordings as rows: the display title, the subtitle and the thumbnail once
/// loaded.
class RecordingListModel : public global::RecordListModel<RecordingModel>
{
    Q_OBJECT

public:
    enum Role { SubtitleRole = Qt::UserRole + 1, ThumbnailRole };

    explicit RecordingListModel(QObject *parent = nullptr);

    /// "Recording at " and the start as "HH:mm", in the zone the reply gave.
    static QString displayTitle(const RecordingModel &recording);
    /// "Duration: ", created, processed and consent, joined by " · ".
    static QString subtitle(const RecordingModel &recording);
    /// Whole minutes, "m ", the remaining seconds, "s"; no end time gives "0m 0s".
    static QString durationText(const RecordingModel &recording);

    /// Keeps the loaded thumbnail of the recording with that id.
    void setThumbnail(const QString &id, const QImage &image);

protected:
    QVariant recordData(const RecordingModel &recording, int role) const override;

private:
    QHash<QString, QImage> m_thumbnails;
};

} // namespace pelorin::meetings
