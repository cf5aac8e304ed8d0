/*
 * Joins the parts of the spreadsheet editor and carries out what they request. The tabs model
 * holds the sheets; when its current tab changes, showCurrentSheet hands that sheet to the sheet
 * model, which the grid shows through the filter proxy. Ribbon buttons, the formula bar and
 * dialogs end in small actions that read the current cell and write a new value back through the
 * sheet model. Import and export are coroutines that share one loading flag, so they do not
 * overlap, and they must expect the screen to be gone after each wait.
 */
#include "doc/screens/spreadsheet_editor_screen.h"

#include "doc/models/cell_comment.h"
#include "doc/models/formula_engine.h"
#include "doc/models/spreadsheet_tab.h"
#include "doc/screens/chart_builder_dialog.h"
#include "doc/screens/color_picker_dialog.h"
#include "doc/screens/comment_dialog.h"
#include "doc/screens/data_validation_dialog.h"
#include "doc/screens/file_failure.h"
#include "doc/screens/find_replace_dialog.h"
#include "doc/screens/function_selector.h"
#include "doc/screens/pivot_table_dialog.h"
#include "doc/screens/rename_sheet_dialog.h"
#include "doc/screens/sheet_manager_dialog.h"
#include "doc/services/spreadsheet_file_service.h"
#include "doc/widgets/comment_list_model.h"
#include "doc/widgets/comment_overlay.h"
#include "doc/widgets/formula_bar.h"
#include "doc/widgets/loading_page.h"
#include "doc/widgets/sheet_filter_proxy_model.h"
#include "doc/widgets/sheet_grid_view.h"
#include "doc/widgets/sheet_look.h"
#include "doc/widgets/sheet_table_model.h"
#include "doc/widgets/sheet_tabs_bar.h"
#include "doc/widgets/spreadsheet_ribbon.h"
#include "doc/widgets/workbook_tabs_model.h"
#include "global/utils/worker_task.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/bottom_room.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/focus_landing.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <future>

