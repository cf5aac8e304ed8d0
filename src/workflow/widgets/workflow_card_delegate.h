#pragma once

#include "global/widgets/fixed_height_row_delegate.h"

namespace pelorin::workflow {

/// Paints a workflow card: the status indicator, title and description, the menu button and
/// the grey strip with the triggers.
class WorkflowCardDelegate : public global::FixedHeightRowDelegate
{
    Q_OBJECT

public:
    static constexpr int cardHeight = 148;
    static constexpr int spacing = 12;
    /// The module's accent colour.
    static constexpr QRgb accent = 0xFF0032A3;

    explicit WorkflowCardDelegate(QObject *parent = nullptr)
        : FixedHeightRowDelegate(cardHeight + spacing, parent)
    {}

    /// Where the menu button of the card in rowRect lies.
    static QRect menuButtonRect(const QRect &rowRect);
    /// Where the card of a row lies inside its row rectangle.
    static QRect cardRect(const QRect &rowRect);

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

} // namespace pelorin::workflow
