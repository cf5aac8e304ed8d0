#pragma once

#include "global/widgets/painted_row_delegate.h"

#include <QPointer>

namespace pelorin::convo {

class MessageImageStore;

/// Paints a file row of the files tab: a 50-pixel thumbnail for a picture or an icon by type,
/// the file name, the caption when there is one, the sender and time, and the download button.
class FileRowDelegate : public global::PaintedRowDelegate
{
    Q_OBJECT

public:
    FileRowDelegate(MessageImageStore *images, QString baseUrl, QObject *parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    QPointer<MessageImageStore> m_images;
    QString m_baseUrl;
};

} // namespace pelorin::convo
