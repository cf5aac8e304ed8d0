#pragma once

#include "global/widgets/painted_row_delegate.h"

namespace pelorin::board {

/// Paints one activity row: a lightning bolt in a light indigo circle, the details over the
/// user, and the time at the end.
class ActivityDelegate : public global::PaintedRowDelegate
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

} // namespace pelorin::board
