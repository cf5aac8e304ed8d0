#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

namespace pelorin::convo {

/// One entry of the huddle history.
class HuddleCall
{
public:
    HuddleCall(QString id, QString callerName, QDateTime time, QString type);

    /// Reads a history entry; the time keeps the zone its text states. Throws
    /// platform::JsonError on a missing or mistyped field or a time that does not parse.
    static HuddleCall fromJson(const QJsonObject &json);

    QString id() const { return m_id; }
    QString callerName() const { return m_callerName; }
    /// Unconverted: UTC for a text ending in "Z".
    QDateTime time() const { return m_time; }
    QString type() const { return m_type; }

private:
    QString m_id;
    QString m_callerName;
    QDateTime m_time;
    QString m_type;
};

} // namespace pelorin::convo
