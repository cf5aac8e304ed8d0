#pragma once

#include "global/widgets/fixed_height_row_delegate.h"

namespace pelorin::convo {

/// Paints a huddle entry: a call icon (red for a missed call, green otherwise), the caller over
/// the type and time, and the menu button at the end.
class HuddleRowDelegate : public global::FixedHeightRowDelegate
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 60;

    explicit HuddleRowDelegate(QObject *parent = nullptr)
        : FixedHeightRowDelegate(rowHeight, parent)
    {}

    /// The menu button's place in a row.
    static QRect menuRect(const QRect &row);

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

} // namespace pelorin::convo