namespace pelorin::doc {

namespace {

constexpr int kOverlayMargin = 10;
// The style sheet rounds the toggle with a radius of 24, half this size; change both together to
// keep it a circle.
constexpr int kToggleSize = 48;
constexpr int kToggleMargin = 16;
constexpr int kFooterHeight = 40;
constexpr int kTitleIconSize = 20;

// The file is read whole into memory: the cap keeps a mistaken pick of a huge file out.
const global::FilePickOptions kXlsxPick{.title = QStringLiteral("Import Excel"),
                                        .filter = QStringLiteral("Excel workbooks (*.xlsx)"),
                                        .suffix = QStringLiteral("xlsx"),
                                        .maxBytes = qint64(128) * 1024 * 1024};

QString initialTabName()
{
    return QStringLiteral("Sheet1");
}

} // namespace

// The order matters. The models come first because the bars and the grid are built on them; the
// first tab is appended before the tabs bar is made; the signals are connected once both ends
// exist. showCurrentSheet and applyTheme come last, since they touch widgets from all the build
// steps. Without a picker from the caller the screen makes its own.
SpreadsheetEditorScreen::SpreadsheetEditorScreen(QWidget *parent,
                                                 std::unique_ptr<global::FilePicker> picker)
    : QWidget(parent)
    , m_picker(picker ? std::move(picker) : std::make_unique<global::FilePicker>())
{
    setObjectName(QStringLiteral("spreadsheetEditor"));
    // Lets the widget paint the background that the style sheet gives to its object name.
    setAttribute(Qt::WA_StyledBackground);
    setAccessibleName(QStringLiteral("Pelorin Sheet"));
    // The look goes on before the children are made, so each is styled once, as it is made.
    applyStyleSheet();
    // The title bar's icons are drawn on a worker while the parts are made.
    const QColor accent = SheetLook::accent(m_darkMode);
    // Names, colour and size repeat those that applyTheme asks for at the end of the constructor;
    // change them in both places.
    global::IconFont::drawAhead({{QStringLiteral("download"), accent, kTitleIconSize},
                                 {QStringLiteral("content-save"), accent, kTitleIconSize},
                                 {QStringLiteral("cloud-upload"), accent, kTitleIconSize}});
    // The blank first sheet is plain data of its own: it is filled on a worker while the bars
    // are made, and taken before the sheet tabs and the grid need it.
    std::future<SpreadsheetState> initialSheet =
        std::async(std::launch::async, [] { return SpreadsheetState::initial(); });

    m_tabs = new WorkbookTabsModel(this);
    m_sheetModel = new SheetTableModel(this);
    m_filterModel = new SheetFilterProxyModel(this);
    // The grid's rows can differ from the sheet's once a filter is set. Code that touches cells
    // therefore works with indexes of the sheet model, which currentCell supplies.
    m_filterModel->setSourceModel(m_sheetModel);
    m_comments = new CommentListModel(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildTitleBar());

    m_body = new QStackedWidget(this);
    m_editorPage = new QWidget(m_body);
    auto *editorLayout = new QVBoxLayout(m_editorPage);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    editorLayout->setSpacing(0);
    m_ribbon = new SpreadsheetRibbon(m_editorPage);
    m_formulaBar = new FormulaBar(m_editorPage);
    // get() waits for the worker if it is still busy, passes on an exception it threw, and may be
    // called just once on this future.
    m_tabs->appendTab(SpreadsheetTab(initialTabName(), initialSheet.get()));
    m_tabsBar = new SheetTabsBar(m_tabs, m_editorPage);
    editorLayout->addWidget(m_ribbon);
    editorLayout->addWidget(m_formulaBar);
    editorLayout->addWidget(m_tabsBar);
    editorLayout->addWidget(buildGridArea(), 1);
    m_body->addWidget(m_editorPage);
    // The loading page is made when a file is first read or written.
    layout->addWidget(m_body, 1);

    connect(m_ribbon,
            &SpreadsheetRibbon::buttonPressed,
            this,
            &SpreadsheetEditorScreen::onRibbonButton);
    connect(m_formulaBar,
            &FormulaBar::insertFunctionRequested,
            this,
            &SpreadsheetEditorScreen::_showFunctionSelector);
    connect(
        m_formulaBar, &FormulaBar::applyRequested, this, &SpreadsheetEditorScreen::_applyFormula);
    // Entering the field loads the current cell's text, so editing starts from what the cell
    // holds. With no cell there, the field keeps its text.
    connect(m_formulaBar, &FormulaBar::fieldFocused, this, [this]() {
        const QModelIndex cell = currentCell();
        if (const SpreadsheetCell *found = m_sheetModel->cell(cell))
            m_formulaBar->field()->setText(found->value().cellText());
    });
    connect(
        m_sheetModel, &SheetTableModel::cellValueChanged, this, [this](const QModelIndex &index) {
            // A changed cell replaces the field's text only while the field has the focus;
            // otherwise the field is left as it is.
            if (!m_formulaBar->field()->hasFocus())
                return;
            if (const SpreadsheetCell *found = m_sheetModel->cell(index))
                m_formulaBar->field()->setText(found->value().cellText());
        });
    connect(m_tabsBar, &SheetTabsBar::switchRequested, this, &SpreadsheetEditorScreen::_switchTab);
    connect(m_tabsBar,
            &SheetTabsBar::renameRequested,
            this,
            &SpreadsheetEditorScreen::_showRenameDialog);
    connect(m_tabsBar, &SheetTabsBar::addRequested, this, &SpreadsheetEditorScreen::_addNewTab);
    connect(m_tabsBar,
            &SheetTabsBar::managerRequested,
            this,
            &SpreadsheetEditorScreen::_showSheetManager);
    // Switching, adding, deleting and importing tabs need no refresh of their own: when they
    // change the current tab, this signal brings in its sheet.
    connect(m_tabs,
            &WorkbookTabsModel::currentTabChanged,
            this,
            &SpreadsheetEditorScreen::showCurrentSheet);
    connect(m_tabs, &QAbstractItemModel::dataChanged, this, &SpreadsheetEditorScreen::updateFooter);
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_sheetModel, signal, this, &SpreadsheetEditorScreen::updateFooter);
    // Rows come and go in two ways, one at a time or with a whole new sheet; the footer's count
    // has to follow the reset as well as the inserts and removals.
    connect(m_sheetModel,
            &QAbstractItemModel::modelReset,
            this,
            &SpreadsheetEditorScreen::updateFooter);
    connect(m_comments,
            &QAbstractItemModel::rowsInserted,
            this,
            &SpreadsheetEditorScreen::placeFloatingParts);

    // The first tab was appended before currentTabChanged was connected, so its sheet is brought
    // in by hand.
    showCurrentSheet();
    applyTheme();
}

SpreadsheetEditorScreen::~SpreadsheetEditorScreen() = default;

// Makes the title bar without icons; applyTheme sets them, as their colour depends on the theme.
// The back button stays hidden until setBackEnabled shows it.
QWidget *SpreadsheetEditorScreen::buildTitleBar()
{
    m_titleBar = new QWidget(this);
    m_titleBar->setObjectName(QStringLiteral("sheetTitleBar"));
    m_titleBar->setAttribute(Qt::WA_StyledBackground);
    m_titleBar->setFixedHeight(56);
    auto *layout = new QHBoxLayout(m_titleBar);
    layout->setContentsMargins(8, 0, 12, 0);
    layout->setSpacing(6);
    m_backButton = new QToolButton(m_titleBar);
    m_backButton->setToolTip(QStringLiteral("Back"));
    m_backButton->setAccessibleName(QStringLiteral("Back"));
    m_backButton->setAutoRaise(true);
    m_backButton->setFixedSize(40, 40);
    m_backButton->hide();
    connect(m_backButton, &QToolButton::clicked, this, &SpreadsheetEditorScreen::backRequested);
    layout->addWidget(m_backButton);
    m_titleLabel = global::makeLabel(QStringLiteral("Pelorin Sheet"), m_titleBar);
    m_titleLabel->setObjectName(QStringLiteral("sheetTitle"));
    QFont font = m_titleLabel->font();
    font.setPointSizeF(font.pointSizeF() * 1.4);
    font.setWeight(QFont::DemiBold);
    m_titleLabel->setFont(font);
    layout->addWidget(m_titleLabel);
    layout->addStretch(1);
    const auto titleButton = [this, layout](const QString &text) {
        auto *button = new QPushButton(text, m_titleBar);
        // The three buttons share this name on purpose: the style sheet selects them by it.
        button->setObjectName(QStringLiteral("titleButton"));
        button->setCursor(Qt::PointingHandCursor);
        button->setIconSize(QSize(kTitleIconSize, kTitleIconSize));
        layout->addWidget(button);
        return button;
    };
    m_importButton = titleButton(QStringLiteral("Import Excel"));
    m_exportButton = titleButton(QStringLiteral("Export Excel"));
    m_saveToCloudButton = titleButton(QStringLiteral("Save to Cloud"));
    // The task returned is dropped, so nobody waits for it or sees its exceptions; the coroutine
    // reports failures itself. The same goes for the export.
    connect(m_importButton, &QPushButton::clicked, this, [this]() { _importFromExcel(); });
    connect(m_exportButton, &QPushButton::clicked, this, [this]() { _exportToExcel(); });
    return m_titleBar;
}

