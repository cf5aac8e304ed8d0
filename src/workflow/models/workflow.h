#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace pelorin::workflow {

/// One workflow of the dashboard, immutable; held only in the dashboard's memory.
class Workflow
{
public:
    QString id;
    QString title;
    QString description;
    bool isActive = true;
    bool isDefault = false;
    QDateTime createdAt;
    QStringList triggers;
    QStringList actions;
    QString status = QStringLiteral("Draft");

    /// The same workflow with isActive set; the status stays "Draft".
    Workflow copyWith(bool active) const;

    /// The two built-in workflows, created at createdAt.
    static QList<Workflow> builtIns(const QDateTime &createdAt);
    /// The id of a workflow first saved at moment: "yyyy-MM-dd HH:mm:ss.zzz" in local time.
    static QString idFor(const QDateTime &moment);

    friend bool operator==(const Workflow &, const Workflow &) = default;
};

} // namespace pelorin::workflow
