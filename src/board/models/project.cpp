/*
 * Carries a project between JSON and a value object that has no setters. fromJson reads through
 * platform::JsonFields and hands the results to the constructor, which moves them into place;
 * toJson writes the members out again. The start and end dates stay text all the way, so nothing
 * here parses or checks them, and only the creation time becomes a QDateTime.
 */
#include "project.h"

#include "platform/json/json_fields.h"
#include "platform/json/ordered_json_object.h"

namespace pelorin::board {

Project::Project(QString id,
                 QString name,
                 QString description,
                 QString startDate,
                 QString endDate,
                 QString status,
                 QString color,
                 std::optional<QDateTime> createdAt)
    : m_id(std::move(id))
    , m_name(std::move(name))
    , m_description(std::move(description))
    , m_startDate(std::move(startDate))
    , m_endDate(std::move(endDate))
    , m_status(std::move(status))
    , m_color(std::move(color))
    , m_createdAt(std::move(createdAt))
{}

Project Project::fromJson(const QJsonObject &json)
{
    using Reader = platform::JsonFields;
    // A wrong type throws while the arguments are still being read, before a Project exists, so a
    // caller never receives a half-filled one.
    return Project(Reader::id(json),
                   Reader::text(json, QStringLiteral("name")),
                   Reader::text(json, QStringLiteral("description")),
                   Reader::text(json, QStringLiteral("start_date")),
                   Reader::text(json, QStringLiteral("end_date")),
                   Reader::text(json, QStringLiteral("status")),
                   Reader::text(json, QStringLiteral("color")),
                   Reader::optionalDateTime(json, QStringLiteral("created_at")));
}

QByteArray Project::toJson() const
{
    // Without a creation time this stays an empty optional, which is passed on as such and not as
    // an empty text.
    std::optional<QString> createdAt;
    if (m_createdAt)
        createdAt = platform::JsonFields::isoText(*m_createdAt);
    platform::OrderedJsonObject json;
    json.append(QStringLiteral("id"), m_id);
    json.append(QStringLiteral("name"), m_name);
    json.append(QStringLiteral("description"), m_description);
    json.append(QStringLiteral("start_date"), m_startDate);
    json.append(QStringLiteral("end_date"), m_endDate);
    json.append(QStringLiteral("status"), m_status);
    json.append(QStringLiteral("color"), m_color);
    // Written as "createdAt" although "created_at" is read: the project form reads neither.
    json.append(QStringLiteral("createdAt"), createdAt);
    return json.toJson();
}

} // namespace pelorin::board
