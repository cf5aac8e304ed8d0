#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace pelorin::board {

/// A project of a board.
class Project
{
public:
    Project(QString id,
            QString name,
            QString description,
            QString startDate,
            QString endDate,
            QString status,
            QString color,
            std::optional<QDateTime> createdAt);

    /// Reads a project object; throws platform::JsonError on a value of the wrong JSON type.
    static Project fromJson(const QJsonObject &json);
    /// "id", "name", "description", "start_date", "end_date", "status", "color", "createdAt".
    QByteArray toJson() const;

    QString id() const { return m_id; }
    QString name() const { return m_name; }
    QString description() const { return m_description; }
    /// "yyyy-MM-dd" as received.
    QString startDate() const { return m_startDate; }
    QString endDate() const { return m_endDate; }
    /// The id of a status of type "project".
    QString status() const { return m_status; }
    /// "#" and eight (alpha first) or six hexadecimal digits.
    QString color() const { return m_color; }
    std::optional<QDateTime> createdAt() const { return m_createdAt; }

private:
    QString m_id;
    QString m_name;
    QString m_description;
    QString m_startDate;
    QString m_endDate;
    QString m_status;
    QString m_color;
    std::optional<QDateTime> m_createdAt;
};

} // namespace pelorin::board
