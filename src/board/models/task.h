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

    const Fields &fields() const { return *m_fields; }
    QString id() const { return m_fields->id; }
    QString title() const { return m_fields->title; }
    QString description() const { return m_fields->description; }
    const std::optional<QStringList> &assignees() const { return m_fields->assignees; }
    QString project() const { return m_fields->project; }
    const std::optional<QJsonObject> &projectDetail() const { return m_fields->projectDetail; }
    std::optional<QString> sprint() const { return m_fields->sprint; }
    const std::optional<QJsonObject> &sprintDetail() const { return m_fields->sprintDetail; }
    std::optional<QString> label() const { return m_fields->label; }
    const std::optional<QJsonObject> &labelDetail() const { return m_fields->labelDetail; }
    QString status() const { return m_fields->status; }
    const std::optional<QJsonObject> &statusDetail() const { return m_fields->statusDetail; }
    std::optional<QString> priority() const { return m_fields->priority; }
    std::optional<QDateTime> dueDate() const { return m_fields->dueDate; }
    std::optional<qint64> position() const { return m_fields->position; }
    /// The title, description, assignee names (joined by blanks) and the names of the project,
    /// label, sprint and status, lower-cased, made once with the record for the search.
    const QString &searchText() const { return m_searchText; }
    const std::optional<QList<core::User>> &assigneesDetail() const
    {
        return m_fields->assigneesDetail;
    }

private:
    // Shared: a task is immutable, so copies (every filtered list) share one record.
    std::shared_ptr<const Fields> m_fields;
    QString m_searchText;
};

} // namespace pelorin::board
