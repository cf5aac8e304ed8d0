#pragma once

#include "global/widgets/painted_row_delegate.h"

#include <QPointer>

class QListView;

namespace pelorin::convo {

class MessageImageStore;

/// Paints a pinned message as a card: the sender's avatar, name and time; then the first
/// attachment (a picture 180 px high, or a file row) or else the text; and the unpin button at
/// the end.
class PinCardDelegate : public global::PaintedRowDelegate
{
    Q_OBJECT

public:
    static constexpr int imageHeight = 180;

    PinCardDelegate(QListView *view, MessageImageStore *images, QString baseUrl);

    /// The card's places in a row: the picture (empty without one) and the unpin button.
    QRect imageRect(const QRect &row, const QModelIndex &index) const;
    static QRect unpinRect(const QRect &row);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    int bodyHeight(const QModelIndex &index, int width) const;

    QListView *m_view;
    QPointer<MessageImageStore> m_images;
    QString m_baseUrl;
};

} // namespace pelorin::convo
