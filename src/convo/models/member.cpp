/*
 * Converts channel members between JSON and a value type. Reading tolerates gaps by falling back
 * to defaults, while writing sends back only the id, the role and an optional membership id. Roles
 * are lowered on both paths, because the constructor stores whatever case it is given.
 */
#include "member.h"

#include "platform/json/json_fields.h"
#include "platform/json/json_text.h"
#include "platform/json/ordered_json_object.h"

namespace pelorin::convo {

Member::Member(QString id,
               std::optional<QString> memberId,
               QString name,
               std::optional<QString> email,
               QString role,
               std::optional<QString> profilePicture)
    : m_id(std::move(id))
    , m_memberId(std::move(memberId))
    , m_name(std::move(name))
    , m_email(std::move(email))
    , m_role(std::move(role))
    , m_profilePicture(std::move(profilePicture))
{}

// The empty name marks that nothing but the id is known; fromJson never falls back to an empty
// name.
Member Member::withId(QString id)
{
    return Member(std::move(id),
                  std::nullopt,
                  QString(),
                  std::nullopt,
                  QStringLiteral("member"),
                  std::nullopt);
}

Member Member::fromJson(const QJsonObject &json)
{
    // The value goes through textOfValue, so it need not be a JSON string. Absent and null are
    // sorted out first, so that both stay none and toJson leaves the key out.
    const QJsonValue memberIdValue = json.value(QStringLiteral("memberId"));
    std::optional<QString> memberId;
    if (!memberIdValue.isUndefined() && !memberIdValue.isNull())
        memberId = platform::textOfValue(memberIdValue);

    const std::optional<QString> email =
        platform::JsonFields::optionalText(json, QStringLiteral("email"));
    // A name that is blank or no string gives way to the e-mail, then to "Unnamed". A name of two
    // spaces with no e-mail becomes "Unnamed"; " Ana " is kept with its spaces, as only the test
    // trims.
    const QJsonValue nameValue = json.value(QStringLiteral("name"));
    QString name = QStringLiteral("Unnamed");
    if (nameValue.isString() && !nameValue.toString().trimmed().isEmpty())
        name = nameValue.toString();
    else if (email)
        name = *email;

    return Member(
        platform::textOfValue(json.value(QStringLiteral("id"))),
        memberId,
        name,
        email,
        platform::JsonFields::optionalText(json, QStringLiteral("role"), QStringLiteral("member"))
            .toLower(),
        platform::JsonFields::optionalText(json, QStringLiteral("profile_picture")));
}

QByteArray Member::toJson() const
{
    platform::OrderedJsonObject json;
    json.append(QStringLiteral("id"), m_id);
    json.append(QStringLiteral("role"), m_role.toLower());
    if (m_memberId)
        json.append(QStringLiteral("memberId"), *m_memberId);
    return json.toJson();
}

} // namespace pelorin::convo
