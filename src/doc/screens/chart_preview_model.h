#pragma once

#include "doc/models/spreadsheet_state.h"

#include <QAbstractListModel>

#include <memory>

namespace pelorin::doc {

/// The boxes of the chart dialog's preview: box k holds the cell text of data column k mod C
/// in row k div C, over the first 50 rows of the sheet.
class ChartPreviewModel : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int kMaxRows = 50;

    explicit ChartPreviewModel(std::shared_ptr<const SpreadsheetState> sheet,
                               QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const SpreadsheetState> m_sheet;
    int m_dataColumns = 0;
    int m_rows = 0;
};

} // namespace pelorin::doc
