/*
 * Supplies the starting points from a fixed list that is built anew on each call, so a caller may
 * change its copy freely. The texts do not pass through tr() and therefore read the same in every
 * language; the third text of an entry is its icon name.
 */
#include "workflow_template.h"

namespace pelorin::workflow {

QList<WorkflowTemplate> WorkflowTemplate::all()
{
    return {
        {QStringLiteral("Meeting Automation"),
         QStringLiteral("Auto-generate tasks and notes from meetings"),
         QStringLiteral("video")},
        {QStringLiteral("Convo to Task"),
         QStringLiteral("One click button to auto-convert conversation to task"),
         QStringLiteral("message-text-outline")},
        {QStringLiteral("Email Follow-up"),
         QStringLiteral("Automatically send follow-up emails after meetings"),
         QStringLiteral("email-outline")},
        {QStringLiteral("Reminder Setup"),
         QStringLiteral("Set up reminders for upcoming tasks"),
         QStringLiteral("bell-ring-outline")},
        {QStringLiteral("Report Generator"),
         QStringLiteral("Generate performance reports"),
         QStringLiteral("chart-bar")},
    };
}

} // namespace pelorin::workflow
