#pragma once

#include "global/widgets/painted_row_delegate.h"

namespace pelorin::shell {

/// Paints one notification of the menu in 48 pixels: the glyph of its verb, the title (bold
/// while unread) over the target, and a red dot while unread.
class NotificationRowDelegate : public global::PaintedRowDelegate
{
    Q_OBJECT

public:
    using PaintedRowDelegate::PaintedRowDelegate;

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace pelorin::shell
