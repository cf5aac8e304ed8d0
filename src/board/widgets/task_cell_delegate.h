#pragma once

#include "board/widgets/task_cell_editors.h"
#include "board/widgets/task_item_delegate.h"

#include <QPointer>
#include <QStringList>

class QHeaderView;

namespace pelorin::board {

/// Paints the cells of a task table (title, the pop-up columns' faces, the due date, the
/// assignee chips and the action buttons) and creates the one editor widget of an open cell:
/// a ChoiceCellEditor for the Project, Sprint, Label and Status columns, an AssigneeCellEditor
/// for the Assignee column. Columns follow TaskListModel::Column.
class TaskCellDelegate : public TaskItemDelegate
{
    Q_OBJECT

public:
    TaskCellDelegate(TaskCellEditors *editors, QObject *parent = nullptr);

    /// The grouped tables' look: grey assignee chips and menu entries 48 pixels high.
    void setGroupedLook(bool grouped) { m_grouped = grouped; }
    bool hasGroupedLook() const { return m_grouped; }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent,
                          const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor,
                              const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    /// The task tables' header: bold, left-aligned, fixed sections, clickable with a sort
    /// indicator on the first column, height pixels high.
    static void setUpHeader(QHeaderView *header, int height);
    /// The editor column of a table column, or none for Title, Due Date and Actions.
    static std::optional<TaskCellEditors::Column> editorColumn(int column);
    /// Which action button of the Actions cell rect holds point: 0 edit, 1 delete, -1 none.
    static int actionAt(const QRect &cell, const QPoint &point);
    /// Paints a compact chip at the start of rect: text in ink on fill, or without ink in white
    /// (black on fills too light for white); returns its width.
    static int paintChip(QPainter *painter,
                         const QRect &rect,
                         const QString &text,
                         const QColor &fill,
                         const std::optional<QColor> &ink = std::nullopt);
    /// The chips an assignee cell width pixels wide shows for names, left to right: whole
    /// names, then "+n" for the n that do not fit; a first name wider than the cell is cut after
    /// its last whole word that fits.
    static QStringList assigneeChips(const QStringList &names, int width);

Q_SIGNALS:
    /// An open choice cell's menu was chosen from (id) or dismissed (no id).
    void choiceMade(pelorin::board::TaskCellEditors::Column column,
                    const QString &taskId,
                    std::optional<QString> id) const;
    /// The open assignee cell's save or cancel button was pressed.
    void assigneesSaved(const QString &taskId) const;
    void assigneesCancelled(const QString &taskId) const;

protected:
    void paintTask(QPainter *painter,
                   const QStyleOptionViewItem &option,
                   const QModelIndex &index,
                   const Task &task) const override;

private:
    QPointer<TaskCellEditors> m_editors;
    bool m_grouped = false;
};

} // namespace pelorin::board
