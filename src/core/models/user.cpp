/*
 * Reads a User from a JSON object with fallbacks for its name, and writes one back with its keys
 * in a fixed order. Only a value that is no object is refused with an exception.
 */
#include "user.h"

#include "global/utils/app_exception.h"
#include "platform/json/json_text.h"
#include "platform/json/ordered_json_object.h"

namespace pelorin::core {

User::User(QString id, QString name, QString email)
    : m_id(std::move(id))
    , m_name(std::move(name))
    , m_email(std::move(email))
{}

User User::fromJson(const QJsonValue &value)
{
    if (!value.isObject()) {
        throw global::AppException(QStringLiteral("Invalid user json: not a map → ")
                                   + platform::textOfValue(value));
    }
    const QJsonObject object = value.toObject();
    const QJsonValue fullName = object.value(QStringLiteral("full_name"));
    const QJsonValue email = object.value(QStringLiteral("email"));
    QString name = QStringLiteral("Unknown");
    // The type decides, not the content: an empty "full_name" string is kept as the name, and the
    // e-mail steps in only when "full_name" is no string.
    if (fullName.isString())
        name = fullName.toString();
    else if (email.isString())
        name = email.toString();
    return User(platform::textOfValue(object.value(QStringLiteral("id"))),
                name,
                email.isString() ? email.toString() : QString());
}

QByteArray User::toJson() const
{
    platform::OrderedJsonObject json;
    json.append(QStringLiteral("id"), m_id);
    // Written under "name", while fromJson() reads "full_name", so the two formats are not
    // interchangeable.
    json.append(QStringLiteral("name"), m_name);
    json.append(QStringLiteral("email"), m_email);
    return json.toJson();
}

} // namespace pelorin::core
