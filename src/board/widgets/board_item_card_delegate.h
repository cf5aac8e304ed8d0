#pragma once

#include "global/widgets/fixed_height_row_delegate.h"

namespace pelorin::board {

/// Paints one label or status of the board settings as a rounded card: a circle in its colour,
/// its name, and at the right a blue edit and a red delete button. For statuses it also draws a
/// grip at the left, dims the row being dragged and marks where it would land.
class BoardItemCardDelegate : public global::FixedHeightRowDelegate
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 72;

    BoardItemCardDelegate(bool reorderable, QObject *parent = nullptr);

    /// The card inside a row's rect, and where it draws its buttons and grip.
    static QRect cardRect(const QRect &rect);
    static QRect editRect(const QRect &rect);
    static QRect deleteRect(const QRect &rect);
    static QRect gripRect(const QRect &rect);

    /// The row being dragged (-1: none) and the place a drop would take, counted before the
    /// dragged row is taken out (-1: none).
    void setDrag(int draggedRow, int dropPlace);
    int draggedRow() const { return m_dragged; }
    int dropPlace() const { return m_dropPlace; }

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    bool m_reorderable;
    int m_dragged = -1;
    int m_dropPlace = -1;
};

} // namespace pelorin::board
