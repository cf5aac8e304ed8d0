#pragma once

#include <QList>
#include <QString>

namespace pelorin::workflow {

/// A starting point for a new workflow: a title, a description and the name of its icon.
struct WorkflowTemplate
{
    QString title;
    QString description;
    QString iconName;

    /// The five templates of the dashboard, in order.
    static QList<WorkflowTemplate> all();
};

} // namespace pelorin::workflow
