/*
 * Shows a sheet through a filter model and adds keyboard control, a header menu, sorting,
 * clipboard use and evenly shared column widths to the table view. The view's indexes belong to
 * the filter model, so a cell handed to the sheet model is first mapped by currentSourceIndex().
 * Clicks, menu and keys all sort through toggleSort(), which holds the sort state and sets the
 * header arrow. For Tab, focusNextPrevChild() and closeEditor() both ask wrapsRound() whether the
 * move would pass an end of the sheet.
 */
#include "doc/widgets/sheet_grid_view.h"

#include "doc/models/spreadsheet_column.h"
#include "doc/widgets/column_filter_popup.h"
#include "doc/widgets/sheet_cell_delegate.h"
#include "doc/widgets/sheet_filter_proxy_model.h"
#include "doc/widgets/sheet_table_model.h"
#include "global/widgets/theme.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScreen>

namespace pelorin::doc {

SheetGridView::SheetGridView(QWidget *parent)
    : QTableView(parent)
{
    // The view does not own its delegate; the parent does the deleting.
    setItemDelegate(new SheetCellDelegate(this));
    setAccessibleName(QStringLiteral("Sheet grid"));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed
                    | QAbstractItemView::EditKeyPressed);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(32);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    horizontalHeader()->setMinimumSectionSize(40);
    connect(horizontalHeader(),
            &QHeaderView::customContextMenuRequested,
            this,
            &SheetGridView::showHeaderMenu);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &SheetGridView::toggleSort);
    // Its look comes with the editor's style sheet, set before the grid is made: a sheet of its
    // own would style the grid and its parts a second time.
    setObjectName(QStringLiteral("sheetGrid"));
}

void SheetGridView::setModels(SheetTableModel *sheetModel, SheetFilterProxyModel *filterModel)
{
    m_sheetModel = sheetModel;
    m_filterModel = filterModel;
    setModel(filterModel);
    connect(filterModel, &QAbstractItemModel::modelReset, this, [this]() {
        // Forgets the sort, so that the first click after a reset sorts ascending even on the
        // column sorted before.
        m_sortColumn = -1;
        horizontalHeader()->setSortIndicatorShown(false);
        fitColumns();
        Q_EMIT currentCellChanged();
    });
    connect(filterModel, &QAbstractItemModel::columnsInserted, this, &SheetGridView::fitColumns);
    fitColumns();
}

QModelIndex SheetGridView::currentSourceIndex() const
{
    if (!m_filterModel)
        return {};
    return m_filterModel->mapToSource(currentIndex());
}

std::optional<std::pair<int, int>> SheetGridView::currentPosition() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return std::nullopt;
    // Column first, then row, both as the view counts them, so a row is numbered by where it
    // appears after filtering and sorting.
    return std::pair{current.column(), current.row()};
}

void SheetGridView::fitColumns()
{
    const int columns = model() ? model()->columnCount() : 0;
    if (columns == 0)
        return;
    const int available = viewport()->width();
    const int dataColumns = columns - 1;
    setColumnWidth(0, SpreadsheetColumn::kRowNumberWidth);
    if (dataColumns <= 0)
        return;
    // The data columns share what the row-number column leaves, but none goes below the minimum.
    // Whole division can leave a few pixels over: 950 pixels for 4 columns give 237 each, if the
    // minimum is no more than that.
    const int share = std::max(kMinimumColumnWidth,
                               (available - SpreadsheetColumn::kRowNumberWidth) / dataColumns);
    for (int column = 1; column < columns; ++column)
        setColumnWidth(column, share);
}

