#pragma once

#include "global/widgets/painted_row_delegate.h"

namespace pelorin::mail {

/// Paints one message row: the unread dot, sender and time, the account tag, subject and
/// preview, with a thin divider under it. Sender and subject are bold while unread.
class EmailListDelegate : public global::PaintedRowDelegate
{
    Q_OBJECT

public:
    using PaintedRowDelegate::PaintedRowDelegate;

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace pelorin::mail