// Puts the grid and the footer into a layout, but leaves the comments panel and the ribbon toggle
// out of it: they float over the grid and are placed by placeFloatingParts. The grid keeps 48 + 2
// * 16 = 80 pixels of room at its bottom, the toggle with its margin above and below.
QWidget *SpreadsheetEditorScreen::buildGridArea()
{
    m_gridArea = new QWidget(m_editorPage);
    m_gridArea->setObjectName(QStringLiteral("gridArea"));
    auto *layout = new QVBoxLayout(m_gridArea);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_grid = new SheetGridView(m_gridArea);
    m_grid->setModels(m_sheetModel, m_filterModel);
    // The keyboard starts in the cells, where the arrows move the current one.
    global::FocusLanding::markStart(m_grid);
    // The last rows scroll out from under the floating ribbon toggle.
    global::BottomRoom::keep(m_grid, kToggleSize + 2 * kToggleMargin);
    layout->addWidget(m_grid, 1);

    m_footer = new QWidget(m_gridArea);
    m_footer->setObjectName(QStringLiteral("gridFooter"));
    m_footer->setAttribute(Qt::WA_StyledBackground);
    m_footer->setFixedHeight(kFooterHeight);
    auto *footerLayout = new QHBoxLayout(m_footer);
    footerLayout->setContentsMargins(12, 0, 12, 0);
    m_footerTitle = global::makeLabel({}, m_footer);
    QFont bold = m_footerTitle->font();
    bold.setBold(true);
    m_footerTitle->setFont(bold);
    footerLayout->addWidget(m_footerTitle);
    footerLayout->addStretch(1);
    m_addRowButton = new QToolButton(m_footer);
    m_addRowButton->setToolTip(QStringLiteral("Add Row"));
    m_addRowButton->setAccessibleName(QStringLiteral("Add Row"));
    m_addRowButton->setAutoRaise(true);
    connect(m_addRowButton, &QToolButton::clicked, this, &SpreadsheetEditorScreen::_addNewRow);
    footerLayout->addWidget(m_addRowButton);
    m_rowCountLabel = global::makeLabel({}, m_footer);
    footerLayout->addWidget(m_rowCountLabel);
    layout->addWidget(m_footer);

    m_commentOverlay = new CommentOverlay(m_comments, m_gridArea);
    m_ribbonToggle = new QToolButton(m_gridArea);
    m_ribbonToggle->setObjectName(QStringLiteral("ribbonToggle"));
    m_ribbonToggle->setFixedSize(kToggleSize, kToggleSize);
    m_ribbonToggle->setCursor(Qt::PointingHandCursor);
    connect(m_ribbonToggle, &QToolButton::clicked, this, &SpreadsheetEditorScreen::_toggleRibbon);
    // Installed once the overlay and the toggle exist, because a resize leads straight to
    // placeFloatingParts, which moves both.
    m_gridArea->installEventFilter(this);
    return m_gridArea;
}

void SpreadsheetEditorScreen::setBackEnabled(bool enabled)
{
    m_backButton->setVisible(enabled);
}

// Only watches: the resize event still goes on to the grid area after the floating parts were
// moved.
bool SpreadsheetEditorScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_gridArea && event->type() == QEvent::Resize)
        placeFloatingParts();
    return QWidget::eventFilter(watched, event);
}