void SheetGridView::openColumnFilter(int column)
{
    if (!m_filterModel || column < 0 || column >= m_filterModel->columnCount())
        return;
    const QString title = m_filterModel->headerData(column, Qt::Horizontal).toString();
    auto *popup = new ColumnFilterPopup(title, m_filterModel->columnFilter(column), this);
    connect(popup,
            &ColumnFilterPopup::filterChanged,
            this,
            [this, column](const SheetFilterProxyModel::ColumnFilter &filter) {
                if (m_filterModel)
                    m_filterModel->setColumnFilter(column, filter);
            });
    const int x = horizontalHeader()->sectionViewportPosition(column);
    // A column scrolled partly out on the left has a negative x, so the popup starts at the
    // header's left edge instead.
    QPoint at =
        horizontalHeader()->mapToGlobal(QPoint(std::max(0, x), horizontalHeader()->height()));
    // Settles the popup's width, which the clamp to the screen needs: with a right edge of 1919
    // and a width of 240, x is at most 1679.
    popup->adjustSize();
    if (const QScreen *screen = this->screen()) {
        const QRect bounds = screen->availableGeometry();
        at.setX(std::min(at.x(), bounds.right() - popup->width()));
    }
    popup->move(at);
    popup->show();
    popup->setFocus();
}

void SheetGridView::showHeaderMenu(const QPoint &position)
{
    const int column = horizontalHeader()->logicalIndexAt(position);
    if (column < 0)
        return;
    QMenu *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Sort Ascending"), this, [this, column]() {
        // toggleSort() flips the order of the column already sorted, so the opposite of the wanted
        // order is stored first: descending here comes out as ascending.
        m_sortOrder = Qt::DescendingOrder;
        m_sortColumn = column;
        toggleSort(column);
    });
    menu->addAction(QStringLiteral("Sort Descending"), this, [this, column]() {
        m_sortOrder = Qt::AscendingOrder;
        m_sortColumn = column;
        toggleSort(column);
    });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Filter"), this, [this, column]() { openColumnFilter(column); });
    QAction *clear = menu->addAction(QStringLiteral("Clear Filter"), this, [this, column]() {
        if (m_filterModel)
            m_filterModel->setColumnFilter(column, {});
    });
    clear->setEnabled(m_filterModel && m_filterModel->hasFilter(column));
    menu->popup(horizontalHeader()->mapToGlobal(position));
}

void SheetGridView::toggleSort(int column)
{
    if (!m_filterModel || column < 0)
        return;
    // A new column starts ascending, and each further call on the same one switches between
    // ascending and descending.
    m_sortOrder = (m_sortColumn == column && m_sortOrder == Qt::AscendingOrder)
                      ? Qt::DescendingOrder
                      : Qt::AscendingOrder;
    m_sortColumn = column;
    m_filterModel->sort(column, m_sortOrder);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column, m_sortOrder);
}

namespace {

// Where a key that leaves the grid goes: true forwards, false backwards; none for other keys.
std::optional<bool> leavingDirection(const QKeyEvent &key)
{
    const Qt::KeyboardModifiers modifiers =
        key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    if (key.key() == Qt::Key_F6 && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier)
        return !shift;
    // Shift+Tab can arrive as Key_Backtab, so either that key or the Shift flag means backwards.
    const bool tab = key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
    if (tab && (modifiers & ~Qt::ShiftModifier) == Qt::ControlModifier)
        return !shift && key.key() != Qt::Key_Backtab;
    return std::nullopt;
}

} // namespace

bool SheetGridView::event(QEvent *event)
{
    // Tab stays among the cells; these keys take the focus out, before a shortcut or the
    // view's own cursor moves (which would leave a second cell marked).
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        if (const std::optional<bool> next = leavingDirection(*static_cast<QKeyEvent *>(event))) {
            // The key can come twice, first as ShortcutOverride, and accepting that keeps it from
            // a shortcut; the focus moves only on the KeyPress. The call names QWidget because the
            // grid's own override would step among the cells.
            if (event->type() == QEvent::KeyPress)
                QWidget::focusNextPrevChild(*next);
            event->accept();
            return true;
        }
    }
    return QTableView::event(event);
}

bool SheetGridView::focusNextPrevChild(bool next)
{
    // Past the last cell or before the first, Tab leaves the grid as it leaves any control: the
    // view's own move would wrap round to the far end of the sheet and scroll there.
    if (state() != QAbstractItemView::EditingState && wrapsRound(next))
        return QWidget::focusNextPrevChild(next);
    return QTableView::focusNextPrevChild(next);
}

