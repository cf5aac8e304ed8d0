#pragma once

#include "workflow/models/workflow.h"

#include <QAbstractListModel>

namespace pelorin::workflow {

/// The dashboard's workflows for its card list; every change is a row insert, remove or
/// change.
class WorkflowListModel : public QAbstractListModel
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

    explicit WorkflowListModel(QList<Workflow> workflows, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    const QList<Workflow> &workflows() const { return m_workflows; }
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

private:
    QList<Workflow> m_workflows;
};

} // namespace pelorin::workflow