// QRect's right() and bottom() name the last pixel inside, hence the + 1 in the positions. In an
// area of 800 by 600 the footer begins at 560, gridBottom is 559, and the toggle goes to 736, 496,
// which leaves 16 pixels to the right edge and 16 to the footer. The panel then ends at 486, 10
// above the toggle.
void SpreadsheetEditorScreen::placeFloatingParts()
{
    const QRect area = m_gridArea->rect();
    const int gridBottom = area.bottom() - kFooterHeight;
    // The ribbon toggle sits in the grid's corner above the footer; the comments panel floats
    // just above it, so neither hides the other or the footer's count.
    const QPoint toggleAt(area.right() - kToggleMargin - kToggleSize + 1,
                          gridBottom - kToggleMargin - kToggleSize + 1);
    m_ribbonToggle->move(toggleAt);
    m_ribbonToggle->raise();
    const int overlayBottom = toggleAt.y() - kOverlayMargin;
    const int headerHeight = m_grid->horizontalHeader()->height();
    // The height is fitted first, since the move and the visibility below read it. The panel may
    // take what lies between the column header and the toggle, less a margin; in a very low window
    // that difference is negative and counts as 0.
    m_commentOverlay->fitTo(std::max(0, overlayBottom - headerHeight - kOverlayMargin));
    m_commentOverlay->move(area.right() - kOverlayMargin - CommentOverlay::kWidth + 1,
                           overlayBottom - m_commentOverlay->height());
    // A panel squeezed to 40 pixels or less is hidden although it is switched on, and comes back
    // when the area grows.
    m_commentOverlay->setVisible(m_commentsPanelShown && m_commentOverlay->height() > 40);
    m_commentOverlay->raise();
    m_ribbonToggle->raise();
}

void SpreadsheetEditorScreen::showCurrentSheet()
{
    // A new grid state: filters and the current cell go with the old sheet.
    m_filterModel->clearFilters();
    // Set after the filters are cleared, so that the old sheet's filters are not applied to the
    // new rows.
    m_sheetModel->setSheet(m_tabs->currentTab().state());
    updateFooter();
}

void SpreadsheetEditorScreen::updateFooter()
{
    m_footerTitle->setText(QStringLiteral("Pelorin Sheet - ") + m_tabs->currentTab().name());
    // Counts the rows of the sheet itself, so rows hidden by a filter are included.
    m_rowCountLabel->setText(QStringLiteral("Rows: ") + QString::number(m_sheetModel->rowCount()));
    m_footer->setAccessibleName(m_footerTitle->text() + QStringLiteral(", ")
                                + m_rowCountLabel->text());
}

void SpreadsheetEditorScreen::onRibbonButton(const QString &tab, const QString &label)
{
    Q_UNUSED(tab);
    // Maps a button's label to its action, whichever ribbon tab it is on. The labels must match
    // the ribbon's texts exactly. The table is built on the first press and then reused; an
    // unknown label yields a null member pointer, which the test below passes over. A new action
    // needs just an entry here and a method without parameters.
    static const QHash<QString, void (SpreadsheetEditorScreen::*)()> actions = {
        {QStringLiteral("Copy"), &SpreadsheetEditorScreen::_copyCells},
        {QStringLiteral("Paste"), &SpreadsheetEditorScreen::_pasteCells},
        {QStringLiteral("Bold"), &SpreadsheetEditorScreen::_applyBoldFormatting},
        {QStringLiteral("Italic"), &SpreadsheetEditorScreen::_applyItalicFormatting},
        {QStringLiteral("Text Color"), &SpreadsheetEditorScreen::_showColorPicker},
        {QStringLiteral("Find & Select"), &SpreadsheetEditorScreen::_showFindReplaceDialog},
        {QStringLiteral("Column Chart"), &SpreadsheetEditorScreen::_showChartBuilder},
        {QStringLiteral("Line Chart"), &SpreadsheetEditorScreen::_showChartBuilder},
        {QStringLiteral("Pie Chart"), &SpreadsheetEditorScreen::_showChartBuilder},
        {QStringLiteral("PivotTable"), &SpreadsheetEditorScreen::_showPivotTableBuilder},
        {QStringLiteral("New Comment"), &SpreadsheetEditorScreen::_showCommentDialog},
        {QStringLiteral("Insert Function"), &SpreadsheetEditorScreen::_showFunctionSelector},
        {QStringLiteral("Data Validation"), &SpreadsheetEditorScreen::_showDataValidationDialog},
        {QStringLiteral("Comments"), &SpreadsheetEditorScreen::_toggleCommentsPanel},
        {QStringLiteral("Dark Mode"), &SpreadsheetEditorScreen::_toggleTheme},
    };
    // Every other button responds to the press and changes nothing.
    if (const auto action = actions.value(label))
        (this->*action)();
}

// The index belongs to the sheet model, not to the filter proxy, so it can be passed to
// m_sheetModel directly. It is invalid when there is no current cell, and callers test for that.
QModelIndex SpreadsheetEditorScreen::currentCell() const
{
    return m_grid->currentSourceIndex();
}

// Returns false without storing when no cell is current. Paste, replace and the formatting actions
// write through here, so they share that check.
bool SpreadsheetEditorScreen::storeInCurrentCell(CellValue value)
{
    const QModelIndex cell = currentCell();
    if (!cell.isValid())
        return false;
    return m_sheetModel->changeCellValue(cell, std::move(value));
}

void SpreadsheetEditorScreen::showMessage(const QString &text, bool isError)
{
    global::AppFrame::showMessage(
        this, text, isError ? global::MessageKind::Error : global::MessageKind::Plain);
}

// ---- cell actions ----

