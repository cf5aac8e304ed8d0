/*
 * Groups the filtered tasks by project for the grouped table view. buildGroups reads the projects,
 * the chosen ids and the tasks, and groupsFor turns them into an ordered list of groups with a
 * header from headOf for each. Editing looks the project up again by id and hands it to the form
 * as JSON. Deleting goes through the board service, with a separate step that invalidates the
 * lists the deletion touches.
 */
#include "project_view.h"

#include "board/models/board_color.h"
#include "board/screens/project_form.h"
#include "board/services/board_providers.h"
#include "board/services/board_service.h"
#include "board/services/task_filter_providers.h"
#include "board/widgets/task_list_model.h"
#include "platform/date_format/date_format.h"
#include "platform/state/provider_container.h"

#include <QJsonDocument>

namespace pelorin::board {

namespace {

// Both a listed project with this id and the group appended by groupsFor get the reduced header
// without edit or delete.
const QString pseudoId = QStringLiteral("noproject");

QString dateText(const QString &text)
{
    // Ten characters cover the date part, so "2024-03-05T10:00:00" is read as "2024-03-05". Empty
    // or unreadable text gives an invalid date and so an empty result, which headOf takes as "no
    // date".
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    return date.isValid() ? platform::DateFormat::formatSkeleton(date, QStringLiteral("yMMMd"))
                          : QString();
}

} // namespace

ProjectView::ProjectView(platform::ProviderContainer &container, QWidget *parent)
    : GroupedTaskView(
        container,
        TaskListModel::Project,
        {QStringLiteral("Project"),
         QStringLiteral("All tasks in this project will be moved to \"No Project\".")},
        parent)
{
    setObjectName(QStringLiteral("ProjectView"));
    // Runs in this constructor's body, where virtual calls reach the overrides below; from the
    // base constructor they would not.
    start("ProjectView");
}

GroupPanel::Head ProjectView::headOf(const Project &project)
{
    GroupPanel::Head head;
    head.title = project.name();
    // Returning here leaves the subtitle, the edit flag and the tips at their defaults, so only
    // title and colour are set.
    if (project.id() == pseudoId) {
        head.from = QColor::fromRgba(greyHeader);
        return head;
    }
    head.from = boardColor(project.color(), QColor::fromRgba(greyHeader));
    const QString start = dateText(project.startDate());
    const QString end = dateText(project.endDate());
    // A range needs both ends: a project with a start but no end gets no subtitle at all.
    if (!start.isEmpty() && !end.isEmpty())
        head.subtitle = start + QStringLiteral(" - ") + end;
    head.editable = true;
    head.editTip = QStringLiteral("Edit Project");
    head.deleteTip = QStringLiteral("Delete Project");
    return head;
}

QList<GroupedTaskView::Group> ProjectView::groupsFor(const QList<Project> &projects,
                                                     const QStringList &selectedIds,
                                                     const QList<Task> &tasks)
{
    QList<Group> groups;
    bool hasPseudo = false;
    for (const Project &project : projects) {
        if (!selectedIds.isEmpty() && !selectedIds.contains(project.id()))
            continue;
        // Set only for groups that passed the filter. With "p1" chosen, a listed "noproject" is
        // skipped and hasPseudo stays false, so a task without project still brings the group in
        // below.
        const bool pseudo = project.id() == pseudoId;
        hasPseudo = hasPseudo || pseudo;
        groups.append({project.id(), headOf(project), pseudo});
    }
    // Text of spaces alone counts as no project, just like empty text.
    const bool blankTask = std::any_of(tasks.cbegin(), tasks.cend(), [](const Task &task) {
        return task.project().trimmed().isEmpty();
    });
    // The second condition prevents two groups with the same id when the list already supplied
    // one.
    if (blankTask && !hasPseudo) {
        const Project none(
            pseudoId, QStringLiteral("No Project"), {}, {}, {}, {}, {}, std::nullopt);
        groups.append({pseudoId, headOf(none), true});
    }
    return groups;
}

QList<GroupedTaskView::Group> ProjectView::buildGroups() const
{
    return groupsFor(m_container.read(getAllProjectsProvider).valueOr({}),
                     m_container.read(selectedProjectIdsProvider),
                     tasks()->tasks());
}

void ProjectView::editGroup(const QString &id)
{
    // The local list must live until the form is opened, since withId yields a pointer into it. A
    // null pointer opens nothing.
    const QList<Project> projects = m_container.read(getAllProjectsProvider).valueOr({});
    if (const Project *project = withId(projects, id))
        BoardDialog::openNew<ProjectForm>(
            this, m_container, QJsonDocument::fromJson(project->toJson()).object());
}

QCoro::Task<void> ProjectView::sendDelete(std::shared_ptr<BoardService> service, QString id)
{
    co_await service->deleteProject(id);
}

void ProjectView::invalidateAfterDelete()
{
    // Tasks are invalidated along with projects because the deletion also changes the project of
    // the tasks that belonged to it.
    m_container.invalidate(getAllProjectsProvider);
    m_container.invalidate(getAllTasksProvider);
}

} // namespace pelorin::board
