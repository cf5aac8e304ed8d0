/*
 * Shows a home page and at most one editor on a stacked widget. Each of the home's request signals
 * builds an editor screen and passes it to push, which makes it current, and the screen's back
 * signal leads to closeEditor.
 */
#include "doc/screens/doc_entry_page.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace pelorin::doc {

DocEntryPage::DocEntryPage(QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Doc"));
    m_stack = new QStackedWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    m_home = new DocumentModule(m_stack);
    m_stack->addWidget(m_home);
    connect(m_home,
            &DocumentModule::openDocumentEditorRequested,
            this,
            &DocEntryPage::openDocumentEditor);
    connect(m_home,
            &DocumentModule::openSpreadsheetEditorRequested,
            this,
            &DocEntryPage::openSpreadsheet);
}

void DocEntryPage::push(QWidget *editor)
{
    // Drops an editor that is still open, so the stack never holds two.
    closeEditor();
    m_editor = editor;
    m_stack->addWidget(editor);
    m_stack->setCurrentWidget(editor);
    editor->setFocus();
}

void DocEntryPage::openDocumentEditor()
{
    auto *editor = new DocEditorScreen(m_stack);
    editor->setBackEnabled(true);
    // Queued, so closeEditor runs from the event loop once the editor has finished emitting.
    connect(editor,
            &DocEditorScreen::backRequested,
            this,
            &DocEntryPage::closeEditor,
            Qt::QueuedConnection);
    push(editor);
}

void DocEntryPage::openSpreadsheet()
{
    auto *editor = new SpreadsheetEditorScreen(m_stack);
    editor->setBackEnabled(true);
    connect(editor,
            &SpreadsheetEditorScreen::backRequested,
            this,
            &DocEntryPage::closeEditor,
            Qt::QueuedConnection);
    push(editor);
}

void DocEntryPage::closeEditor()
{
    if (!m_editor)
        return;
    m_stack->setCurrentWidget(m_home);
    // removeWidget only takes the editor off the stack without deleting it, hence the deleteLater
    // that follows.
    m_stack->removeWidget(m_editor);
    m_editor->deleteLater();
    m_editor = nullptr;
    m_home->setFocus();
}

} // namespace pelorin::doc
