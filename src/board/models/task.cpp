/*
 * Holds a task's fields together with values derived from them: the search text, the status
 * detail's id, the due day and a hash of the id. Both fromJson and copyWith fill a Fields and pass
 * it to the constructor, the one place where the derived values are computed, so the two cannot
 * drift apart. A new derived value belongs there too. toJson writes only the plain fields.
 */
#include "task.h"

#include "platform/delta/delta.h"
#include "platform/json/json_error.h"
#include "platform/json/json_fields.h"
#include "platform/json/json_text.h"
#include "platform/json/ordered_json_object.h"

#include <QHashFunctions>
#include <QJsonArray>

namespace pelorin::board {

namespace {

std::optional<QJsonArray> optionalArray(const QJsonObject &json, const QString &key)
{
    // None and an empty array stay apart: null gives none, while [] gives an array of size 0, so a
    // caller can tell a list not given from one with no entries.
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isArray())
        throw platform::JsonError(QStringLiteral("\"%1\" is not a list").arg(key));
    return value.toArray();
}

QString detailNameOf(const std::optional<QJsonObject> &detail)
{
    if (!detail)
        return QString();
    const QJsonValue name = detail->value(QLatin1String("name"));
    if (name.isUndefined() || name.isNull())
        return QString();
    // A name that is not a JSON string is turned into text here instead of throwing, unlike the
    // task's own text fields.
    return platform::textOfValue(name);
}

// The searched texts, lower-cased (a rich description by its text, not its JSON), apart by a
// separator no typed text holds, so a match never spans two of them; the assignees' names are
// joined by blanks.
QString searchTextOf(const Task::Fields &fields)
{
    QStringList names;
    if (fields.assigneesDetail) {
        for (const core::User &user : *fields.assigneesDetail)
            names.append(user.name());
    }
    const QChar separator(0x1F);
    // An absent detail still fills its place with an empty text, so there are always seven parts
    // and six separators. As the result is lower case, a typed search must be lower-cased too
    // before it is compared.
    return (QStringList{fields.title,
                        platform::Delta::load(fields.description).plainText(),
                        names.join(QLatin1Char(' ')),
                        detailNameOf(fields.projectDetail),
                        detailNameOf(fields.labelDetail),
                        detailNameOf(fields.sprintDetail),
                        detailNameOf(fields.statusDetail)}
                .join(separator))
        .toLower();
}

} // namespace

Task::Task(Fields fields)
{
    auto data = std::make_shared<Data>();
    // The derived values are computed while fields is still whole. The move into data->fields has
    // to come after them, or they would be taken from emptied members.
    data->searchText = searchTextOf(fields);
    if (fields.statusDetail) {
        // A text id is used as it is; an id of another type goes through textOfValue, so
        // statusDetailId can be compared as text in either case.
        const QJsonValue id = fields.statusDetail->value(QLatin1String("id"));
        data->statusDetailId = id.isString() ? id.toString() : platform::textOfValue(id);
    }
    // Without a due date the day keeps its default value, so ask dueDate() first, as
    // CalendarPeriod::rowsByDay does.
    if (fields.dueDate)
        data->dueDay = fields.dueDate->date();
    data->idHash = qHash(fields.id);
    data->fields = std::move(fields);
    m_data = std::move(data);
}

Task Task::fromJson(const QJsonObject &json)
{
    using Reader = platform::JsonFields;
    Fields fields;
    fields.id = Reader::id(json);
    fields.title = Reader::text(json, QStringLiteral("title"));
    fields.description = Reader::text(json, QStringLiteral("description"));
    // The assignees are set only when a list was given. Their ids may be of another JSON type and
    // become texts, whereas Sprint accepts only texts in its list of task ids.
    if (const auto assignees = optionalArray(json, QStringLiteral("assignees"))) {
        QStringList ids;
        for (const QJsonValue &id : *assignees)
            ids.append(platform::textOfValue(id));
        fields.assignees = ids;
    }
    fields.project = Reader::text(json, QStringLiteral("project"));
    fields.projectDetail = Reader::optionalObject(json, QStringLiteral("project_detail"));
    // sprint, label and priority can be none, which differs from an empty text; project and status
    // have no such state.
    fields.sprint = Reader::optionalText(json, QStringLiteral("sprint"));
    fields.sprintDetail = Reader::optionalObject(json, QStringLiteral("sprint_detail"));
    fields.label = Reader::optionalText(json, QStringLiteral("label"));
    fields.labelDetail = Reader::optionalObject(json, QStringLiteral("label_detail"));
    fields.status = Reader::text(json, QStringLiteral("status"));
    fields.statusDetail = Reader::optionalObject(json, QStringLiteral("status_detail"));
    fields.priority = Reader::optionalText(json, QStringLiteral("priority"));
    fields.dueDate = Reader::optionalDateTime(json, QStringLiteral("due_date"));
    fields.position = Reader::optionalInteger(json, QStringLiteral("position"));
    if (const auto users = optionalArray(json, QStringLiteral("assignees_detail"))) {
        QList<core::User> details;
        for (const QJsonValue &user : *users)
            details.append(core::User::fromJson(user));
        fields.assigneesDetail = details;
    }
    return Task(std::move(fields));
}

QByteArray Task::toJson() const
{
    std::optional<QString> dueDate;
    if (m_data->fields.dueDate)
        dueDate = platform::JsonFields::isoText(*m_data->fields.dueDate);
    // The keys are ones fromJson reads, but the detail objects are left out, so a task read back
    // from this text has no names for its project, sprint, label, status or assignees. The
    // description goes out as stored, not as the plain text used for searching.
    platform::OrderedJsonObject json;
    json.append(QStringLiteral("id"), m_data->fields.id);
    json.append(QStringLiteral("title"), m_data->fields.title);
    json.append(QStringLiteral("description"), m_data->fields.description);
    json.append(QStringLiteral("assignees"), m_data->fields.assignees);
    json.append(QStringLiteral("project"), m_data->fields.project);
    json.append(QStringLiteral("sprint"), m_data->fields.sprint);
    json.append(QStringLiteral("label"), m_data->fields.label);
    json.append(QStringLiteral("status"), m_data->fields.status);
    json.append(QStringLiteral("priority"), m_data->fields.priority);
    json.append(QStringLiteral("due_date"), dueDate);
    json.append(QStringLiteral("position"), m_data->fields.position);
    return json.toJson();
}

Task Task::copyWith(qint64 position, std::optional<QString> status) const
{
    // Works on a copy, so this task keeps its values. The constructor then derives everything
    // anew, the description's plain text included, which makes a copy dearer than it looks.
    Fields fields = m_data->fields;
    fields.position = position;
    // None keeps the present status, while an empty text is a value and replaces it.
    // KanbanMoves::applyDrop always passes one.
    if (status)
        fields.status = std::move(*status);
    return Task(std::move(fields));
}

} // namespace pelorin::board