void SpreadsheetEditorScreen::_copyCells()
{
    const SpreadsheetCell *cell = m_sheetModel->cell(currentCell());
    if (!cell)
        return;
    QApplication::clipboard()->setText(cell->value().cellText());
    showMessage(QStringLiteral("Copied to clipboard"));
}

void SpreadsheetEditorScreen::_pasteCells()
{
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    if (!mime || !currentCell().isValid())
        return;
    // A clipboard that holds something but no text, such as an image, stores none in the cell
    // instead of leaving it alone.
    storeInCurrentCell(mime->hasText() ? CellValue::fromText(mime->text()) : CellValue::none());
}

void SpreadsheetEditorScreen::_applyBoldFormatting()
{
    const SpreadsheetCell *cell = m_sheetModel->cell(currentCell());
    if (!cell)
        return;
    const CellValue &value = cell->value();
    // An already formatted value gets its flag turned over; another value is wrapped once, bold
    // and black. Pressing Bold twice on a plain 5 thus gives bold 5 and then a formatted 5 without
    // bold; it does not return to the plain value. The kind is tested first so that wrappers are
    // not nested.
    if (value.kind() == CellValue::Kind::Formatted)
        storeInCurrentCell(value.asFormatted().copyWith(!value.asFormatted().bold()));
    else
        storeInCurrentCell(FormattedCell(value, true, false, QColor(Qt::black)));
}

void SpreadsheetEditorScreen::_applyItalicFormatting()
{
    const SpreadsheetCell *cell = m_sheetModel->cell(currentCell());
    if (!cell)
        return;
    const CellValue &value = cell->value();
    // Works like the bold action; nullopt in the first place means that no new bold value is
    // passed along with the italic one.
    if (value.kind() == CellValue::Kind::Formatted)
        storeInCurrentCell(
            value.asFormatted().copyWith(std::nullopt, !value.asFormatted().italic()));
    else
        storeInCurrentCell(FormattedCell(value, false, true, QColor(Qt::black)));
}

void SpreadsheetEditorScreen::_applyTextColor(const QColor &color)
{
    const SpreadsheetCell *cell = m_sheetModel->cell(currentCell());
    if (!cell)
        return;
    const CellValue &value = cell->value();
    // Sets the colour and passes no new bold or italic value; a value without formatting is
    // wrapped with both off.
    if (value.kind() == CellValue::Kind::Formatted)
        storeInCurrentCell(value.asFormatted().copyWith(std::nullopt, std::nullopt, color));
    else
        storeInCurrentCell(FormattedCell(value, false, false, color));
}

void SpreadsheetEditorScreen::_applyFormula()
{
    const QModelIndex cell = currentCell();
    if (!cell.isValid())
        return;
    // Blanks alone count as empty and leave the cell untouched.
    const QString text = m_formulaBar->field()->text().trimmed();
    if (text.isEmpty())
        return;
    try {
        // The evaluation comes before the store, so a formula that throws leaves the cell as it
        // was and shows the error. On success the cell is given the result, not the text of the
        // formula.
        const CellValue result = FormulaEngine(*m_sheetModel->sheet()).evaluate(text);
        m_sheetModel->changeCellValue(cell, FormulaResult(result));
    } catch (const std::exception &error) {
        showMessage(QStringLiteral("Formula error: ") + QString::fromUtf8(error.what()), true);
    }
}

void SpreadsheetEditorScreen::_addComment(const QString &text)
{
    // Without a current cell there is no key to file the comment under, so the text is dropped.
    const auto position = m_grid->currentPosition();
    if (!position)
        return;
    m_comments->append(CellComment(CellComment::keyFor(position->first, position->second), text));
}

void SpreadsheetEditorScreen::_addDataValidation(const DataValidation &validation)
{
    const SpreadsheetCell *cell = m_sheetModel->cell(currentCell());
    if (!cell)
        return;
    // Filed under the cell's own id, not its row and column.
    m_validations.insert(cell->id(), validation);
}

// Looks through the sheet's rows in order, ignoring the grid's filters, and stops at the first
// cell whose text contains the query. Finding one is silent and leaves the current cell in place;
// a miss shows the message.
void SpreadsheetEditorScreen::_findText(const QString &query)
{
    const std::shared_ptr<SpreadsheetState> &sheet = m_sheetModel->sheet();
    if (!sheet)
        return;
    const Qt::CaseSensitivity sensitivity =
        m_caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (const SpreadsheetRow &row : sheet->rows()) {
        for (const SpreadsheetCell &cell : row.cells) {
            if (cell.value().cellText().contains(query, sensitivity))
                return;
        }
    }
    showMessage(QStringLiteral("\"") + query + QStringLiteral("\" not found"));
}

void SpreadsheetEditorScreen::_replaceText(const QString &replacement)
{
    const SpreadsheetCell *cell = m_sheetModel->cell(currentCell());
    if (!cell)
        return;
    QString text = cell->value().cellText();
    // Acts on the current cell alone and on the first match in it, with upper and lower case told
    // apart. With the find text "an" and the replacement "o", "banana" matches at 1 and becomes
    // "boana". The new text is stored through fromText, like pasted text.
    const qsizetype at = text.indexOf(m_findText, 0, Qt::CaseSensitive);
    if (at < 0)
        return;
    text.replace(at, m_findText.size(), replacement);
    storeInCurrentCell(CellValue::fromText(text));
}

