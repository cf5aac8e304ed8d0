#pragma once

#include "global/widgets/file_picker.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <memory>

class QKeyEvent;
class QLabel;
class QStackedWidget;
class QTextEdit;
class QToolButton;

namespace pelorin::global {
class RichTextToolbar;
}

namespace pelorin::doc {

/// The document editor: rich text under the shared formatting toolbar, titled "Business
/// Proposal", with .docx import and export in its title bar. It starts with an empty document;
/// nothing is kept when it closes.
class DocEditorScreen : public QWidget
{
    Q_OBJECT

public:
    /// picker: how "Import DOCX" asks for a file; the desktop's when null.
    explicit DocEditorScreen(QWidget *parent = nullptr,
                             std::unique_ptr<global::FilePicker> picker = nullptr);
    ~DocEditorScreen() override;

    QTextEdit *editor() const { return m_editor; }
    global::RichTextToolbar *toolbar() const { return m_toolbar; }
    QLabel *titleLabel() const { return m_title; }
    QToolButton *backButton() const { return m_backButton; }
    QToolButton *importButton() const { return m_importButton; }
    QToolButton *exportButton() const { return m_exportButton; }

    /// Whether the progress indicator stands in for toolbar and editor.
    bool isLoading() const { return m_loading; }
    /// Where exports go; the downloads folder (else documents) when empty.
    void setExportFolder(const QString &folder) { m_exportFolder = folder; }
    /// Shows a back arrow in the title bar that emits backRequested().
    void setBackEnabled(bool enabled);

    /// Picks a .docx file and replaces the document with its text, as one undo step; a document
    /// that holds text is replaced only when the user confirms. On failure or cancel the text
    /// stays. Ignored while an import or export runs.
    QCoro::Task<> _importDocx();
    /// Writes the document as a new .docx file and says where; nothing for an empty document.
    /// Ignored while an import or export runs.
    QCoro::Task<> _exportDocx();

Q_SIGNALS:
    void backRequested();
    /// The loading flag changed.
    void loadingChanged(bool loading);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setLoading(bool loading);
    /// Ctrl+B, Ctrl+I and Ctrl+U as the toolbar's buttons; Tab and Shift+Tab move a list item
    /// a level in or out, elsewhere Tab types a tab; Ctrl+Tab leaves the editor. Whether the key
    /// is the editor's; act false only asks.
    bool handleEditorKey(QKeyEvent *event, bool act);

    std::unique_ptr<global::FilePicker> m_picker;
    QLabel *m_title = nullptr;
    QToolButton *m_backButton = nullptr;
    QToolButton *m_importButton = nullptr;
    QToolButton *m_exportButton = nullptr;
    QStackedWidget *m_body = nullptr;
    global::RichTextToolbar *m_toolbar = nullptr;
    QTextEdit *m_editor = nullptr;
    bool m_loading = false;
    // An import or export is under way, its picker included.
    bool m_busy = false;
    QString m_exportFolder;
};

} // namespace pelorin::doc
