/*
 * Keeps the workflows in a KeyedListModel and translates each into the roles that views, delegates
 * and screen readers ask for. Changes go through append, replace and removeAll, which announce the
 * new active count after the rows have changed, so a listener can read the model at once.
 */
#include "workflow_list_model.h"

namespace pelorin::workflow {

WorkflowListModel::WorkflowListModel(const QList<Workflow> &workflows, QObject *parent)
    : KeyedListModel(parent)
{
    setValues(workflows);
}

QVariant WorkflowListModel::valueData(const Workflow &workflow, int role) const
{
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
    // An invalid QVariant lets the view fall back on its own default for roles not handled here.
    default:
        return {};
    }
}

int WorkflowListModel::rowOf(const QString &id) const
{
    return firstRowWhere([&id](const Workflow &workflow) { return workflow.id == id; });
}

int WorkflowListModel::activeCount() const
{
    return countWhere([](const Workflow &workflow) { return workflow.isActive; });
}

void WorkflowListModel::append(const Workflow &workflow)
{
    appendValue(workflow);
    Q_EMIT activeCountChanged(activeCount());
}

// Only the first row with this id is replaced. The signal follows even when the count is the same,
// as after a change of title; an unknown id emits nothing.
bool WorkflowListModel::replace(const Workflow &workflow)
{
    const int row = rowOf(workflow.id);
    if (row < 0)
        return false;
    replaceValue(row, workflow);
    Q_EMIT activeCountChanged(activeCount());
    return true;
}

void WorkflowListModel::removeAll(const QString &id)
{
    removeWhere([&id](const Workflow &workflow) { return workflow.id == id; });
    Q_EMIT activeCountChanged(activeCount());
}

} // namespace pelorin::workflow
