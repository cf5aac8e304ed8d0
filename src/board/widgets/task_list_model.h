#pragma once

#include "board/models/task.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

namespace pelorin::board {

/// The board's tasks as an item model: one row per task, the eight columns of the table, and
/// roles for the fields the views read. A new list is applied as runs of row removals and
/// insertions and one change of the kept rows; only a list whose kept tasks changed their
/// order resets the model. Views read it through proxies (TaskRowsProxy).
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
    QList<Task> m_tasks;
    QStringList m_ids;
};

} // namespace pelorin::board
