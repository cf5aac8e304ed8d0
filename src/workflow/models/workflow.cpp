/*
 * Makes the dashboard's workflow values: the built-in ones from a fixed table, ids from a point in
 * time, and changed copies. Nothing here keeps state, so each call hands out independent values.
 */
#include "workflow.h"

namespace pelorin::workflow {

Workflow Workflow::copyWith(bool active) const
{
    Workflow copy = *this;
    copy.isActive = active;
    // Set explicitly, so a copy of a workflow with another status comes out as "Draft" too.
    copy.status = QStringLiteral("Draft");
    return copy;
}

namespace {

/// What a built-in workflow is made of.
struct BuiltIn
{
    QString id;
    QString title;
    QString description;
    QString trigger;
    QStringList actions;
};

} // namespace

QList<Workflow> Workflow::builtIns(const QDateTime &createdAt)
{
    // The ids are fixed words, while idFor starts with a year, so the two kinds cannot collide.
    const QList<BuiltIn> builtIns{
        {QStringLiteral("default-1"),
         QStringLiteral("Meeting to Tasks"),
         QStringLiteral("Auto-generate tasks from recorded meetings"),
         QStringLiteral("Meeting Ended"),
         {QStringLiteral("Generate Notes"),
          QStringLiteral("Create Tasks"),
          QStringLiteral("Assign Round Robin")}},
        {QStringLiteral("default-2"),
         QStringLiteral("Convo to Tasks"),
         QStringLiteral("Auto-generate tasks from conversations on one click"),
         QStringLiteral("Conversation Detected"),
         {QStringLiteral("Create Tasks"),
          QStringLiteral("Generate Description"),
          QStringLiteral("Assign Round Robin")}},
    };
    QList<Workflow> result;
    for (const BuiltIn &builtIn : builtIns) {
        // isActive and status are not set below and keep their member defaults, true and "Draft".
        Workflow workflow;
        workflow.id = builtIn.id;
        workflow.title = builtIn.title;
        workflow.description = builtIn.description;
        workflow.isDefault = true;
        workflow.createdAt = createdAt;
        workflow.triggers = {builtIn.trigger};
        workflow.actions = builtIn.actions;
        result.append(workflow);
    }
    return result;
}

// Milliseconds are padded to three digits: 5 ms after 09:07:03 ends in "09:07:03.005".
QString Workflow::idFor(const QDateTime &moment)
{
    // The clock has whole milliseconds, so the three microsecond digits never appear.
    return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

} // namespace pelorin::workflow
