#pragma once

#include "doc/models/spreadsheet_state.h"
#include "global/widgets/form_dialog.h"

#include <memory>

class QListView;

namespace pelorin::doc {

class ChartPreviewModel;

/// "Create Chart": the four chart types (not selectable) and a preview of the sheet's data;
/// "Create Chart" accepts, nothing more.
class ChartBuilderDialog : public global::FormDialog
{
    Q_OBJECT

public:
    explicit ChartBuilderDialog(std::shared_ptr<const SpreadsheetState> sheet,
                                QWidget *parent = nullptr);

    QListView *preview() const { return m_preview; }

private:
    QListView *m_preview = nullptr;
    ChartPreviewModel *m_model = nullptr;
};

} // namespace pelorin::doc
