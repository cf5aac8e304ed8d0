#pragma once

#include "global/widgets/fixed_height_row_delegate.h"

namespace pelorin::meetings {

/// Paints one participant: a round avatar with the name's first character (a person icon
/// without one), the name over the role and times.
class ParticipantRowDelegate : public global::FixedHeightRowDelegate
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 64;

    explicit ParticipantRowDelegate(QObject *parent = nullptr)
        : FixedHeightRowDelegate(rowHeight, parent)
    {}

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

} // namespace pelorin::meetings
