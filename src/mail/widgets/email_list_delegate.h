#pragma once

#include <QStyledItemDelegate>

namespace pelorin::mail {

/// Paints one message row: the unread dot, sender and time, the account tag, subject and
/// preview, with a thin divider under it. Sender and subject are bold while unread.
class EmailListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace pelorin::mail
