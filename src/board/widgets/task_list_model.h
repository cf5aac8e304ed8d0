#pragma once

#include "board/models/task.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>

namespace pelorin::board {

/// The board's tasks as an item model: one row per task, the eight columns of the table, and
/// roles for the fields the views read. A new list is applied in linear time as runs of row
/// removals and insertions, at most one row move and one change of the kept rows; a list with
/// many scattered runs or a larger reorder resets the model instead. Views read it through
/// proxies (TaskRowsProxy).
class TaskListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Title, Project, Sprint, Label, Status, DueDate, Assignee, Actions, ColumnCount };
    enum Role {
        IdRole = Qt::UserRole + 1,
        StatusIdRole,
        PositionRole,
        DueDateRole,
        ProjectNameRole,
        SprintNameRole,
        LabelNameRole,
        StatusNameRole,
    };

    explicit TaskListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    /// Replaces the list; emits aboutToReplaceTasks first and tasksReplaced last.
    void setTasks(const QList<Task> &tasks);
    const QList<Task> &tasks() const { return m_tasks; }
    const Task &taskAt(int row) const { return m_tasks.at(row); }
    /// The row of the task with id, or -1.
    int rowOfId(const QString &id) const;

    /// The task behind index of this model or of any chain of proxies over it; null when the
    /// index is invalid or leads to no TaskListModel.
    static const Task *taskOf(const QModelIndex &index);

    /// A detail's "name" text, or the empty text.
    static QString detailName(const std::optional<QJsonObject> &detail);
    /// A detail's "color" text, or the empty text.
    static QString detailColor(const std::optional<QJsonObject> &detail);
    /// The name of a user, or the e-mail when the name is empty.
    static QString userLabel(const core::User &user);
    /// The headings of the table's columns.
    static const QStringList headings;

Q_SIGNALS:
    void aboutToReplaceTasks();
    void tasksReplaced();

private:
    // A task's id with the hash made once with the record, so indexing never hashes text.
    struct IdKey
    {
        const QString *id;
        size_t hash;

        friend bool operator==(const IdKey &a, const IdKey &b)
        {
            return a.hash == b.hash && *a.id == *b.id;
        }
        friend size_t qHash(const IdKey &key, size_t seed) { return key.hash ^ seed; }
    };
    static IdKey keyOf(const Task &task) { return {&task.id(), task.idHash()}; }
    void replaceAll(QList<Task> next, QHash<IdKey, int> rows);

    QList<Task> m_tasks;
    // The row of each task's id, for the tasks of m_tasks.
    QHash<IdKey, int> m_rowOf;
    bool m_applying = false;
};

} // namespace pelorin::board