bool SheetGridView::wrapsRound(bool next)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return false;
    // moveCursor() only works out the target; the current cell stays where it is.
    const QModelIndex to = moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier);
    if (!to.isValid())
        return true;
    const std::pair from{current.row(), current.column()};
    const std::pair onto{to.row(), to.column()};
    // Pairs compare by row, then column. In 10 rows of 3 columns, going on from (9, 2) to (0, 0)
    // is a wrap, while (2, 2) to (3, 0) is not. Landing on the same cell counts as a wrap, so a
    // sheet of one cell can be left.
    return next ? onto <= from : onto >= from;
}

void SheetGridView::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && state() != QAbstractItemView::EditingState && currentIndex().isValid()) {
        edit(currentIndex());
        event->accept();
        return;
    }
    // Taken before the base class, which would copy the current cell alone.
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteIntoCurrent();
        event->accept();
        return;
    }
    // Alt+Down opens the filter menu of the current column, as in a drop-down.
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier) {
        // Without a current cell the first data column is used, column 0 being the row numbers;
        // openColumnFilter() turns it down if the model has no such column.
        openColumnFilter(currentIndex().isValid() ? currentIndex().column() : 1);
        event->accept();
        return;
    }
    // Ctrl+Shift+S toggles the sort of the current column.
    if (event->key() == Qt::Key_S
        && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        if (currentIndex().isValid())
            toggleSort(currentIndex().column());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void SheetGridView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab out of an edit of the last cell, or Shift+Tab out of the first, commits (the delegate
    // did) and leaves the grid, as without an edit.
    const bool tabbed = hint == QAbstractItemDelegate::EditNextItem
                        || hint == QAbstractItemDelegate::EditPreviousItem;
    if (tabbed && wrapsRound(hint == QAbstractItemDelegate::EditNextItem)) {
        // The hint is dropped so that the base class only closes the editor and does not move on
        // to the far end.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        QWidget::focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
        return;
    }
    // Enter in an editor commits; the grid then edits the cell below.
    if (hint != QAbstractItemDelegate::SubmitModelCache) {
        QTableView::closeEditor(editor, hint);
        return;
    }
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    const QModelIndex current = currentIndex();
    // Below the last row there is no sibling, so the index is invalid and editing ends there.
    const QModelIndex below = current.sibling(current.row() + 1, current.column());
    if (below.isValid()) {
        setCurrentIndex(below);
        edit(below);
    }
}

void SheetGridView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fitColumns();
}

void SheetGridView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    // Holds for an empty sheet as well as for filters that accept no row.
    if (model() && model()->rowCount() == 0) {
        QPainter painter(viewport());
        painter.setPen(QColor(global::Theme::Shade::grey600));
        painter.drawText(viewport()->rect(), Qt::AlignCenter, QStringLiteral("No data available"));
    }
}

void SheetGridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    Q_EMIT currentCellChanged();
}

void SheetGridView::copySelection()
{
    QModelIndexList selected = selectedIndexes();
    if (selected.isEmpty() && currentIndex().isValid())
        selected.append(currentIndex());
    if (selected.isEmpty())
        return;
    // Model indexes order by row, then column, so the text reads like the grid whatever order the
    // cells were selected in.
    std::sort(selected.begin(), selected.end());
    QString text;
    int row = selected.constFirst().row();
    bool first = true;
    for (const QModelIndex &index : std::as_const(selected)) {
        // The separator depends on the step from the cell before: a tab within a row, a newline on
        // a change of row. Cells A and B of one row and C of the next give A, tab, B, newline, C.
        if (!first)
            text += index.row() != row ? u'\n' : u'\t';
        row = index.row();
        first = false;
        text += index.data(Qt::DisplayRole).toString();
    }
    QApplication::clipboard()->setText(text);
}

void SheetGridView::pasteIntoCurrent()
{
    // changeCellValue() is called on the sheet model, so the filtered position is translated
    // first. The whole clipboard text goes to this one cell, with no split at tabs or newlines
    // here.
    const QModelIndex source = currentSourceIndex();
    if (!source.isValid() || !m_sheetModel)
        return;
    m_sheetModel->changeCellValue(source, CellValue::fromText(QApplication::clipboard()->text()));
}

} // namespace pelorin::doc
