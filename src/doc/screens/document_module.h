#pragma once

#include "doc/models/cloud_document.h"
#include "doc/widgets/document_delegate.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/file_picker.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>

class QListView;
class QMenu;
class QScrollArea;
class QToolButton;
class QVariantAnimation;

namespace pelorin::global {
class DesktopActions;
class ShimmerAddButton;
} // namespace pelorin::global

namespace pelorin::doc {

class DocumentListModel;

/// The documents home: entries held in memory (three demonstration documents, then what the
/// user creates or adds) in a grid, table or details layout, sorted by name or date, with the
/// quick-access row, the new-document sheet and each entry's actions. The editors it opens are
/// pushed by its owner on openDocumentEditorRequested and openSpreadsheetEditorRequested.
class DocumentModule : public QWidget
{
    Q_OBJECT

public:
    /// picker and desktop: how files are picked and links copied; the desktop's when null.
    explicit DocumentModule(QWidget *parent = nullptr,
                            std::unique_ptr<global::FilePicker> picker = nullptr,
                            std::shared_ptr<global::DesktopActions> desktop = nullptr);
    ~DocumentModule() override;

    /// The stored list, in its own order.
    const QList<CloudDocument> &documents() const { return m_documents; }
    DocumentListModel *model() const { return m_model; }
    QListView *view() const { return m_view; }
    DocumentDelegate *delegate() const { return m_delegate; }
    ViewMode viewMode() const { return m_viewMode; }
    QString sortKey() const { return m_sortKey; }
    QToolButton *viewModeButton() const { return m_viewModeButton; }
    QToolButton *sortButton() const { return m_sortButton; }
    QToolButton *uploadButton() const { return m_uploadButton; }
    global::ShimmerAddButton *addButton() const { return m_addButton; }
    /// The open sheet, or null.
    global::BottomSheet *openSheet() const { return m_sheet; }
    /// The grid's largest column width at the window's current width (350, or 280 below 600).
    int gridMaxColumnWidth() const;

    void setViewMode(ViewMode mode);
    void setSortKey(const QString &key);
    void _showNewDocumentModal();
    void _createNewDocument(DocumentType type);
    void _createNewSheet();
    QCoro::Task<> _handleCloudUpload();
    void _handleSingleUpload(const CloudDocument &document);
    void _copyDocumentLink(const CloudDocument &document);
    void _showShareModal(const CloudDocument &document);
    void _showDocumentOptions(const CloudDocument &document);
    void _renameDocument(const CloudDocument &document);
    void _updateDocumentName(const CloudDocument &document, const QString &name);
    void _deleteDocument(const CloudDocument &document);
    void _showSortOptions();

Q_SIGNALS:
    void openDocumentEditorRequested();
    void openSpreadsheetEditorRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildTopBar();
    QWidget *buildQuickAccessRow();
    void onAction(int row, DocumentDelegate::Action action);
    void showList();
    void layoutView();
    void updateViewModeIcon();
    void insertFront(const CloudDocument &document);
    QSet<QString> takenIds() const;
    global::BottomSheet *showSheet(QWidget *content);
    void showMessage(const QString &text);

    std::unique_ptr<global::FilePicker> m_picker;
    std::shared_ptr<global::DesktopActions> m_desktop;
    QList<CloudDocument> m_documents;
    QString m_sortKey = QStringLiteral("date");
    ViewMode m_viewMode = ViewMode::grid;

    DocumentListModel *m_model = nullptr;
    DocumentDelegate *m_delegate = nullptr;
    QScrollArea *m_scroll = nullptr;
    QListView *m_view = nullptr;
    QToolButton *m_viewModeButton = nullptr;
    QMenu *m_viewModeMenu = nullptr;
    QToolButton *m_sortButton = nullptr;
    QToolButton *m_uploadButton = nullptr;
    global::ShimmerAddButton *m_addButton = nullptr;
    QVariantAnimation *m_entrance = nullptr;
    QPointer<global::BottomSheet> m_sheet;
};

} // namespace pelorin::doc
