#pragma once

#include "global/widgets/painted_row_delegate.h"

namespace pelorin::core {

/// Paints one member row of the manage dialog: avatar, name, email and status, and at the end
/// the role (as a selector for rows the user may change, bold when locked, plain for
/// non-managers) and the red delete button. Rows narrower than narrowWidth stack as a column.
class CorvaleMemberDelegate : public global::PaintedRowDelegate
{
    Q_OBJECT

public:
    static constexpr int narrowWidth = 360;
    static constexpr int wideHeight = 60;
    static constexpr int narrowHeight = 124;

    using PaintedRowDelegate::PaintedRowDelegate;

    /// Whether rows are laid out narrow; the view sets it from its width.
    void setNarrow(bool narrow) { m_narrow = narrow; }
    bool isNarrow() const { return m_narrow; }

    /// Where the role selector of the row in rect is drawn (empty for rows without one).
    QRect selectorRect(const QRect &rect, const QModelIndex &index) const;
    /// Where the delete button of the row in rect is drawn (empty for rows without one).
    QRect deleteRect(const QRect &rect, const QModelIndex &index) const;

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    /// The line of the role and the delete button.
    QRect trailingLine(const QRect &rect) const;
    QRect roleRect(const QRect &rect, const QModelIndex &index) const;

    bool m_narrow = false;
};

} // namespace pelorin::core