void SpreadsheetEditorScreen::_addNewRow()
{
    m_sheetModel->addRow();
}

// ---- tabs ----

void SpreadsheetEditorScreen::_switchTab(int index)
{
    // The grid follows by way of currentTabChanged and showCurrentSheet, so nothing else is
    // refreshed here.
    m_tabs->setCurrentIndex(index);
}

void SpreadsheetEditorScreen::_addNewTab()
{
    // The number is the count of tabs plus one: with three tabs open the new one is called Sheet4.
    m_tabs->appendTab(
        SpreadsheetTab(QStringLiteral("Sheet") + QString::number(m_tabs->rowCount() + 1),
                       SpreadsheetState::initial()));
}

void SpreadsheetEditorScreen::_renameTab(int index, const QString &name)
{
    // An empty name is ignored, so the tab keeps the one it has.
    if (!name.isEmpty())
        m_tabs->renameTab(index, name);
}

void SpreadsheetEditorScreen::_deleteTab(int index)
{
    m_tabs->removeTab(index);
}

// ---- dialogs ----

void SpreadsheetEditorScreen::_showFunctionSelector()
{
    global::AppFrame *frame = global::AppFrame::of(this);
    if (!frame)
        return;
    auto *selector = new FunctionSelector;
    global::BottomSheet *sheet = frame->showBottomSheet(selector, this);
    // The slot may run after the sheet is gone; the guard turns null then, and the name is still
    // added to the formula.
    QPointer<global::BottomSheet> guard(sheet);
    connect(selector, &FunctionSelector::functionChosen, this, [this, guard](const QString &name) {
        QLineEdit *field = m_formulaBar->field();
        // Appends at the end wherever the cursor stands, and opens the bracket for the arguments:
        // "=" becomes "=SUM(".
        field->setText(field->text() + name + u'(');
        if (guard)
            guard->dismiss();
    });
}

void SpreadsheetEditorScreen::_showCommentDialog()
{
    const auto position = m_grid->currentPosition();
    if (!position)
        return;
    // The pointer is used at once to fill the dialog and not kept for the save, by which time the
    // list may have changed.
    const CellComment *existing =
        m_comments->firstFor(CellComment::keyFor(position->first, position->second));
    auto *dialog = new CommentDialog(existing ? existing->text() : QString(), this);
    connect(dialog, &CommentDialog::saved, this, &SpreadsheetEditorScreen::_addComment);
    dialog->open();
}

void SpreadsheetEditorScreen::_showDataValidationDialog()
{
    auto *dialog = new DataValidationDialog(this);
    connect(
        dialog, &DataValidationDialog::saved, this, &SpreadsheetEditorScreen::_addDataValidation);
    dialog->open();
}

void SpreadsheetEditorScreen::_showFindReplaceDialog()
{
    // The find text and the case flag live in the screen, so they survive the dialog and fill the
    // next one. They are updated while the user types because _replaceText looks for m_findText
    // and is handed just the replacement.
    auto *dialog = new FindReplaceDialog(m_findText, m_caseSensitive, this);
    connect(dialog, &FindReplaceDialog::findTextChanged, this, [this](const QString &text) {
        m_findText = text;
    });
    connect(dialog, &FindReplaceDialog::caseSensitiveChanged, this, [this](bool caseSensitive) {
        m_caseSensitive = caseSensitive;
    });
    connect(dialog, &FindReplaceDialog::findRequested, this, &SpreadsheetEditorScreen::_findText);
    connect(
        dialog, &FindReplaceDialog::replaceRequested, this, &SpreadsheetEditorScreen::_replaceText);
    dialog->open();
}

void SpreadsheetEditorScreen::_showColorPicker()
{
    // With no cell to colour the dialog does not open; _applyTextColor looks the cell up again
    // when a colour is chosen.
    if (!currentCell().isValid())
        return;
    auto *dialog = new ColorPickerDialog(this);
    connect(
        dialog, &ColorPickerDialog::colorSelected, this, &SpreadsheetEditorScreen::_applyTextColor);
    dialog->open();
}

void SpreadsheetEditorScreen::_showChartBuilder()
{
    auto *dialog = new ChartBuilderDialog(m_tabs->currentTab().state(), this);
    connect(dialog, &global::FormDialog::accepted, this, [this]() {
        showMessage(QStringLiteral("Chart created"));
    });
    dialog->open();
}

void SpreadsheetEditorScreen::_showPivotTableBuilder()
{
    auto *dialog = new PivotTableDialog(m_tabs->currentTab().state()->columns(), this);
    connect(dialog, &global::FormDialog::accepted, this, [this]() {
        showMessage(QStringLiteral("Pivot table created"));
    });
    dialog->open();
}

