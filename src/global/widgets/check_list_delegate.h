#pragma once

#include <QStyledItemDelegate>

namespace pelorin::global {

/// Draws a list of check items in the kit's look and toggles an item on a click anywhere in its
/// row (not only on the small box), or on Space.
class CheckListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    /// The height of one row.
    static constexpr int rowHeight = 32;

    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    bool editorEvent(QEvent *event,
                     QAbstractItemModel *model,
                     const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
};

} // namespace pelorin::global
