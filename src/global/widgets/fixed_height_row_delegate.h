#pragma once

#include "global/widgets/painted_row_delegate.h"

namespace pelorin::global {

/// A painted row delegate whose rows all have one height and the view's width.
class FixedHeightRowDelegate : public PaintedRowDelegate
{
    Q_OBJECT

public:
    explicit FixedHeightRowDelegate(int rowHeight, QObject *parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_rowHeight = 0;
};

} // namespace pelorin::global
