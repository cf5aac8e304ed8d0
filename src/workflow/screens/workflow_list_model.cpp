#include "workflow_list_model.h"

#include <algorithm>

namespace pelorin::workflow {

WorkflowListModel::WorkflowListModel(QList<Workflow> workflows, QObject *parent)
    : QAbstractListModel(parent)
    , m_workflows(std::move(workflows))
{}

int WorkflowListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_workflows.size());
}

QVariant WorkflowListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_workflows.size())
        return {};
    const Workflow &workflow = m_workflows.at(index.row());
    switch (role) {
    case IdRole:
        return workflow.id;
    case Qt::DisplayRole:
    case TitleRole:
        return workflow.title;
    case DescriptionRole:
        return workflow.description;
    case IsActiveRole:
        return workflow.isActive;
    case IsDefaultRole:
        return workflow.isDefault;
    case TriggerTextRole:
        return QStringLiteral("Trigger: ") + workflow.triggers.join(QStringLiteral(", "));
    case Qt::AccessibleTextRole:
        return workflow.title + QStringLiteral(", ")
               + (workflow.isActive ? QStringLiteral("Active") : QStringLiteral("Paused"));
    case Qt::AccessibleDescriptionRole:
        return workflow.description + QStringLiteral(". Trigger: ")
               + workflow.triggers.join(QStringLiteral(", "));
    default:
        return {};
    }
}

int WorkflowListModel::rowOf(const QString &id) const
{
    for (int row = 0; row < m_workflows.size(); ++row) {
        if (m_workflows.at(row).id == id)
            return row;
    }
    return -1;
}

int WorkflowListModel::activeCount() const
{
    return int(std::count_if(
        m_workflows.cbegin(), m_workflows.cend(), [](const Workflow &w) { return w.isActive; }));
}

void WorkflowListModel::append(const Workflow &workflow)
{
    const int row = int(m_workflows.size());
    beginInsertRows({}, row, row);
    m_workflows.append(workflow);
    endInsertRows();
    Q_EMIT activeCountChanged(activeCount());
}

bool WorkflowListModel::replace(const Workflow &workflow)
{
    const int row = rowOf(workflow.id);
    if (row < 0)
        return false;
    m_workflows[row] = workflow;
    Q_EMIT dataChanged(index(row), index(row));
    Q_EMIT activeCountChanged(activeCount());
    return true;
}

void WorkflowListModel::removeAll(const QString &id)
{
    for (int row = int(m_workflows.size()) - 1; row >= 0; --row) {
        if (m_workflows.at(row).id != id)
            continue;
        beginRemoveRows({}, row, row);
        m_workflows.removeAt(row);
        endRemoveRows();
    }
    Q_EMIT activeCountChanged(activeCount());
}

} // namespace pelorin::workflow
