/*
 * Answers size queries from the stored height and the option's width, without reading the index,
 * so row data never affects layout.
 */
#include "fixed_height_row_delegate.h"

namespace pelorin::global {

FixedHeightRowDelegate::FixedHeightRowDelegate(int rowHeight, QObject *parent)
    : PaintedRowDelegate(parent)
    , m_rowHeight(rowHeight)
{}

QSize FixedHeightRowDelegate::sizeHint(const QStyleOptionViewItem &option,
                                       const QModelIndex &) const
{
    return QSize(option.rect.width(), m_rowHeight);
}

} // namespace pelorin::global
