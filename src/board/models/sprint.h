#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace pelorin::board {

/// A sprint of a board.
class Sprint
{
public:
    Sprint(QString id,
           QString name,
           QString board,
           QString status,
           QString goal,
           QDateTime startDate,
           QDateTime endDate,
           QStringList taskIds);

    /// Reads a sprint object; a missing or unreadable date becomes the moment of reading.
    /// Throws platform::JsonError on a value of the wrong JSON type.
    static Sprint fromJson(const QJsonObject &json);
    /// "id", "name", "board", "status", "goal", "startDate", "endDate", "taskIds".
    QByteArray toJson() const;

    QString id() const { return m_id; }
    QString name() const { return m_name; }
    /// The board id.
    QString board() const { return m_board; }
    /// The id of a status of type "sprint".
    QString status() const { return m_status; }
    /// The sprint's "description".
    QString goal() const { return m_goal; }
    QDateTime startDate() const { return m_startDate; }
    QDateTime endDate() const { return m_endDate; }
    /// Whether the start or end date was given, rather than taken as the moment of reading.
    bool hasStartDate() const { return m_hasStartDate; }
    bool hasEndDate() const { return m_hasEndDate; }
    QStringList taskIds() const { return m_taskIds; }

private:
    QString m_id;
    QString m_name;
    QString m_board;
    QString m_status;
    QString m_goal;
    QDateTime m_startDate;
    QDateTime m_endDate;
    QStringList m_taskIds;
    bool m_hasStartDate = true;
    bool m_hasEndDate = true;
};

} // namespace pelorin::board
