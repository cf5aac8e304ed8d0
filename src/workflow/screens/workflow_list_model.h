#pragma once

#include "global/models/keyed_list_model.h"
#include "workflow/models/workflow.h"

namespace pelorin::workflow {

/// The dashboard's workflows for its card list; every change is a row insert, remove or
/// change. Two workflows saved in the same millisecond share an id, and both keep a card.
class WorkflowListModel : public global::KeyedListModel<Workflow>
{
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        DescriptionRole,
        IsActiveRole,
        IsDefaultRole,
        TriggerTextRole,
    };

    explicit WorkflowListModel(const QList<Workflow> &workflows, QObject *parent = nullptr);

    /// The workflows in list order.
    QList<Workflow> workflows() const { return values(); }
    const Workflow &workflowAt(int row) const { return valueAt(row); }
    /// The row of the first workflow with this id, or -1.
    int rowOf(const QString &id) const;
    /// The number of workflows whose isActive is yes.
    int activeCount() const;
    /// Appends workflow.
    void append(const Workflow &workflow);
    /// Puts workflow in the place of the first workflow with its id; false when there is none.
    bool replace(const Workflow &workflow);
    /// Removes every workflow with this id.
    void removeAll(const QString &id);

Q_SIGNALS:
    /// The number of active workflows may have changed.
    void activeCountChanged(int count);

protected:
    QVariant valueData(const Workflow &workflow, int role) const override;
};

} // namespace pelorin::workflow