void SpreadsheetEditorScreen::_showSheetManager()
{
    global::AppFrame *frame = global::AppFrame::of(this);
    if (!frame)
        return;
    auto *manager = new SheetManagerDialog(m_tabs);
    QPointer<global::BottomSheet> sheet = frame->showBottomSheet(manager, this);
    // Switching closes the sheet, as the user then wants to see the grid; renaming and deleting
    // leave it open for further changes. The pointer is guarded because the sheet can be closed in
    // other ways first.
    connect(manager, &SheetManagerDialog::switchRequested, this, [this, sheet](int index) {
        _switchTab(index);
        if (sheet)
            sheet->dismiss();
    });
    connect(manager,
            &SheetManagerDialog::renameRequested,
            this,
            &SpreadsheetEditorScreen::_showRenameDialog);
    connect(
        manager, &SheetManagerDialog::deleteRequested, this, &SpreadsheetEditorScreen::_deleteTab);
}

void SpreadsheetEditorScreen::_showRenameDialog(int index)
{
    // The index comes from a signal and is checked before it is used to read the list.
    if (index < 0 || index >= m_tabs->rowCount())
        return;
    auto *dialog = new RenameSheetDialog(m_tabs->tabs()[index].name(), this);
    // The tab is found again by its sheet when the name comes back, in case tabs moved.
    const std::shared_ptr<SpreadsheetState> sheet = m_tabs->tabs()[index].state();
    // The name is applied only if the index still leads to the same sheet. If tab 1 of three is
    // being renamed and tab 0 goes away meanwhile, index 1 holds another sheet and the name is
    // dropped. Holding the shared pointer keeps the old sheet alive, so a new one cannot appear at
    // its address and pass the test.
    connect(dialog, &RenameSheetDialog::renamed, this, [this, index, sheet](const QString &name) {
        if (index < m_tabs->rowCount() && m_tabs->tabs()[index].state() == sheet)
            _renameTab(index, name);
    });
    dialog->open();
}

// ---- view ----

void SpreadsheetEditorScreen::_toggleTheme()
{
    m_darkMode = !m_darkMode;
    applyTheme();
}

void SpreadsheetEditorScreen::_toggleRibbon()
{
    m_ribbonShown = !m_ribbonShown;
    m_ribbon->setVisible(m_ribbonShown);
    // The toggle's arrow, tooltip and accessible name depend on whether the ribbon is shown, and
    // applyTheme is where they are set.
    applyTheme();
}

void SpreadsheetEditorScreen::_toggleCommentsPanel()
{
    m_commentsPanelShown = !m_commentsPanelShown;
    // Shows or hides the panel as well as placing it, since the room available has a say in its
    // visibility.
    placeFloatingParts();
}

void SpreadsheetEditorScreen::applyStyleSheet()
{
    const bool dark = m_darkMode;
    // Setting a style sheet makes Qt restyle the child widgets too, which is costly. applyTheme
    // also runs when just the ribbon is toggled, so an unchanged theme returns here.
    if (m_styledDark == dark)
        return;
    m_styledDark = dark;
    const QString page = dark ? QStringLiteral("#121212") : QStringLiteral("#FFFFFF");
    const QString panel = dark ? QStringLiteral("#2C2C2C") : QStringLiteral("#F5F5F5");
    const QString text = SheetLook::text(dark).name();
    const QString border = SheetLook::border(dark).name();
    const global::Theme::Colors &colors = global::Theme::colors();
    const QString accent = SheetLook::accent(dark).name();
    // The markers follow the order of the arguments below: page, panel, text, border, accent,
    // hover colour, toggle colour. Adding one means adding a marker with the next number. They are
    // filled in a single arg call, so a value is not searched for markers in its turn.
    setStyleSheet(
        QStringLiteral(
            "#spreadsheetEditor { background: %1; }"
            "#sheetTitleBar { background: %2; border-bottom: 1px solid %4; }"
            "#sheetTitle { color: %3; }"
            "#titleButton { color: %5; background: transparent; border: none; padding: 6px 10px;"
            " border-radius: 8px; font-weight: 600; }"
            "#titleButton:hover { background: %6; }"
            "#titleButton:disabled { color: #9E9E9E; }"
            "#gridFooter { background: %2; border-top: 1px solid %4; }"
            "#gridFooter QLabel { color: %3; }"
            "#ribbonToggle { background: %7; border-radius: 24px; border: none; }"
            // The grid keeps its own light look in both themes.
            "#sheetGrid { background: white; color: black; gridline-color: #E0E0E0;"
            " border: none; selection-background-color: #D6E6F7; selection-color: black; }"
            "#sheetGrid QHeaderView::section { background: #F5F5F5; color: #212121;"
            " border: none; border-right: 1px solid #E0E0E0; border-bottom: 1px solid #E0E0E0;"
            " padding: 4px; font-weight: 600; }")
            .arg(page,
                 panel,
                 text,
                 border,
                 accent,
                 dark ? QStringLiteral("#3A3A3A") : colors.primaryContainer.name(),
                 dark ? QStringLiteral("#1565C0") : colors.primary.name()));
}

