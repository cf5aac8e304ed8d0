#pragma once

#include "global/widgets/painted_row_delegate.h"

namespace pelorin::calendar {

/// Paints a guest as a pill with its text and a close glyph; a click on the glyph asks for the
/// guest's removal.
class GuestChipDelegate : public global::PaintedRowDelegate
{
    Q_OBJECT

public:
    explicit GuestChipDelegate(QObject *parent = nullptr);

    /// The close glyph's place inside a chip drawn in rect.
    static QRect closeRect(const QRect &rect);

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

Q_SIGNALS:
    /// The close glyph of the chip at row was clicked.
    void removeRequested(int row);

protected:
    bool editorEvent(QEvent *event,
                     QAbstractItemModel *model,
                     const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
};

} // namespace pelorin::calendar
