#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace pelorin::convo {

/// The meeting behind a meeting card of the chat.
class MeetingDetails
{
public:
    MeetingDetails(QString id,
                   QString title,
                   qint64 participants,
                   QDateTime startTime,
                   std::optional<QDateTime> endTime,
                   bool isActive);

    /// Reads "meeting_details"; times become local. Throws platform::JsonError on a missing or
    /// mistyped field or a time that does not parse.
    static MeetingDetails fromJson(const QJsonObject &json);

    QString id() const { return m_id; }
    QString title() const { return m_title; }
    /// How many took part.
    qint64 participants() const { return m_participants; }
    QDateTime startTime() const { return m_startTime; }
    std::optional<QDateTime> endTime() const { return m_endTime; }
    bool isActive() const { return m_isActive; }

private:
    QString m_id;
    QString m_title;
    qint64 m_participants = 0;
    QDateTime m_startTime;
    std::optional<QDateTime> m_endTime;
    bool m_isActive = false;
};

} // namespace pelorin::convo
