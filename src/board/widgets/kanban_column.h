#pragma once

#include <QColor>
#include <QJsonObject>
#include <QString>
#include <QWidget>

#include <functional>

namespace pelorin::board {

class KanbanTaskList;
class TaskListModel;
class TaskRowsProxy;

/// One status column of the kanban, 300 px wide: the header in the status colour at 90 %
/// (dragged by it to reorder the columns, with the grab cursor) over the column's cards. The
/// whole column takes dropped tasks. The list of cards is built when the column first comes
/// into view, so a board of many statuses opens without laying out every column at once.
class KanbanColumn : public QWidget
{
    Q_OBJECT

public:
    static constexpr int columnWidth = 300;
    /// The rows of tasks, in card order, of the status with an id.
    using RowsOf = std::function<QList<int>(const QString &statusId)>;

    KanbanColumn(QJsonObject status,
                 TaskListModel *tasks,
                 RowsOf rowsOf,
                 QWidget *parent = nullptr);

    QString statusId() const { return m_statusId; }
    QString name() const { return m_name; }
    /// The header's fill: the status colour (neutral grey for a bad text) at 90 %.
    QColor headerColor() const { return m_color; }
    /// The list of the column's cards, built now if it was not yet.
    KanbanTaskList *list();
    /// Whether the list of cards is built (the column has come into view).
    bool hasList() const { return m_list != nullptr; }
    /// Builds the list of cards, when the column comes into view.
    void buildList();
    TaskRowsProxy *rows() const { return m_rows; }
    /// The ids of the column's cards as now built.
    QStringList taskIds() const;
    QWidget *header() const { return m_header; }

    /// The header colour of a status colour text.
    static QColor headerColorOf(const QString &text);

Q_SIGNALS:
    void taskDropped(const QString &statusId, const QString &taskId, int cardIndex);
    void taskTapped(const QString &taskId);
    void deleteRequested(const QString &taskId);
    /// A status column was dropped on this one (global point).
    void statusDropped(const QString &statusId, const QPoint &globalPoint);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QString m_statusId;
    QString m_name;
    QColor m_color;
    QWidget *m_header = nullptr;
    KanbanTaskList *m_list = nullptr;
    TaskRowsProxy *m_rows = nullptr;
};

} // namespace pelorin::board
