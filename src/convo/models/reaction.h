#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace pelorin::convo {

/// One user's emoji on a message.
class Reaction
{
public:
    Reaction(QString id, QString emoji, QString user);

    /// Reads a reaction object; an emoji holding "\u" escapes is decoded. Throws
    /// platform::JsonError on a missing emoji or user, or an escape that does not decode.
    static Reaction fromJson(const QJsonObject &json);
    /// "id", "emoji", "user".
    QByteArray toJson() const;

    QString id() const { return m_id; }
    QString emoji() const { return m_emoji; }
    /// The reacting user's id.
    QString user() const { return m_user; }

private:
    QString m_id;
    QString m_emoji;
    QString m_user;
};

} // namespace pelorin::convo
