#pragma once

#include "board/models/kanban_moves.h"
#include "board/widgets/task_grouping.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QScrollArea;
class QStackedLayout;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::board {

class KanbanColumn;
class TaskListModel;

/// The board home's view "kanban": a column per task status by position, then "Add Status";
/// cards move by drag and drop at once and come back when the request fails; columns reorder by
/// their headers, the new order shown when the reloaded status list arrives.
class KanbanView : public QWidget
{
    Q_OBJECT

public:
    explicit KanbanView(platform::ProviderContainer &container, QWidget *parent = nullptr);

    /// The status columns as built now.
    QList<KanbanColumn *> columns() const { return m_columns; }
    QWidget *addStatusColumn() const { return m_addColumn; }
    QScrollArea *row() const { return m_scroll; }
    /// The shown tasks.
    TaskListModel *shownTasks() const { return m_shown; }
    bool isMoving() const { return m_isMoving; }
    /// The text shown for a failed status list, or empty.
    QString errorText() const;

    /// A task dropped on the column of statusId, over card cardIndex or none (-1).
    QCoro::Task<> dropTask(QString statusId, QString taskId, int cardIndex);
    /// The column at from moved to the place to, counted before its removal.
    QCoro::Task<> reorderColumns(int from, int to);
    /// The place a dropped column lands at for a point of the row (global coordinates).
    int dropPlace(const QPoint &globalPoint) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showStatuses();
    void rebuildColumns(const QList<QJsonObject> &statuses);
    /// Builds the card lists of the columns in view and of their neighbours.
    void buildColumnsInView();
    void showFiltered();
    QCoro::Task<> deleteTask(QString taskId);

    platform::ProviderContainer &m_container;
    TaskListModel *m_shown = nullptr;
    // One grouping by status serves every column.
    std::optional<TaskGrouping<QString>> m_columnRows;
    QStackedLayout *m_pages = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_error = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_rowContent = nullptr;
    QHBoxLayout *m_rowLayout = nullptr;
    QList<KanbanColumn *> m_columns;
    QList<QJsonObject> m_statusColumns;
    QWidget *m_addColumn = nullptr;
    bool m_isMoving = false;
};

} // namespace pelorin::board