// Brings the style sheet, the icons and the three bars into line with m_darkMode and
// m_ribbonShown. It can be called again at any time after the constructor has made the widgets,
// and should follow a change to either flag.
void SpreadsheetEditorScreen::applyTheme()
{
    applyStyleSheet();
    const bool dark = m_darkMode;
    const QColor icon =
        dark ? QColor(global::Theme::Shade::grey200) : QColor(global::Theme::Shade::grey800);
    const QColor accentColor = SheetLook::accent(dark);
    m_backButton->setIcon(global::IconFont::icon(QStringLiteral("arrow-left"), icon, 22));
    m_importButton->setIcon(
        global::IconFont::icon(QStringLiteral("download"), accentColor, kTitleIconSize));
    m_exportButton->setIcon(
        global::IconFont::icon(QStringLiteral("content-save"), accentColor, kTitleIconSize));
    m_saveToCloudButton->setIcon(
        global::IconFont::icon(QStringLiteral("cloud-upload"), accentColor, kTitleIconSize));
    const QString toggleIcon =
        m_ribbonShown ? QStringLiteral("arrow-up") : QStringLiteral("arrow-down");
    // Drawn on a worker at the size the buttons paint them, until the screen is shown.
    global::IconFont::drawAhead({{QStringLiteral("plus"), icon, m_addRowButton->iconSize().width()},
                                 {toggleIcon, Qt::white, m_ribbonToggle->iconSize().width()}});
    m_addRowButton->setIcon(global::IconFont::icon(QStringLiteral("plus"), icon, 20));
    const QString toggleText =
        m_ribbonShown ? QStringLiteral("Hide Ribbon") : QStringLiteral("Show Ribbon");
    m_ribbonToggle->setToolTip(toggleText);
    m_ribbonToggle->setAccessibleName(toggleText);
    m_ribbonToggle->setIcon(global::IconFont::icon(toggleIcon, Qt::white, 24));
    m_ribbon->setDark(dark);
    m_formulaBar->setDark(dark);
    m_tabsBar->setDark(dark);
}

// ---- files ----

void SpreadsheetEditorScreen::setLoading(bool loading)
{
    // Repeated calls with the same value stop here, so loadingChanged is sent once per change.
    if (m_loading == loading)
        return;
    m_loading = loading;
    // A count of 1 means that the editor page stands alone. The loading page is added behind it
    // once and kept, which makes index 0 the editor and index 1 the loading page from then on.
    if (loading && m_body->count() == 1)
        m_body->addWidget(makeLoadingPage(m_body));
    m_body->setCurrentIndex(loading ? 1 : 0);
    m_importButton->setEnabled(!loading);
    m_exportButton->setEnabled(!loading);
    Q_EMIT loadingChanged(loading);
}

// Runs as a coroutine on the screen: pick a file, convert its sheets, then swap the tabs.
// Cancelling the pick leaves the tabs alone, and so does a failure while converting, since they
// are replaced after the last wait.
QCoro::Task<> SpreadsheetEditorScreen::_importFromExcel()
{
    if (m_loading)
        co_return;
    // The screen can be destroyed while the coroutine is suspended. The pointer turns null then,
    // so it is tested after a wait before a member is used.
    QPointer<SpreadsheetEditorScreen> self(this);
    setLoading(true);
    try {
        const std::optional<global::PickedFile> picked =
            co_await m_picker->pickContent(this, kXlsxPick);
        if (self && picked) {
            QList<SpreadsheetTab> imported =
                co_await SpreadsheetFileService::importTabs(picked->requireContent());
            // Tabs and name change together, only once every sheet converted.
            if (self) {
                // The export is given this name later on.
                self->m_importedFileName = picked->name;
                // The sheets shown until now are freed on a worker: a sheet of 100,000 rows
                // takes a tenth of a second to free, a frozen window on this thread.
                QList<SpreadsheetTab> previous = self->m_tabs->tabs();
                // The copy in previous still shares the old sheets, so replacing the tabs does not
                // free them on this thread; the worker drops that copy afterwards.
                self->m_tabs->replaceTabs(std::move(imported));
                global::startOnWorker([previous = std::move(previous)]() mutable {
                    previous.clear();
                    return true;
                });
            }
        }
    } catch (...) {
        // fileFailureText rethrows the current exception to read it, so it has to be called inside
        // this catch block.
        if (self)
            self->showMessage(fileFailureText(QStringLiteral("Import error: ")), true);
    }
    // Placed after the try block so that success, cancelling and failure alike end the loading
    // state; otherwise both buttons would stay disabled.
    if (self)
        self->setLoading(false);
}

QCoro::Task<> SpreadsheetEditorScreen::_exportToExcel()
{
    if (m_loading)
        co_return;
    QPointer<SpreadsheetEditorScreen> self(this);
    setLoading(true);
    try {
        // The members are read as arguments before the first wait; what follows the wait goes
        // through self, as in the import.
        const QString path = co_await SpreadsheetFileService::exportTabs(
            m_tabs->tabs(), m_importedFileName, m_exportFolder);
        if (self)
            self->showMessage(QStringLiteral("Exported to ") + path);
    } catch (...) {
        if (self)
            self->showMessage(fileFailureText(QStringLiteral("Export error: ")), true);
    }
    if (self)
        self->setLoading(false);
}

} // namespace pelorin::doc
