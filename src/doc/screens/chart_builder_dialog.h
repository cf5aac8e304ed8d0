#pragma once

#include "doc/models/spreadsheet_state.h"
#include "global/widgets/form_dialog.h"

#include <QList>

#include <memory>

class QListView;
class QToolButton;

namespace pelorin::doc {

class ChartPreviewModel;

/// "Create Chart": the four chart types (reached and marked from the keyboard, but making no
/// chart) and a preview of the sheet's data; "Create Chart" accepts, nothing more.
class ChartBuilderDialog : public global::FormDialog
{
    Q_OBJECT

public:
    explicit ChartBuilderDialog(std::shared_ptr<const SpreadsheetState> sheet,
                                QWidget *parent = nullptr);

    QListView *preview() const { return m_preview; }
    /// The chart type tiles: Column, Line, Pie, Area.
    const QList<QToolButton *> &tiles() const { return m_tiles; }

private:
    QList<QToolButton *> m_tiles;
    QListView *m_preview = nullptr;
    ChartPreviewModel *m_model = nullptr;
};

} // namespace pelorin::doc
