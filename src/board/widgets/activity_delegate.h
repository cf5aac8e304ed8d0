#pragma once

#include "global/widgets/fixed_height_row_delegate.h"

namespace pelorin::board {

/// Paints one activity row: a lightning bolt in a light indigo circle, the details over the
/// user, and the time at the end.
class ActivityDelegate : public global::FixedHeightRowDelegate
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 64;

    explicit ActivityDelegate(QObject *parent = nullptr)
        : FixedHeightRowDelegate(rowHeight, parent)
    {}

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

} // namespace pelorin::board
