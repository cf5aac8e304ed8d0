/*
 * Raises list rows to a minimum height and turns clicks and key presses on a row into check state
 * changes, which are written straight to the model without opening an editor.
 */
#include "check_list_delegate.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace pelorin::global {

QSize CheckListDelegate::sizeHint(const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // A hint of 20 becomes 32, while a taller one, say 40, is kept.
    size.setHeight(std::max(size.height(), rowHeight));
    return size;
}

bool CheckListDelegate::editorEvent(QEvent *event,
                                    QAbstractItemModel *model,
                                    const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    // Returning false leaves the event unhandled here, so disabled or uncheckable items never
    // flip.
    if (!(index.flags() & Qt::ItemIsUserCheckable) || !(index.flags() & Qt::ItemIsEnabled))
        return false;
    bool flip = false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Taken, so that the release alone flips the item, once.
        return static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        flip =
            mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint());
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        flip = key == Qt::Key_Space || key == Qt::Key_Select;
        break;
    }
    default:
        return false;
    }
    if (!flip)
        return false;
    // A partially checked item is not equal to Qt::Checked, so it becomes checked first.
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

} // namespace pelorin::global
