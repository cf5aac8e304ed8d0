#pragma once

#include "board/models/project.h"
#include "board/screens/grouped_task_view.h"

namespace pelorin::board {

/// The board home's view "projects": the filtered tasks grouped per project (the chosen
/// projects, or all), tasks without project in a "No Project" group at the end, each group's
/// table showing and editing the sprint.
class ProjectView : public GroupedTaskView
{
    Q_OBJECT

public:
    static constexpr QRgb greyHeader = 0xFF757575;

    explicit ProjectView(platform::ProviderContainer &container, QWidget *parent = nullptr);

    /// The groups for the board's projects, the chosen ids (empty: all) and the filtered tasks.
    static QList<Group> groupsFor(const QList<Project> &projects,
                                  const QStringList &selectedIds,
                                  const QList<Task> &tasks);
    /// The header of a project: its colour (grey without one), its name and dates.
    static GroupPanel::Head headOf(const Project &project);

protected:
    QList<Group> buildGroups() const override;
    QString keyOf(const Task &task) const override { return task.project(); }
    void editGroup(const QString &id) override;
    QCoro::Task<void> sendDelete(std::shared_ptr<BoardService> service, QString id) override;
    void invalidateAfterDelete() override;
};

} // namespace pelorin::board
