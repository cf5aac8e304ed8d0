#pragma once

#include <QList>
#include <QListView>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QString>

#include <optional>

namespace pelorin::board {

class Task;
class TaskCardDelegate;

/// The cards of one kanban column: a list view over the column's rows, painted by
/// TaskCardDelegate. A press released without moving is a tap (on the bin: a delete); moving
/// with the button held drags the task (its id as data, a 280 px copy of the card under the
/// pointer, the card's place faded). Drops of tasks are reported with the card under the
/// pointer, or -1 when there is none. The current card outlives a reset of the column's rows:
/// the same task stays current, or the card that took its place when it went.
class KanbanTaskList : public QListView
{
    Q_OBJECT

public:
    /// The drag data's type: the task id as UTF-8.
    static const QString taskMimeType;
    /// The drag data's type of a status column: the status id as UTF-8.
    static const QString statusMimeType;

    explicit KanbanTaskList(QWidget *parent = nullptr);

    TaskCardDelegate *cardDelegate() const { return m_delegate; }
    void setModel(QAbstractItemModel *model) override;
    /// The card index under point (viewport coordinates), or -1.
    int cardAt(const QPoint &point) const;

Q_SIGNALS:
    void taskTapped(const QString &taskId);
    void deleteRequested(const QString &taskId);
    void taskDropped(const QString &taskId, int cardIndex);
    /// A status column was dropped here (global point).
    void statusDropped(const QString &statusId, const QPoint &globalPoint);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void startCardDrag(const QPersistentModelIndex &index);
    void keepCurrent();
    void restoreCurrent();

    struct KeptCurrent
    {
        QString taskId;
        int row = 0;
    };

    TaskCardDelegate *m_delegate = nullptr;
    QPersistentModelIndex m_pressed;
    QPoint m_pressPoint;
    std::optional<KeptCurrent> m_kept;
    QList<QMetaObject::Connection> m_modelConnections;
};

} // namespace pelorin::board
