#pragma once

#include "board/widgets/task_list_model.h"

#include <QAbstractProxyModel>
#include <QList>
#include <QPointer>

#include <functional>

namespace pelorin::board {

/// A view's selection and order of the rows of a TaskListModel: the table's and the timeline's
/// sorted rows, a kanban column's rows, a calendar cell's rows. The rows are chosen by a
/// function of the whole task list, run again each time the list is replaced, or set by hand.
class TaskRowsProxy : public QAbstractProxyModel
{
    Q_OBJECT

public:
    /// Gives the source rows to show, in order.
    using Select = std::function<QList<int>(const QList<Task> &)>;

    explicit TaskRowsProxy(QObject *parent = nullptr);

    /// Follows tasks; without a select function every row is shown in list order.
    void setTasks(TaskListModel *tasks, Select select = {});
    /// Runs the select function again (after a change of its own inputs).
    void reselect();
    /// Shows exactly these source rows (for owners that group many proxies at once).
    void setSourceRows(const QList<int> &rows);
    const QList<int> &sourceRows() const { return m_rows; }
    TaskListModel *tasks() const { return m_tasks; }
    /// The task of a row of this proxy.
    const Task &taskAt(int row) const { return m_tasks->taskAt(m_rows.at(row)); }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void rebuild();

    QPointer<TaskListModel> m_tasks;
    Select m_select;
    QList<int> m_rows;
    QList<int> m_proxyRowOfSource;
    bool m_resetting = false;
    bool m_manual = false;
};

} // namespace pelorin::board
