#pragma once

#include "doc/screens/doc_editor_screen.h"
#include "doc/screens/document_module.h"
#include "doc/screens/spreadsheet_editor_screen.h"

#include <QPointer>
#include <QWidget>

class QStackedWidget;

namespace pelorin::doc {

/// The "/doc" page: the documents home, and over it on the page's own stack the editor it
/// opens; the editor's back arrow returns to the home as it was.
class DocEntryPage : public QWidget
{
    Q_OBJECT

public:
    explicit DocEntryPage(QWidget *parent = nullptr);

    DocumentModule *home() const { return m_home; }
    /// The open editor (a DocEditorScreen or a SpreadsheetEditorScreen), or null.
    QWidget *editor() const { return m_editor; }
    /// Opens a new document editor with an empty document.
    void openDocumentEditor();
    /// Opens a new spreadsheet editor with a blank sheet.
    void openSpreadsheet();
    /// Closes the editor; its content is dropped.
    void closeEditor();

private:
    void push(QWidget *editor);

    QStackedWidget *m_stack = nullptr;
    DocumentModule *m_home = nullptr;
    QPointer<QWidget> m_editor;
};

} // namespace pelorin::doc
