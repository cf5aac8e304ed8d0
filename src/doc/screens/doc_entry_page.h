#pragma once

#include "doc/screens/spreadsheet_editor_screen.h"

#include <QPointer>
#include <QWidget>

class QPushButton;
class QStackedWidget;

namespace pelorin::doc {

/// The "/doc" page until the documents home comes: one entry, "Open spreadsheet", that opens
/// a fresh spreadsheet editor over the page; the editor's back arrow closes it again.
class DocEntryPage : public QWidget
{
    Q_OBJECT

public:
    explicit DocEntryPage(QWidget *parent = nullptr);

    QPushButton *openSpreadsheetButton() const { return m_openSpreadsheet; }
    /// The open editor, or null.
    SpreadsheetEditorScreen *editor() const { return m_editor; }
    /// Opens a new editor with a blank sheet.
    void openSpreadsheet();
    /// Closes the editor; its workbook is dropped.
    void closeSpreadsheet();

private:
    QStackedWidget *m_stack = nullptr;
    QWidget *m_home = nullptr;
    QPushButton *m_openSpreadsheet = nullptr;
    QPointer<SpreadsheetEditorScreen> m_editor;
};

} // namespace pelorin::doc
