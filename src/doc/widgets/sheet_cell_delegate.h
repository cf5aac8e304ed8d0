#pragma once

#include <QStyledItemDelegate>

namespace pelorin::doc {

/// Paints grid cells with the value renderer: formatted cells in their colour, weight and
/// slant, formula results bold blue, row numbers as the row's position in the view.
class SheetCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit SheetCellDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent,
                          const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor,
                      QAbstractItemModel *model,
                      const QModelIndex &index) const override;
};

} // namespace pelorin::doc
