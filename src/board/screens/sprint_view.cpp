/*
 * Groups the filtered tasks by sprint for the grouped table view. buildGroups gathers sprints,
 * chosen ids and tasks from their sources, and groupsFor keeps the chosen sprints in list order
 * and adds a closing group when some task has no sprint. headOf gives real sprints a gradient,
 * dates and actions, and the closing group a plain header. Edit and delete requests come in by id
 * and lead to the form or the board service.
 */
#include "sprint_view.h"

#include "board/screens/sprint_form.h"
#include "board/services/board_providers.h"
#include "board/services/board_service.h"
#include "board/services/task_filter_providers.h"
#include "board/widgets/task_list_model.h"
#include "platform/date_format/clock.h"
#include "platform/date_format/date_format.h"
#include "platform/state/provider_container.h"

namespace pelorin::board {

namespace {

// SprintForm::updates compares against the same text, so the two must be changed together.
const QString pseudoId = QStringLiteral("nosprint");

} // namespace

SprintView::SprintView(platform::ProviderContainer &container, QWidget *parent)
    : GroupedTaskView(container,
                      TaskListModel::Sprint,
                      {QStringLiteral("Sprint"),
                       QStringLiteral("All tasks in this sprint will be set to null sprint.")},
                      parent)
{
    setObjectName(QStringLiteral("SprintView"));
    // Called from this body so that virtual calls reach this class's overrides, which are not yet
    // in place while the base is being constructed.
    start("SprintView");
}

GroupPanel::Head SprintView::headOf(const Sprint &sprint)
{
    GroupPanel::Head head;
    head.title = sprint.name();
    // The early return also keeps the placeholder dates that groupsFor gives this sprint out of
    // the header.
    if (sprint.id() == pseudoId) {
        head.from = QColor::fromRgba(pseudoFrom);
        head.to = QColor::fromRgba(pseudoTo);
        return head;
    }
    head.from = QColor::fromRgba(sprintFrom);
    head.to = QColor::fromRgba(sprintTo);
    const QString pattern = QStringLiteral("yMMMd");
    head.subtitle = platform::DateFormat::formatSkeleton(sprint.startDate().date(), pattern)
                    + QStringLiteral(" - ")
                    + platform::DateFormat::formatSkeleton(sprint.endDate().date(), pattern);
    head.editable = true;
    head.editTip = QStringLiteral("Edit Sprint");
    head.deleteTip = QStringLiteral("Delete Sprint");
    return head;
}

QList<GroupedTaskView::Group> SprintView::groupsFor(const QList<Sprint> &sprints,
                                                    const QStringList &selectedIds,
                                                    const QList<Task> &tasks)
{
    QList<Group> groups;
    for (const Sprint &sprint : sprints) {
        // An empty choice means no filter. With "s1" and "s2" loaded and only "s2" chosen, "s1" is
        // passed over.
        if (!selectedIds.isEmpty() && !selectedIds.contains(sprint.id()))
            continue;
        groups.append({sprint.id(), headOf(sprint), false});
    }
    // A task counts as having no sprint when the value is absent, empty or only spaces; value_or
    // folds the first case into the second.
    const bool blankTask = std::any_of(tasks.cbegin(), tasks.cend(), [](const Task &task) {
        return task.sprint().value_or(QString()).trimmed().isEmpty();
    });
    if (blankTask) {
        // The current time merely fills the two date arguments of the stand-alone sprint; it is
        // not displayed.
        const QDateTime now = platform::Clock::current().now();
        const Sprint none(
            pseudoId, QStringLiteral("No Sprint"), {}, {}, {}, now, now, QStringList());
        // Appended after the loop, which puts the group last whatever the order of the sprints.
        groups.append({pseudoId, headOf(none), true});
    }
    return groups;
}

QList<GroupedTaskView::Group> SprintView::buildGroups() const
{
    // Without a loaded value the sprint list counts as empty, so at most the "No Sprint" group can
    // result.
    return groupsFor(m_container.read(getAllSprintsProvider).valueOr({}),
                     m_container.read(selectedSprintIdsProvider),
                     tasks()->tasks());
}

void SprintView::editGroup(const QString &id)
{
    const QList<Sprint> sprints = m_container.read(getAllSprintsProvider).valueOr({});
    // An id not found in the list opens nothing. The form takes its sprint by value and so edits
    // its own copy, independent of this local list.
    if (const Sprint *sprint = withId(sprints, id))
        BoardDialog::openNew<SprintForm>(this, m_container, *sprint);
}

QCoro::Task<void> SprintView::sendDelete(std::shared_ptr<BoardService> service, QString id)
{
    // The service pointer and the id are taken by value, so they live in the coroutine's frame
    // while the request is pending.
    co_await service->deleteSprint(id);
}

void SprintView::invalidateAfterDelete()
{
    // The tasks are refreshed too, because those of the deleted sprint lose their sprint with it.
    m_container.invalidate(getAllSprintsProvider);
    m_container.invalidate(getAllTasksProvider);
}

} // namespace pelorin::board
