#pragma once

#include "global/widgets/fixed_height_row_delegate.h"

namespace pelorin::board {

/// Paints one member row of the board settings: the initial in a round avatar, the name over
/// the e-mail, and at the end the role selector and the red delete button.
class BoardMemberDelegate : public global::FixedHeightRowDelegate
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 64;

    explicit BoardMemberDelegate(QObject *parent = nullptr)
        : FixedHeightRowDelegate(rowHeight, parent)
    {}

    /// Where the row in rect draws its role selector and its delete button.
    static QRect selectorRect(const QRect &rect);
    static QRect deleteRect(const QRect &rect);

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

} // namespace pelorin::board
