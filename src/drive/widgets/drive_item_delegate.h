#pragma once

#include "global/widgets/painted_row_delegate.h"

namespace pelorin::drive {

/// Paints the drive's items as grid tiles or list rows, each with its status and a "more"
/// button, and reports a click on the item or on its button.
class DriveItemDelegate : public global::PaintedRowDelegate
{
    Q_OBJECT

public:
    static constexpr int gridGap = 16;
    static constexpr int listRowHeight = 68;

    explicit DriveItemDelegate(QObject *parent = nullptr);

    void setGrid(bool isGrid) { m_isGrid = isGrid; }
    bool isGrid() const { return m_isGrid; }
    void setGridCell(QSize cell) { m_gridCell = cell; }
    /// Where the "more" button of the item in rect is.
    QRect moreButtonRect(const QRect &rect) const;

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event,
                     QAbstractItemModel *model,
                     const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

Q_SIGNALS:
    void openRequested(int row);
    void menuRequested(int row);

private:
    QRect tileRect(const QRect &rect) const;

    bool m_isGrid = true;
    QSize m_gridCell{200, 238};
};

} // namespace pelorin::drive
