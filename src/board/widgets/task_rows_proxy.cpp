/*
 * Shows chosen rows of the task list in a chosen order, keeping two lists that mirror each other:
 * m_rows leads from a row here to the source row, and m_proxyRowOfSource leads back. The rows come
 * from the select function or from setSourceRows(), and m_manual tells which. A replacement of the
 * source list opens a reset at aboutToReplaceTasks and closes it at tasksReplaced.
 */
#include "task_rows_proxy.h"

namespace pelorin::board {

TaskRowsProxy::TaskRowsProxy(QObject *parent)
    : QAbstractProxyModel(parent)
{}

void TaskRowsProxy::setTasks(TaskListModel *tasks, Select select)
{
    beginResetModel();
    if (m_tasks)
        disconnect(m_tasks, nullptr, this, nullptr);
    m_tasks = tasks;
    m_select = std::move(select);
    m_manual = false;
    QAbstractProxyModel::setSourceModel(tasks);
    if (tasks) {
        // The whole replacement is one reset of this proxy, however many steps the source
        // reports in between.
        connect(tasks, &TaskListModel::aboutToReplaceTasks, this, [this] {
            if (!m_resetting) {
                m_resetting = true;
                beginResetModel();
            }
        });
        connect(tasks, &TaskListModel::tasksReplaced, this, [this] {
            // Rows set by hand are kept as they are, so their owner has to set new ones after a
            // replacement. If it does so before this slot runs, they become part of the same
            // reset.
            if (!m_manual)
                rebuild();
            if (m_resetting) {
                m_resetting = false;
                endResetModel();
            }
        });
        connect(tasks,
                &QAbstractItemModel::dataChanged,
                this,
                [this](const QModelIndex &from, const QModelIndex &to, const QList<int> &roles) {
                    // During a replacement the end of the reset makes views read everything again,
                    // so single changes need no signal.
                    if (m_resetting)
                        return;
                    for (int row = from.row(); row <= to.row(); ++row) {
                        // Neighbouring source rows can lie far apart here or not be shown at all,
                        // so each shown row gets its own signal.
                        const int mine = m_proxyRowOfSource.value(row, -1);
                        if (mine >= 0)
                            emit dataChanged(
                                index(mine, from.column()), index(mine, to.column()), roles);
                    }
                });
    }
    rebuild();
    endResetModel();
}

void TaskRowsProxy::reselect()
{
    m_manual = false;
    beginResetModel();
    rebuild();
    endResetModel();
}

void TaskRowsProxy::setSourceRows(const QList<int> &rows)
{
    m_manual = true;
    // Inside a running replacement the reset is already open and the tasksReplaced slot closes it,
    // so a reset is begun and ended here only outside of one.
    const bool outer = !m_resetting;
    if (outer)
        beginResetModel();
    m_rows = rows;
    m_proxyRowOfSource = QList<int>(m_tasks ? m_tasks->rowCount() : 0, -1);
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i) >= 0 && m_rows.at(i) < m_proxyRowOfSource.size())
            m_proxyRowOfSource[m_rows.at(i)] = i;
    }
    if (outer)
        endResetModel();
}

void TaskRowsProxy::rebuild()
{
    m_rows.clear();
    if (m_tasks) {
        if (m_select) {
            m_rows = m_select(m_tasks->tasks());
        } else {
            m_rows.reserve(m_tasks->rowCount());
            for (int row = 0; row < m_tasks->rowCount(); ++row)
                m_rows.append(row);
        }
    }
    // The way back holds -1 for a source row that is not shown: with five source rows and m_rows
    // 4, 1 it becomes -1, 1, -1, -1, 0. A source row listed twice leads to its last place.
    m_proxyRowOfSource = QList<int>(m_tasks ? m_tasks->rowCount() : 0, -1);
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i) >= 0 && m_rows.at(i) < m_proxyRowOfSource.size())
            m_proxyRowOfSource[m_rows.at(i)] = i;
    }
}

QModelIndex TaskRowsProxy::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || row >= m_rows.size() || column < 0
        || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex TaskRowsProxy::parent(const QModelIndex &) const
{
    return {};
}

int TaskRowsProxy::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TaskRowsProxy::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_tasks ? 0 : m_tasks->columnCount();
}

QModelIndex TaskRowsProxy::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!m_tasks || !proxyIndex.isValid() || proxyIndex.row() >= m_rows.size())
        return {};
    const int row = m_rows.at(proxyIndex.row());
    // Rows set by hand can be older than the present list, so a number past its end maps to
    // nothing.
    if (row < 0 || row >= m_tasks->rowCount())
        return {};
    return m_tasks->index(row, proxyIndex.column());
}

QModelIndex TaskRowsProxy::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid())
        return {};
    const int row = m_proxyRowOfSource.value(sourceIndex.row(), -1);
    return row < 0 ? QModelIndex() : index(row, sourceIndex.column());
}

QVariant TaskRowsProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Columns are the same on both sides, so the section needs no mapping, and the headings also
    // show when no row is selected.
    if (m_tasks && orientation == Qt::Horizontal)
        return m_tasks->headerData(section, orientation, role);
    return QAbstractProxyModel::headerData(section, orientation, role);
}

} // namespace pelorin::board
