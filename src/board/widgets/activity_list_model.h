#pragma once

#include "global/models/record_list_model.h"

#include <QDateTime>
#include <QJsonObject>

namespace pelorin::board {

/// A board's activities as the settings' activity tab lists them, in the order received: the
/// details, who did it and how long ago, computed when the list is set.
class ActivityListModel : public global::RecordListModel<QJsonObject>
{
    Q_OBJECT

public:
    enum Role {
        DetailsRole = Qt::UserRole + 1,
        UserRole,
        TimeRole,
    };

    explicit ActivityListModel(QObject *parent = nullptr);

    /// Replaces the list; the time texts are taken against now.
    void setActivities(const QList<QJsonObject> &activities, const QDateTime &now);
    /// Takes the time texts against a later now; the rows stay.
    void setNow(const QDateTime &now);

    /// "Just now", "N min ago", "Nh ago" or "Nd ago" for an ISO 8601 text; empty when the text
    /// is no date-time.
    static QString timeAgoString(const QString &timestamp, const QDateTime &now);
    /// The full name, else the e-mail, else "Unknown User".
    static QString userText(const QJsonObject &activity);

protected:
    QVariant recordData(const QJsonObject &activity, int role) const override;

private:
    QDateTime m_now;
};

} // namespace pelorin::board
