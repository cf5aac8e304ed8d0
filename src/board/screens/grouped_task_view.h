#pragma once

#include "board/models/task.h"
#include "board/models/task_sort.h"
#include "board/widgets/group_panel.h"
#include "board/widgets/task_cell_editors.h"
#include "platform/state/subscription.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QScrollArea>
#include <QString>

#include <optional>

class QVBoxLayout;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::board {

class BoardService;
class GroupedTaskTable;
class TaskListModel;

/// The board home's grouped views (projects, sprints): the filtered tasks in one expansion
/// panel per group, each holding a table of the group's tasks with in-place editors shared by
/// the whole view, one sort choice for every group, and one feed subscription made at start for
/// the board selected then. Subclasses give the groups and the group's edit and deletion.
class GroupedTaskView : public QScrollArea
{
    Q_OBJECT

public:
    /// One group: its id (the pseudo-group's own id too), its header, and whether it is the
    /// pseudo-group that also gathers the tasks with a blank id.
    struct Group
    {
        QString id;
        GroupPanel::Head head;
        bool pseudo = false;

        bool operator==(const Group &other) const
        {
            return id == other.id && pseudo == other.pseudo && head.title == other.head.title
                   && head.subtitle == other.head.subtitle && head.from == other.head.from
                   && head.to == other.head.to && head.editable == other.head.editable;
        }
    };

    ~GroupedTaskView() override;

    const QList<Group> &groups() const { return m_groups; }
    QList<GroupPanel *> panels() const { return m_panels; }
    GroupedTaskTable *tableOf(int group) const;
    const QList<bool> &expandedFlags() const { return m_expanded; }
    TaskCellEditors *editors() const { return m_editors; }
    TaskListModel *tasks() const { return m_tasks; }
    int sortColumn() const { return m_sortColumn; }
    bool isAscending() const { return m_ascending; }
    bool hasFeedSubscription() const { return m_feed.isActive(); }

    /// As a tap on a group's header.
    void toggle(int group);
    /// As a tap on a sortable heading of any group's table.
    void tapHeading(int column);
    /// As a tap on a task's cell of a table column.
    void tapCell(const QString &taskId, int column);

    /// Whether task belongs to group, given the grouping key of the task.
    static bool belongs(const QString &key, const Group &group);
    /// The sort key of a table column of the grouped tables; none for Actions.
    static std::optional<TaskSort::Field> sortField(int column);

protected:
    /// How the view names its groups in its texts.
    struct Wording
    {
        /// The kind of group as a title writes it: "Project", "Sprint".
        QString kind;
        /// What deleting a group does to its tasks, the end of the confirmation question.
        QString deleteConsequence;
    };

    /// hiddenColumn: the table column the view does not show (its own grouping).
    GroupedTaskView(platform::ProviderContainer &container,
                    int hiddenColumn,
                    Wording wording,
                    QWidget *parent = nullptr);

    /// Watches the lists and subscribes to the feed; subclasses call it last in their
    /// constructors.
    void start(const char *feedName);

    /// The groups from the current lists, in display order.
    virtual QList<Group> buildGroups() const = 0;
    /// The task's grouping key (its project or its sprint, the empty text for none).
    virtual QString keyOf(const Task &task) const = 0;
    virtual void editGroup(const QString &id) = 0;
    /// The record of records with id, or null.
    template <typename Record>
    static const Record *withId(const QList<Record> &records, const QString &id)
    {
        for (const Record &record : records) {
            if (record.id() == id)
                return &record;
        }
        return nullptr;
    }
    /// Sends the deletion.
    virtual QCoro::Task<void> sendDelete(std::shared_ptr<BoardService> service, QString id) = 0;
    /// Marks the lists a deletion changed stale.
    virtual void invalidateAfterDelete() = 0;

    platform::ProviderContainer &m_container;

private:
    void regroup();
    void syncEditors(TaskCellEditors::Column column);
    QList<int> rowsOf(const QString &groupId, const QList<Task> &tasks) const;
    QCoro::Task<> deleteGroup(Group group);
    QCoro::Task<> deleteTask(Task task);
    std::optional<Task> taskWithId(const QString &id) const;

    TaskListModel *m_tasks = nullptr;
    TaskCellEditors *m_editors = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
    QList<Group> m_groups;
    QList<GroupPanel *> m_panels;
    QList<GroupedTaskTable *> m_tables;
    QList<bool> m_expanded;
    int m_hiddenColumn = 0;
    Wording m_wording;
    int m_sortColumn = 0;
    bool m_ascending = true;
    platform::Subscription m_feed;
};

} // namespace pelorin::board
