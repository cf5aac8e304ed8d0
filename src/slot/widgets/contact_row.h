#pragma once

#include "global/widgets/painted_row_delegate.h"

namespace pelorin::slot {

/// Paints one contact of a ContactListModel: the name, the e-mail address below it and a send
/// icon at the end (which does nothing); rows stand 12 apart.
class ContactRow : public global::PaintedRowDelegate
{
    Q_OBJECT

public:
    using PaintedRowDelegate::PaintedRowDelegate;

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace pelorin::slot
