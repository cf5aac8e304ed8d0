#pragma once

#include "global/widgets/painted_row_delegate.h"

namespace pelorin::meetings {

/// Paints one participant: a round avatar with the name's first character (a person icon
/// without one), the name over the role and times.
class ParticipantRowDelegate : public global::PaintedRowDelegate
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 64;

    using PaintedRowDelegate::PaintedRowDelegate;

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace pelorin::meetings
