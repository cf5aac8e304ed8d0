#pragma once

#include "global/widgets/painted_row_delegate.h"

namespace pelorin::mail {

/// Paints one connected account: a blue round avatar with the name's first character, the
/// name over the address, and a small grey close button at the right whose click asks for the
/// account's removal (the drawer's RowControls).
class AccountListDelegate : public global::PaintedRowDelegate
{
    Q_OBJECT

public:
    using PaintedRowDelegate::PaintedRowDelegate;

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    /// Where the close button of a row drawn in rowRect lies.
    static QRect closeButtonRect(const QRect &rowRect);
    /// The height of every row.
    static int rowHeight();
};

} // namespace pelorin::mail
