#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace pelorin::core {

/// A user as the chat and the boards know one; equal when the ids are equal.
class User
{
public:
    User() = default;
    User(QString id, QString name, QString email);

    /// Throws AppException "Invalid user json: not a map → <value>" for a non-object.
    static User fromJson(const QJsonValue &value);
    /// "id", "name", "email", in this order.
    QByteArray toJson() const;

    QString id() const { return m_id; }
    QString name() const { return m_name; }
    QString email() const { return m_email; }

    friend bool operator==(const User &a, const User &b) { return a.m_id == b.m_id; }

private:
    QString m_id;
    QString m_name;
    QString m_email;
};

inline size_t qHash(const User &user, size_t seed = 0)
{
    return qHash(user.id(), seed);
}

} // namespace pelorin::core
