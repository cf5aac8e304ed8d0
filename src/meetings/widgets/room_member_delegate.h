#pragma once

#include "global/widgets/fixed_height_row_delegate.h"

namespace pelorin::meetings {

/// Paints one member of a room: the name over the email (one line without an email), and at
/// the end the role, as a selector when the user may change it, and the red delete button.
class RoomMemberDelegate : public global::FixedHeightRowDelegate
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 60;

    explicit RoomMemberDelegate(QObject *parent = nullptr)
        : FixedHeightRowDelegate(rowHeight, parent)
    {}

    /// Where the role selector of the row in rect is drawn (empty for rows without one).
    QRect selectorRect(const QRect &rect, const QModelIndex &index) const;
    /// Where the delete button of the row in rect is drawn (empty for rows without one).
    QRect deleteRect(const QRect &rect, const QModelIndex &index) const;

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

} // namespace pelorin::meetings
