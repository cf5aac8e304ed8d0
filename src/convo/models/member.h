#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace pelorin::convo {

/// A member of a channel. Records have no equality of their own: lists are searched by id.
class Member
{
public:
    Member(QString id,
           std::optional<QString> memberId,
           QString name,
           std::optional<QString> email,
           QString role,
           std::optional<QString> profilePicture);

    /// A member known only by its id, as a channel's "members" list names them.
    static Member withId(QString id);
    /// Reads a members-endpoint object; throws platform::JsonError on a value of the wrong type.
    static Member fromJson(const QJsonObject &json);
    /// "id", "role" (lower case) and, only when set, "memberId".
    QByteArray toJson() const;

    QString id() const { return m_id; }
    std::optional<QString> memberId() const { return m_memberId; }
    QString name() const { return m_name; }
    std::optional<QString> email() const { return m_email; }
    /// "admin", "moderator" or "member".
    QString role() const { return m_role; }
    std::optional<QString> profilePicture() const { return m_profilePicture; }

private:
    QString m_id;
    std::optional<QString> m_memberId;
    QString m_name;
    std::optional<QString> m_email;
    QString m_role;
    std::optional<QString> m_profilePicture;
};

} // namespace pelorin::convo
