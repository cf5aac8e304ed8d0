#pragma once

#include "doc/models/cell_appearance.h"
#include "doc/models/cell_value.h"
#include "doc/models/spreadsheet_state.h"

#include <QAbstractTableModel>

#include <memory>

namespace pelorin::doc {

/// The grid's view of one sheet: reads the sheet's own rows and cells (nothing is copied) and
/// changes them through changeCellValue, the one write path for cell values.
class SheetTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role {
        /// The CellAppearance of the cell as its column renders it (row numbers by source row).
        AppearanceRole = Qt::UserRole + 1,
        /// True for cells of the row-number column.
        RowNumberRole,
    };

    explicit SheetTableModel(QObject *parent = nullptr);

    /// Shows another sheet (or none); a reset, so views drop their current cell.
    void setSheet(std::shared_ptr<SpreadsheetState> sheet);
    const std::shared_ptr<SpreadsheetState> &sheet() const { return m_sheet; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant
    headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    /// Typed input: stores the text as plain text unless it equals the cell's text.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    /// Reorders the sheet's own row list, stably, by cell text (row numbers by number).
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    /// The cell at an index of this model, or null.
    const SpreadsheetCell *cell(const QModelIndex &index) const;
    /// Replaces the cell's value, even by one of the same text, and reports the change.
    /// Refuses (false) cells of read-only columns and invalid indexes.
    bool changeCellValue(const QModelIndex &index, CellValue value);
    /// Appends a row to the sheet (SpreadsheetState::addRow) as a row insert.
    void addRow();

Q_SIGNALS:
    /// A cell value was changed through changeCellValue.
    void cellValueChanged(const QModelIndex &index);

private:
    std::shared_ptr<SpreadsheetState> m_sheet;
};

} // namespace pelorin::doc

Q_DECLARE_METATYPE(pelorin::doc::CellAppearance)
