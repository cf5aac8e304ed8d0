#pragma once

#include "core/models/user.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace pelorin::board {

/// A task of a board. Immutable; a moved task is a new record (copyWith).
class Task
{
public:
    /// Every field of a task, in declaration order.
    struct Fields
    {
        QString id;
        QString title;
        /// The task form keeps a rich-text document here as JSON text.
        QString description;
        std::optional<QStringList> assignees;
        QString project;
        std::optional<QJsonObject> projectDetail;
        std::optional<QString> sprint;
        std::optional<QJsonObject> sprintDetail;
        std::optional<QString> label;
        std::optional<QJsonObject> labelDetail;
        QString status;
        std::optional<QJsonObject> statusDetail;
        /// "Critical", "High", "Medium" or "Low".
        std::optional<QString> priority;
        std::optional<QDateTime> dueDate;
        /// The place in its status column.
        std::optional<qint64> position;
        std::optional<QList<core::User>> assigneesDetail;
    };

    explicit Task(Fields fields);

    /// Reads a task object. Throws platform::JsonError on a value of the wrong JSON type and the
    /// user record's error on an assignee that is not an object; a due date that is not ISO 8601
    /// is dropped.
    static Task fromJson(const QJsonObject &json);
    /// "id", "title", "description", "assignees", "project", "sprint", "label", "status",
    /// "priority", "due_date" (ISO 8601 with milliseconds, or null), "position"; no details.
    QByteArray toJson() const;
    /// The same task at position, and in status when one is given (the status detail stays).
    Task copyWith(qint64 position, std::optional<QString> status = std::nullopt) const;

    const Fields &fields() const { return m_data->fields; }
    /// The shared record's address: the same for copies of one task, never the same for two
    /// records alive at once.
    const void *recordAddress() const { return m_data.get(); }
    const QString &id() const { return m_data->fields.id; }
    /// A hash of the id, made once with the record, for lists that index tasks by id.
    size_t idHash() const { return m_data->idHash; }
    const QString &title() const { return m_data->fields.title; }
    const QString &description() const { return m_data->fields.description; }
    const std::optional<QStringList> &assignees() const { return m_data->fields.assignees; }
    const QString &project() const { return m_data->fields.project; }
    const std::optional<QJsonObject> &projectDetail() const { return m_data->fields.projectDetail; }
    const std::optional<QString> &sprint() const { return m_data->fields.sprint; }
    const std::optional<QJsonObject> &sprintDetail() const { return m_data->fields.sprintDetail; }
    const std::optional<QString> &label() const { return m_data->fields.label; }
    const std::optional<QJsonObject> &labelDetail() const { return m_data->fields.labelDetail; }
    const QString &status() const { return m_data->fields.status; }
    const std::optional<QJsonObject> &statusDetail() const { return m_data->fields.statusDetail; }
    /// The text of the status detail's "id", or none without a status detail.
    const std::optional<QString> &statusDetailId() const { return m_data->statusDetailId; }
    const std::optional<QString> &priority() const { return m_data->fields.priority; }
    const std::optional<QDateTime> &dueDate() const { return m_data->fields.dueDate; }
    std::optional<qint64> position() const { return m_data->fields.position; }
    /// The local calendar day of the due date, or an invalid date without one.
    QDate dueDay() const { return m_data->dueDay; }
    /// The title, description, assignee names (joined by blanks) and the names of the project,
    /// label, sprint and status, lower-cased, made once with the record for the search.
    const QString &searchText() const { return m_data->searchText; }
    const std::optional<QList<core::User>> &assigneesDetail() const
    {
        return m_data->fields.assigneesDetail;
    }

private:
    // The fields and what is read from them once, for the filters.
    struct Data
    {
        Fields fields;
        QString searchText;
        std::optional<QString> statusDetailId;
        QDate dueDay;
        size_t idHash = 0;
    };
    // Shared: a task is immutable, so copies (every filtered list) share one record.
    std::shared_ptr<const Data> m_data;
};

} // namespace pelorin::board
