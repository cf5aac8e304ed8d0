#pragma once

#include "board/widgets/task_cell_editors.h"
#include "global/widgets/type_ahead_field.h"

#include <QFrame>
#include <QList>
#include <QPointer>

class QScrollArea;
class QToolButton;

namespace pelorin::global {
class Chip;
}

namespace pelorin::board {

/// The edit face of an Assignee cell, 300 by 120: a chip per pending user (its close mark
/// removes the user), the "Search user" field over the board's members, and the save and
/// cancel buttons. It reads and changes the pending lists of its task in the editors.
class AssigneeCellEditor : public QFrame
{
    Q_OBJECT

public:
    AssigneeCellEditor(TaskCellEditors *editors, QString taskId, QWidget *parent = nullptr);

    global::TypeAheadField *searchField() const { return m_search; }
    QToolButton *saveButton() const { return m_save; }
    QToolButton *cancelButton() const { return m_cancel; }
    QList<global::Chip *> chips() const { return m_chips; }

    QSize sizeHint() const override { return {300, 120}; }

Q_SIGNALS:
    void saveRequested();
    void cancelRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildChips();
    void arrange();
    QCoro::Task<QList<global::Suggestion>> suggestions(QString text);

    QPointer<TaskCellEditors> m_editors;
    QString m_taskId;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_flow = nullptr;
    QList<global::Chip *> m_chips;
    global::TypeAheadField *m_search = nullptr;
    QToolButton *m_save = nullptr;
    QToolButton *m_cancel = nullptr;
};

} // namespace pelorin::board
