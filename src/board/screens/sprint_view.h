#pragma once

#include "board/models/sprint.h"
#include "board/screens/grouped_task_view.h"

namespace pelorin::board {

/// The board home's view "sprints": the filtered tasks grouped per sprint (the chosen sprints,
/// or all), tasks without sprint in a "No Sprint" group at the end, each group's table showing
/// and editing the project.
class SprintView : public GroupedTaskView
{
    Q_OBJECT

public:
    static constexpr QRgb sprintFrom = 0xFF5C6BC0;
    static constexpr QRgb sprintTo = 0xFF42A5F5;
    static constexpr QRgb pseudoFrom = 0xFF757575;
    static constexpr QRgb pseudoTo = 0xFF9E9E9E;

    explicit SprintView(platform::ProviderContainer &container, QWidget *parent = nullptr);

    /// The groups for the board's sprints, the chosen ids (empty: all) and the filtered tasks.
    static QList<Group> groupsFor(const QList<Sprint> &sprints,
                                  const QStringList &selectedIds,
                                  const QList<Task> &tasks);
    /// The header of a sprint: the gradient, its name and dates.
    static GroupPanel::Head headOf(const Sprint &sprint);

protected:
    QList<Group> buildGroups() const override;
    QString keyOf(const Task &task) const override { return task.sprint().value_or(QString()); }
    void editGroup(const QString &id) override;
    QCoro::Task<void> sendDelete(std::shared_ptr<BoardService> service, QString id) override;
    void invalidateAfterDelete() override;
};

} // namespace pelorin::board
