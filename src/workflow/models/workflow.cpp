#include "workflow.h"

namespace pelorin::workflow {

Workflow Workflow::copyWith(bool active) const
{
    Workflow copy = *this;
    copy.isActive = active;
    copy.status = QStringLiteral("Draft");
    return copy;
}

QList<Workflow> Workflow::builtIns(const QDateTime &createdAt)
{
    Workflow meeting;
    meeting.id = QStringLiteral("default-1");
    meeting.title = QStringLiteral("Meeting to Tasks");
    meeting.description = QStringLiteral("Auto-generate tasks from recorded meetings");
    meeting.isDefault = true;
    meeting.createdAt = createdAt;
    meeting.triggers = {QStringLiteral("Meeting Ended")};
    meeting.actions = {QStringLiteral("Generate Notes"),
                       QStringLiteral("Create Tasks"),
                       QStringLiteral("Assign Round Robin")};

    Workflow convo;
    convo.id = QStringLiteral("default-2");
    convo.title = QStringLiteral("Convo to Tasks");
    convo.description = QStringLiteral("Auto-generate tasks from conversations on one click");
    convo.isDefault = true;
    convo.createdAt = createdAt;
    convo.triggers = {QStringLiteral("Conversation Detected")};
    convo.actions = {QStringLiteral("Create Tasks"),
                     QStringLiteral("Generate Description"),
                     QStringLiteral("Assign Round Robin")};
    return {meeting, convo};
}

QString Workflow::idFor(const QDateTime &moment)
{
    // The clock has whole milliseconds, so the three microsecond digits never appear.
    return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

} // namespace pelorin::workflow
