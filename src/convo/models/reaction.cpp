/*
 * Converts emoji reactions between JSON and a value type, normalising emoji that arrive as escape
 * text, so that the rest of the program handles plain characters.
 */
#include "reaction.h"

#include "platform/json/json_error.h"
#include "platform/json/json_fields.h"
#include "platform/json/json_read.h"
#include "platform/json/json_text.h"
#include "platform/json/ordered_json_object.h"

namespace pelorin::convo {

Reaction::Reaction(QString id, QString emoji, QString user)
    : m_id(std::move(id))
    , m_emoji(std::move(emoji))
    , m_user(std::move(user))
{}

Reaction Reaction::fromJson(const QJsonObject &json)
{
    QString emoji = platform::JsonFields::requiredText(json, QStringLiteral("emoji"));
    // Some clients send the emoji as escaped code units; read it as a JSON string body.
    if (emoji.contains(QLatin1String("\\u"))) {
        const QJsonValue decoded = platform::readValue('"' + emoji.toUtf8() + '"');
        if (!decoded.isString())
            throw platform::JsonError(QStringLiteral("Invalid emoji escape: ") + emoji);
        emoji = decoded.toString();
    }
    // The id is turned into text from whatever value it has, while the user must already be text.
    return Reaction(platform::textOfValue(json.value(QStringLiteral("id"))),
                    emoji,
                    platform::JsonFields::requiredText(json, QStringLiteral("user")));
}

QByteArray Reaction::toJson() const
{
    platform::OrderedJsonObject json;
    json.append(QStringLiteral("id"), m_id);
    json.append(QStringLiteral("emoji"), m_emoji);
    json.append(QStringLiteral("user"), m_user);
    return json.toJson();
}

} // namespace pelorin::convo
