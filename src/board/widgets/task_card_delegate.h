#pragma once

#include "board/widgets/task_item_delegate.h"

#include <QHash>

namespace pelorin::board {

/// Paints a kanban card (TaskCard): the title, a wrapping line of the project, sprint and label
/// with their icons, and the red bin button at the end. The card of the task being dragged is
/// drawn at half opacity without the button.
class TaskCardDelegate : public TaskItemDelegate
{
    Q_OBJECT

public:
    using TaskItemDelegate::TaskItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    /// The bin button of a card drawn in rect.
    static QRect deleteRect(const QRect &rect);
    /// Paints the card of task in rect; faded for the dragged card's place.
    static void paintCard(QPainter *painter,
                          const QRect &rect,
                          const Task &task,
                          bool withActions,
                          bool isHovered,
                          bool hasFocus);
    /// The height of the card of task at width.
    static int cardHeight(const Task &task, int width);

    /// The id of the task whose card is being dragged (drawn faded), or empty.
    void setDraggedId(const QString &id) { m_draggedId = id; }

    /// The width cards are laid out at.
    void setCardWidth(int width) { m_cardWidth = width; }
    int cardWidth() const { return m_cardWidth; }

protected:
    QString shownText(const Task &task) const override;
    void paintTask(QPainter *painter,
                   const QStyleOptionViewItem &option,
                   const QModelIndex &index,
                   const Task &task) const override;

private:
    QString m_draggedId;
    // The heights measured, by the chips' texts and the width.
    mutable QHash<QString, int> m_heights;
    int m_cardWidth = 284;
};

} // namespace pelorin::board
