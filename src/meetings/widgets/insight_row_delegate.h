#pragma once

#include "global/widgets/painted_row_delegate.h"
#include "meetings/widgets/insight_row.h"

namespace pelorin::meetings {

/// Paints an insights row: the leading circle or icon, the title over its lines, the trailing
/// text at the right.
class InsightRowDelegate : public global::PaintedRowDelegate
{
    Q_OBJECT

public:
    using PaintedRowDelegate::PaintedRowDelegate;

    /// The row's height: its lines, and at least the leading mark's.
    static int heightFor(const InsightRow &row);

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace pelorin::meetings
