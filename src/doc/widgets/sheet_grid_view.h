#pragma once

#include <QTableView>

#include <optional>
#include <utility>

namespace pelorin::doc {

class SheetFilterProxyModel;
class SheetTableModel;

/// The data grid: a table over a sheet through its filter model. Enter starts an edit and,
/// while editing, moves to the cell below and goes on editing; columns share the width; each
/// column header offers sorting and a filter menu. Tab and Shift+Tab move between cells, and
/// leave the grid past its last cell or before its first (not wrapping to the other end);
/// Ctrl+Tab, Ctrl+Shift+Tab, F6 and Shift+F6 leave the grid for the next or previous control.
class SheetGridView : public QTableView
{
    Q_OBJECT

public:
    static constexpr int kMinimumColumnWidth = 64;

    explicit SheetGridView(QWidget *parent = nullptr);

    /// Shows the sheet model through the filter model (both owned elsewhere).
    void setModels(SheetTableModel *sheetModel, SheetFilterProxyModel *filterModel);
    SheetFilterProxyModel *filterModel() const { return m_filterModel; }
    /// The current cell as an index of the sheet model; invalid when there is none.
    QModelIndex currentSourceIndex() const;
    /// The current cell's position in the view: column (the row-number column is 0) and row.
    std::optional<std::pair<int, int>> currentPosition() const;
    /// Opens the filter menu of a column under its header.
    void openColumnFilter(int column);
    /// Spreads the grid's width over the columns (row-number column fixed).
    void fitColumns();

Q_SIGNALS:
    /// The current cell moved (or was cleared).
    void currentCellChanged();

protected:
    bool event(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void showHeaderMenu(const QPoint &position);
    void toggleSort(int column);
    void copySelection();
    void pasteIntoCurrent();
    // True when Tab (next) or Shift+Tab from the current cell would wrap round to the grid's
    // other end.
    bool wrapsRound(bool next);

    SheetTableModel *m_sheetModel = nullptr;
    SheetFilterProxyModel *m_filterModel = nullptr;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace pelorin::doc
