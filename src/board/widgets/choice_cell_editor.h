#pragma once

#include "board/widgets/task_cell_editors.h"

#include <QAbstractButton>
#include <QList>

#include <memory>
#include <optional>

class QMenu;

namespace pelorin::board {

/// The edit face of a Project, Sprint, Label or Status cell: a button showing the pending
/// choice (underlined name or chip) that opens a pop-up menu of the column's entries, the
/// pending choice marked. Emits chosen with an entry's id, or with none when the menu closes
/// without a choice.
class ChoiceCellEditor : public QAbstractButton
{
    Q_OBJECT

public:
    ChoiceCellEditor(TaskCellEditors::Face face,
                     QList<TaskCellEditors::Face> entries,
                     QWidget *parent = nullptr);

    /// Shows face and entries instead, in the open menu too.
    void setEntries(TaskCellEditors::Face face, QList<TaskCellEditors::Face> entries);
    /// What the choice is of (the column's heading), said before the pending choice's name.
    void setCaption(const QString &caption);
    /// The height of each menu entry (the kit's menu row unless set).
    void setEntryHeight(int height) { m_entryHeight = height; }
    /// Opens the menu under the button (also on a click, Space or Enter).
    void openMenu();
    /// The menu while it is open, else null.
    QMenu *menu() const { return m_menu; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void chosen(std::optional<QString> id);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void fillMenu();
    void updateName();

    TaskCellEditors::Face m_face;
    QList<TaskCellEditors::Face> m_entries;
    QString m_caption;
    QMenu *m_menu = nullptr;
    int m_entryHeight = 0;
    std::shared_ptr<std::optional<QString>> m_chosenId;
};

} // namespace pelorin::board
