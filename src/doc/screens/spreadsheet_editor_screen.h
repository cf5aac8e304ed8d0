#pragma once

#include "doc/models/cell_value.h"
#include "doc/models/data_validation.h"
#include "global/widgets/file_picker.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace pelorin::doc {

class CommentListModel;
class CommentOverlay;
class FormulaBar;
class SheetFilterProxyModel;
class SheetGridView;
class SheetTableModel;
class SheetTabsBar;
class SpreadsheetRibbon;
class WorkbookTabsModel;

/// The spreadsheet editor: a workbook of tabs in memory, shown through a ribbon, a formula
/// bar, the sheet tabs and the data grid, with .xlsx import and export in its title bar.
/// It starts with one blank sheet "Sheet1"; nothing is kept when it closes.
class SpreadsheetEditorScreen : public QWidget
{
    Q_OBJECT

public:
    /// picker: how "Import Excel" asks for a file; the desktop's when null.
    explicit SpreadsheetEditorScreen(QWidget *parent = nullptr,
                                     std::unique_ptr<global::FilePicker> picker = nullptr);
    ~SpreadsheetEditorScreen() override;

    WorkbookTabsModel *tabs() const { return m_tabs; }
    SheetTableModel *sheetModel() const { return m_sheetModel; }
    SheetFilterProxyModel *filterModel() const { return m_filterModel; }
    SheetGridView *grid() const { return m_grid; }
    FormulaBar *formulaBar() const { return m_formulaBar; }
    SpreadsheetRibbon *ribbon() const { return m_ribbon; }
    SheetTabsBar *tabsBar() const { return m_tabsBar; }
    CommentListModel *comments() const { return m_comments; }
    CommentOverlay *commentOverlay() const { return m_commentOverlay; }
    QPushButton *importButton() const { return m_importButton; }
    QPushButton *exportButton() const { return m_exportButton; }
    QPushButton *saveToCloudButton() const { return m_saveToCloudButton; }
    QToolButton *backButton() const { return m_backButton; }
    QToolButton *ribbonToggle() const { return m_ribbonToggle; }
    QToolButton *addRowButton() const { return m_addRowButton; }
    QLabel *footerTitle() const { return m_footerTitle; }
    QLabel *rowCountLabel() const { return m_rowCountLabel; }

    bool isLoading() const { return m_loading; }
    bool isRibbonShown() const { return m_ribbonShown; }
    bool isDarkMode() const { return m_darkMode; }
    bool isCommentsPanelShown() const { return m_commentsPanelShown; }
    QString importedFileName() const { return m_importedFileName; }
    QString findText() const { return m_findText; }
    bool isCaseSensitive() const { return m_caseSensitive; }
    const QHash<quint64, DataValidation> &validations() const { return m_validations; }

    /// Where exports go; the downloads folder (else documents) when empty.
    void setExportFolder(const QString &folder) { m_exportFolder = folder; }
    /// Shows a back arrow in the title bar that emits backRequested().
    void setBackEnabled(bool enabled);

    // Cell actions on the current cell; without one they do nothing.
    void _copyCells();
    void _pasteCells();
    void _applyBoldFormatting();
    void _applyItalicFormatting();
    void _applyTextColor(const QColor &color);
    void _applyFormula();
    void _addComment(const QString &text);
    void _addDataValidation(const DataValidation &validation);
    void _findText(const QString &query);
    void _replaceText(const QString &replacement);
    void _addNewRow();
    // Tabs.
    void _switchTab(int index);
    void _addNewTab();
    void _renameTab(int index, const QString &name);
    void _deleteTab(int index);
    // Dialogs and panels.
    void _showFunctionSelector();
    void _showCommentDialog();
    void _showDataValidationDialog();
    void _showFindReplaceDialog();
    void _showColorPicker();
    void _showChartBuilder();
    void _showPivotTableBuilder();
    void _showSheetManager();
    void _showRenameDialog(int index);
    void _toggleTheme();
    void _toggleRibbon();
    void _toggleCommentsPanel();
    // Files.
    QCoro::Task<> _importFromExcel();
    QCoro::Task<> _exportToExcel();

Q_SIGNALS:
    void backRequested();
    /// The loading flag changed.
    void loadingChanged(bool loading);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildTitleBar();
    QWidget *buildGridArea();
    void onRibbonButton(const QString &tab, const QString &label);
    void showCurrentSheet();
    void updateFooter();
    void placeFloatingParts();
    void applyTheme();
    /// Sets the style sheet of the current theme unless it is already set.
    void applyStyleSheet();
    void setLoading(bool loading);
    void showMessage(const QString &text, bool isError = false);
    /// The current cell as a sheet model index, invalid without one.
    QModelIndex currentCell() const;
    /// Stores a value in the current cell through the grid's one change operation.
    bool storeInCurrentCell(CellValue value);

    std::unique_ptr<global::FilePicker> m_picker;
    WorkbookTabsModel *m_tabs = nullptr;
    SheetTableModel *m_sheetModel = nullptr;
    SheetFilterProxyModel *m_filterModel = nullptr;
    CommentListModel *m_comments = nullptr;

    QWidget *m_titleBar = nullptr;
    QLabel *m_titleLabel = nullptr;
    QToolButton *m_backButton = nullptr;
    QPushButton *m_importButton = nullptr;
    QPushButton *m_exportButton = nullptr;
    QPushButton *m_saveToCloudButton = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_editorPage = nullptr;
    SpreadsheetRibbon *m_ribbon = nullptr;
    FormulaBar *m_formulaBar = nullptr;
    SheetTabsBar *m_tabsBar = nullptr;
    QWidget *m_gridArea = nullptr;
    SheetGridView *m_grid = nullptr;
    QWidget *m_footer = nullptr;
    QLabel *m_footerTitle = nullptr;
    QLabel *m_rowCountLabel = nullptr;
    QToolButton *m_addRowButton = nullptr;
    CommentOverlay *m_commentOverlay = nullptr;
    QToolButton *m_ribbonToggle = nullptr;

    bool m_loading = false;
    QString m_importedFileName;
    bool m_ribbonShown = true;
    bool m_darkMode = false;
    // The theme whose style sheet is set, none before the first.
    std::optional<bool> m_styledDark;
    QString m_findText;
    bool m_caseSensitive = false;
    bool m_commentsPanelShown = true;
    QHash<quint64, DataValidation> m_validations;
    QString m_exportFolder;
};

} // namespace pelorin::doc
