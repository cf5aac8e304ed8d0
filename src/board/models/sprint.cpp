/*
 * Reads a sprint from JSON and writes it under a partly different set of keys. fromJson checks the
 * task ids itself and reads the other fields through platform::JsonFields. A date it does not get
 * is replaced by the present moment, and two flags record which dates were really given. toJson
 * does not write the flags, so a replaced date looks like a given one in its text.
 */
#include "sprint.h"

#include "platform/date_format/clock.h"
#include "platform/json/json_error.h"
#include "platform/json/json_fields.h"
#include "platform/json/ordered_json_object.h"

#include <QJsonArray>

namespace pelorin::board {

Sprint::Sprint(QString id,
               QString name,
               QString board,
               QString status,
               QString goal,
               QDateTime startDate,
               QDateTime endDate,
               QStringList taskIds)
    : m_id(std::move(id))
    , m_name(std::move(name))
    , m_board(std::move(board))
    , m_status(std::move(status))
    , m_goal(std::move(goal))
    , m_startDate(std::move(startDate))
    , m_endDate(std::move(endDate))
    , m_taskIds(std::move(taskIds))
{}

Sprint Sprint::fromJson(const QJsonObject &json)
{
    using Reader = platform::JsonFields;
    // Read once, so a sprint lacking both dates gets an identical start and end instead of two
    // slightly different moments.
    const QDateTime now = platform::Clock::current().now();
    const QString taskIdsKey = QStringLiteral("taskIds");
    QStringList taskIds;
    const QJsonValue ids = json.value(taskIdsKey);
    // Absent and null both leave the list empty. The ids must be texts already: one number among
    // them makes the whole read throw.
    if (!ids.isUndefined() && !ids.isNull()) {
        if (!ids.isArray())
            throw platform::JsonError(QStringLiteral("\"taskIds\" is not a list"));
        for (const QJsonValue &id : ids.toArray()) {
            if (!id.isString())
                throw platform::JsonError(QStringLiteral("\"taskIds\" holds a value not a text"));
            taskIds.append(id.toString());
        }
    }
    const std::optional<QDateTime> start =
        Reader::optionalDateTime(json, QStringLiteral("start_date"));
    const std::optional<QDateTime> end = Reader::optionalDateTime(json, QStringLiteral("end_date"));
    Sprint sprint(Reader::id(json),
                  Reader::text(json, QStringLiteral("name")),
                  Reader::text(json, QStringLiteral("board")),
                  Reader::text(json, QStringLiteral("status")),
                  Reader::text(json, QStringLiteral("description")),
                  start.value_or(now),
                  end.value_or(now),
                  taskIds);
    // The constructor leaves both flags true, so they are set here afterwards. A Sprint built
    // directly counts its dates as given.
    sprint.m_hasStartDate = start.has_value();
    sprint.m_hasEndDate = end.has_value();
    return sprint;
}

QByteArray Sprint::toJson() const
{
    platform::OrderedJsonObject json;
    json.append(QStringLiteral("id"), m_id);
    json.append(QStringLiteral("name"), m_name);
    json.append(QStringLiteral("board"), m_board);
    json.append(QStringLiteral("status"), m_status);
    // fromJson takes the goal from "description" and the dates from "start_date" and "end_date",
    // so it would not find them in this text.
    json.append(QStringLiteral("goal"), m_goal);
    json.append(QStringLiteral("startDate"), platform::JsonFields::isoText(m_startDate));
    json.append(QStringLiteral("endDate"), platform::JsonFields::isoText(m_endDate));
    json.append(QStringLiteral("taskIds"), m_taskIds);
    return json.toJson();
}

} // namespace pelorin::board
