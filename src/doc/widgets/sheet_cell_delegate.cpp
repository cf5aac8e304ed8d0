/*
 * Paints a cell from the one CellAppearance value its model supplies, and edits it in a frameless
 * line edit. For an edit the view calls createEditor(), then setEditorData() to fill the field,
 * and setModelData() when the input is committed. The delegate keeps no state of its own, so one
 * object can serve the whole grid.
 */
#include "doc/widgets/sheet_cell_delegate.h"

#include "doc/widgets/sheet_table_model.h"
#include "global/widgets/theme.h"

#include <QLineEdit>
#include <QPainter>

namespace pelorin::doc {

namespace {

constexpr int kTextPadding = 6;

} // namespace

SheetCellDelegate::SheetCellDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{}

void SheetCellDelegate::paint(QPainter *painter,
                              const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    CellAppearance appearance = index.data(SheetTableModel::AppearanceRole).value<CellAppearance>();
    // Row numbers follow the view: the row's position in the filtered, sorted grid.
    if (index.data(SheetTableModel::RowNumberRole).toBool())
        appearance.text = QString::number(index.row() + 1);

    painter->save();
    // The view fills selected cells; the current one gets a frame.
    if (option.state & QStyle::State_HasFocus) {
        // A pen 2 wide straddles its line, so the rectangle is drawn 1 pixel in and the frame
        // stays inside the cell.
        painter->setPen(QPen(QColor(global::Theme::Shade::blue700), 2));
        painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
    }
    if (!appearance.text.isEmpty()) {
        QFont font = option.font;
        font.setBold(appearance.bold);
        font.setItalic(appearance.italic);
        painter->setFont(font);
        painter->setPen(appearance.color);
        const QRect textRect = option.rect.adjusted(kTextPadding, 0, -kTextPadding, 0);
        // Cutting to 1000 characters first keeps the measuring short for very long texts, and line
        // breaks become spaces so the cell stays on one line.
        const QString shown = QFontMetrics(font).elidedText(
            appearance.text.left(1000).replace(u'\n', u' '), Qt::ElideRight, textRect.width());
        painter->drawText(textRect, int(appearance.alignment), shown);
    }
    painter->restore();
}

QWidget *SheetCellDelegate::createEditor(QWidget *parent,
                                         const QStyleOptionViewItem &,
                                         const QModelIndex &) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setAccessibleName(QStringLiteral("Cell editor"));
    // The grid's own look, light in both themes.
    editor->setStyleSheet(
        QStringLiteral("QLineEdit { background: white; color: black; border: none; "
                       "padding: 0 4px; border-radius: 0; }"));
    return editor;
}

void SheetCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // The edit text is asked for, which the model may give differently from the text painted.
    if (auto *field = qobject_cast<QLineEdit *>(editor))
        field->setText(index.data(Qt::EditRole).toString());
}

void SheetCellDelegate::setModelData(QWidget *editor,
                                     QAbstractItemModel *model,
                                     const QModelIndex &index) const
{
    // index belongs to the model passed in, so the value goes through whichever model the view
    // shows.
    if (auto *field = qobject_cast<QLineEdit *>(editor))
        model->setData(index, field->text(), Qt::EditRole);
}

} // namespace pelorin::doc
