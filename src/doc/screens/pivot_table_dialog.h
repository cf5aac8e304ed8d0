#pragma once

#include "doc/models/spreadsheet_column.h"
#include "global/widgets/form_dialog.h"

#include <QList>

class QListView;

namespace pelorin::doc {

class PivotFieldListModel;

/// "Create Pivot Table": "Rows:", "Values:" and "Filters:", each over one checkbox per data
/// column; "Create" accepts, nothing more.
class PivotTableDialog : public global::FormDialog
{
    Q_OBJECT

public:
    explicit PivotTableDialog(const QList<SpreadsheetColumn> &columns, QWidget *parent = nullptr);

    /// The three lists, in order.
    QList<QListView *> lists() const { return m_lists; }

private:
    PivotFieldListModel *m_fields = nullptr;
    QList<QListView *> m_lists;
};

} // namespace pelorin::doc
