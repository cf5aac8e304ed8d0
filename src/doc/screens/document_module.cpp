/*
 * Builds a scrolling page of documents and turns clicks and keys on them into changes of one
 * in-memory list, m_documents. The model holds only a sorted copy, so a change is made in
 * m_documents, usually found by id, and showList then refills the model and has layoutView resize
 * the view. Painted buttons and keyboard shortcuts meet in onAction, which passes a copy of the
 * entry to the matching handler. The bottom sheets share one pointer, m_sheet, so a handler can
 * dismiss whichever is open.
 */
#include "doc/screens/document_module.h"

#include "doc/screens/rename_document_dialog.h"
#include "doc/widgets/document_list_model.h"
#include "doc/widgets/quick_access_card.h"
#include "global/services/api_config.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/avatar.h"
#include "global/widgets/bottom_room.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/breakpoints.h"
#include "global/widgets/desktop_actions.h"
#include "global/widgets/file_picker.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/icon_tool_button.h"
#include "global/widgets/list_layout.h"
#include "global/widgets/page_scroll_area.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/popup_placement.h"
#include "global/widgets/row_controls.h"
#include "global/widgets/see_through_list.h"
#include "global/widgets/sheet_option_button.h"
#include "global/widgets/shimmer_add_button.h"
#include "global/widgets/theme.h"
#include "global/widgets/window_size_watch.h"
#include "platform/date_format/clock.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace pelorin::doc {

namespace {

constexpr int kPagePadding = 12;
constexpr int kQuickRowHeight = 140;
// Width divided by height: layoutView divides a card's width by it, so a card 283 wide becomes 332
// tall.
constexpr qreal kCardRatio = 0.85;
constexpr int kSortSheetHeight = 200;

// Details leaves the switch by break and shares the final return, so the function yields an icon
// for any value. Without a default label, the compiler can warn when a new mode is not handled
// here.
QString viewModeIcon(ViewMode mode)
{
    switch (mode) {
    case ViewMode::grid:
        return QStringLiteral("view-grid");
    case ViewMode::table:
        return QStringLiteral("table");
    case ViewMode::details:
        break;
    }
    return QStringLiteral("view-list");
}

QAbstractButton *
sheetOption(const QString &icon, const QString &title, const QString &subtitle, QWidget *parent)
{
    return new global::SheetOptionButton(icon, title, subtitle, parent);
}

} // namespace

DocumentModule::DocumentModule(QWidget *parent,
                               std::unique_ptr<global::FilePicker> picker,
                               std::shared_ptr<global::DesktopActions> desktop)
    : QWidget(parent)
    , m_picker(picker ? std::move(picker) : std::make_unique<global::FilePicker>())
    , m_desktop(desktop ? std::move(desktop) : std::make_shared<global::DesktopActions>())
{
    setObjectName(QStringLiteral("documentsHome"));
    setAccessibleName(QStringLiteral("Documents"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildTopBar());

    m_scroll = global::makePageScrollArea(this);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    // Room at the end for the add button over the last row.
    column->setContentsMargins(kPagePadding, 0, kPagePadding, kPagePadding);
    column->setSpacing(8);
    column->addWidget(buildQuickAccessRow());

    m_model = new DocumentListModel(this);
    m_delegate = new DocumentDelegate(this);
    m_view = new QListView(content);
    m_view->setObjectName(QStringLiteral("documentList"));
    m_view->setAccessibleName(QStringLiteral("Documents"));
    m_view->setAccessibleDescription(
        QStringLiteral("Enter opens a card, the menu key shows more actions, Ctrl+L copies the "
                       "link, Ctrl+Shift+S shares, Ctrl+U uploads a local file to the cloud"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);
    m_view->setFrameShape(QFrame::NoFrame);
    // Both scroll bars are off because layoutView makes the view as tall as all its rows; the
    // page's scroll area does the scrolling.
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setMouseTracking(true);
    // Lets the view reuse one item's size for all of them, so the entries of a layout must share
    // one size. layoutView relies on the same rule when it multiplies a row height by the number
    // of rows.
    m_view->setUniformItemSizes(true);
    m_view->setMovement(QListView::Static);
    m_view->setResizeMode(QListView::Adjust);
    global::setSeeThrough(m_view);
    // Returns true for the keys it acts on and false for the rest. Enter counts only in the grid,
    // whatever the modifiers, while the letter shortcuts compare the modifiers exactly:
    // Ctrl+Shift+L does not copy a link.
    new global::RowControls(m_view, {}, [this](int row, const QRect &, const QKeyEvent &key) {
        if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
            && m_viewMode == ViewMode::grid) {
            onAction(row, DocumentDelegate::Action::open);
            return true;
        }
        if (global::RowControls::isMenuKey(key)) {
            onAction(row, DocumentDelegate::Action::more);
            return true;
        }
        // The painted buttons of the entry, from the keyboard.
        if (key.modifiers() == Qt::ControlModifier && key.key() == Qt::Key_L) {
            onAction(row, DocumentDelegate::Action::copyLink);
            return true;
        }
        if (key.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
            && key.key() == Qt::Key_S) {
            onAction(row, DocumentDelegate::Action::share);
            return true;
        }
        if (key.modifiers() == Qt::ControlModifier && key.key() == Qt::Key_U) {
            onAction(row, DocumentDelegate::Action::upload);
            return true;
        }
        return false;
    });
    // The grid's column width follows the window's width, not the page's.
    new global::WindowSizeWatch(this, [this] { layoutView(); });
    // Clicks on the painted buttons take the same route as the keys above, so both end in onAction
    // with a row and an action.
    connect(m_delegate, &DocumentDelegate::actionTriggered, this, &DocumentModule::onAction);
    column->addWidget(m_view);
    column->addStretch(1);
    // The scroll area takes ownership of content here; it was created without a parent.
    m_scroll->setWidget(content);
    layout->addWidget(m_scroll, 1);

    m_addButton = new global::ShimmerAddButton(QStringLiteral("New Document"), this);
    // The last cards scroll out from under the button.
    global::BottomRoom::keep(m_scroll, global::ShimmerAddButton::clearance);
    connect(m_addButton, &QAbstractButton::clicked, this, &DocumentModule::_showNewDocumentModal);

    m_entrance = new QVariantAnimation(this);
    m_entrance->setDuration(500);
    m_entrance->setStartValue(0.0);
    m_entrance->setEndValue(1.0);
    // OutBack runs past the end value before settling, so the scale is briefly above 1 and the
    // cards swing slightly over their full size.
    m_entrance->setEasingCurve(QEasingCurve::OutBack);
    connect(m_entrance, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_delegate->setEntranceScale(value.toReal());
        // The scale lives in the delegate and no model data changes with it, so the view has to be
        // told to repaint at each step.
        m_view->viewport()->update();
    });
    // Set before the animation starts, so the first paint does not depend on the delegate's own
    // initial scale.
    m_delegate->setEntranceScale(0.0);
    m_entrance->start();

    m_documents = CloudDocument::demoDocuments(platform::Clock::current().now());
    // Comes last because it uses the model, the delegate, the view and the view mode button, and
    // shows the documents stored just above. Before this call the list is empty.
    setViewMode(ViewMode::grid);
}

DocumentModule::~DocumentModule() = default;

QWidget *DocumentModule::buildTopBar()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(4);
    row->addStretch(1);
    m_viewModeButton =
        global::makeIconToolButton(QStringLiteral("View mode"), viewModeIcon(m_viewMode), bar);
    // The menu opens on press, so the button needs no clicked handler; the style sheet below
    // removes the arrow Qt would draw for the menu.
    m_viewModeButton->setPopupMode(QToolButton::InstantPopup);
    m_viewModeButton->setStyleSheet(
        QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    m_viewModeMenu = new QMenu(m_viewModeButton);
    global::keepMenuInsideWindow(m_viewModeMenu);
    const std::pair<QString, ViewMode> modes[] = {
        {QStringLiteral("Grid View"), ViewMode::grid},
        {QStringLiteral("Table View"), ViewMode::table},
        {QStringLiteral("Details View"), ViewMode::details}};
    for (const auto &[text, mode] : modes) {
        QAction *action = m_viewModeMenu->addAction(text);
        // A copy for the lambda to keep: mode refers into the local array, which is gone by the
        // time a menu entry is chosen.
        const ViewMode chosen = mode;
        connect(action, &QAction::triggered, this, [this, chosen]() { setViewMode(chosen); });
    }
    m_viewModeButton->setMenu(m_viewModeMenu);
    row->addWidget(m_viewModeButton);
    m_sortButton = global::makeIconToolButton(QStringLiteral("Sort"), QStringLiteral("sort"), bar);
    connect(m_sortButton, &QToolButton::clicked, this, &DocumentModule::_showSortOptions);
    row->addWidget(m_sortButton);
    m_uploadButton = global::makeIconToolButton(
        QStringLiteral("Upload Files"), QStringLiteral("cloud-upload"), bar);
    // The returned task is dropped on purpose: a QCoro coroutine starts at once and carries on
    // without its task object.
    connect(m_uploadButton, &QToolButton::clicked, this, [this]() { _handleCloudUpload(); });
    row->addWidget(m_uploadButton);
    return bar;
}

QWidget *DocumentModule::buildQuickAccessRow()
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("quickAccess"));
    scroll->setAccessibleName(QStringLiteral("Quick access"));
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFixedHeight(kQuickRowHeight);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row widens with the scroll area, and the stretch at its end then keeps the cards to the
    // left. When the page is narrower than the cards need, the row keeps its minimum width and
    // scrolls sideways.
    scroll->setWidgetResizable(true);
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 4, 12, 12);
    layout->setSpacing(16);
    struct Card
    {
        QString title;
        QString count;
        QString icon;
        QRgb from;
        QRgb to;
    };
    const Card cards[] = {
        {QStringLiteral("Recent"),
         QStringLiteral("15"),
         QStringLiteral("history"),
         0xFF6366F1,
         0xFF8B5CF6},
        {QStringLiteral("My Files"),
         QStringLiteral("234"),
         QStringLiteral("folder-account"),
         0xFF3B82F6,
         0xFF60A5FA},
        {QStringLiteral("Shared"),
         QStringLiteral("32"),
         QStringLiteral("account-multiple"),
         0xFF10B981,
         0xFF34D399},
        {QStringLiteral("Starred"),
         QStringLiteral("9"),
         QStringLiteral("star-circle"),
         0xFFF59E0B,
         0xFFFBBF24},
    };
    for (const Card &card : cards)
        layout->addWidget(
            new QuickAccessCard(card.title, card.count, card.icon, card.from, card.to, row));
    layout->addStretch(1);
    scroll->setWidget(row);
    return scroll;
}

int DocumentModule::gridMaxColumnWidth() const
{
    return global::Breakpoints::isAtLeast(window()->width(), global::Breakpoints::medium) ? 350
                                                                                          : 280;
}

// Stores the mode before anything else, since updateViewModeIcon, showList and layoutView read
// m_viewMode. The delegate keeps a mode of its own, so the two must change together: go through
// this method and do not assign m_viewMode directly.
void DocumentModule::setViewMode(ViewMode mode)
{
    m_viewMode = mode;
    m_delegate->setViewMode(mode);
    global::ListLayout::apply(m_view, mode == ViewMode::grid);
    if (mode == ViewMode::grid)
        m_view->viewport()->setCursor(Qt::PointingHandCursor);
    else
        m_view->viewport()->unsetCursor();
    updateViewModeIcon();
    showList();
}

// Only the shown order changes; m_documents keeps its own order, and the key stays in force for
// later calls of showList.
void DocumentModule::setSortKey(const QString &key)
{
    m_sortKey = key;
    showList();
}

void DocumentModule::updateViewModeIcon()
{
    m_viewModeButton->setIcon(global::IconFont::icon(
        viewModeIcon(m_viewMode), global::Theme::colors().onSurfaceVariant, 22));
}

// Must follow every change to m_documents, because the model works on a sorted copy and would
// otherwise go on showing the old entries. The layout is redone as well, since the view's fixed
// height depends on the number of rows.
void DocumentModule::showList()
{
    m_model->setRecords(CloudDocument::sorted(m_documents, m_sortKey));
    layoutView();
}

// Sizes the view to hold all its rows. Grid example, taking a gap of 16, a viewport 924 wide in a
// window of at least that width, and 7 documents: width is 900 and inner 884, and 884 / (350 + 16)
// rounds up to 3 columns. Cells are 899 / 3 = 299 wide and int(283 / 0.85) + 16 = 348 tall. The 7
// documents need (7 + 2) / 3 = 3 rows, so the view is 1044 tall.
void DocumentModule::layoutView()
{
    const int width = std::max(m_scroll->viewport()->width() - 2 * kPagePadding, 1);
    const int count = int(m_model->rowCount());
    int height = 0;
    if (m_viewMode == ViewMode::grid) {
        const int gap = DocumentDelegate::gridGap;
        const int inner = std::max(width - gap, 1);
        const int columns = std::max(1, int(std::ceil(inner / double(gridMaxColumnWidth() + gap))));
        // A pixel short of the width: the view wraps a row that fills it exactly.
        const int cellWidth = (width - 1) / columns;
        // The cell includes the gap, so the gap is taken off before the ratio is applied to the
        // card and added back afterwards.
        const int cellHeight = int((cellWidth - gap) / kCardRatio) + gap;
        const QSize cell(cellWidth, cellHeight);
        // The delegate and the view must get the same cell size, or the painted cards would not
        // match the places the view gives them.
        m_delegate->setGridCell(cell);
        m_view->setGridSize(cell);
        // Integer division rounded up, so a last row that is only partly filled still gets its
        // full height; with no documents the result is 0.
        height = ((count + columns - 1) / columns) * cellHeight;
    } else if (m_viewMode == ViewMode::table) {
        height = count * DocumentDelegate::tableRowHeight;
    } else {
        height = count * DocumentDelegate::detailsHeight;
    }
    m_view->setFixedHeight(height);
    // Lays the items out now, with the new sizes, and does not wait for the view to do it later.
    m_view->doItemsLayout();
    m_view->viewport()->update();
}

// Ids have to be unique because the handlers find entries by them: renaming and uploading stop at
// the first match, and deleting removes every match.
QSet<QString> DocumentModule::takenIds() const
{
    QSet<QString> ids;
    for (const CloudDocument &document : m_documents)
        ids.insert(document.id);
    return ids;
}

// The entry goes to the front of the stored list, but where it appears is decided by the sort in
// showList.
void DocumentModule::insertFront(const CloudDocument &document)
{
    m_documents.prepend(document);
    showList();
}

void DocumentModule::showMessage(const QString &text)
{
    global::AppFrame::showMessage(this, text);
}

// The sheets of this page open through here, with m_sheet as their single slot. It is a QPointer
// and turns null once the sheet is destroyed, which is why it is tested before each dismiss.
global::BottomSheet *DocumentModule::showSheet(QWidget *content)
{
    return global::BottomSheet::replace(m_sheet, this, content);
}

void DocumentModule::_showNewDocumentModal()
{
    QVBoxLayout *column = nullptr;
    QWidget *page = global::BottomSheet::page(QStringLiteral("New document"), &column);
    // Builds one option of the sheet: a button on the page whose click runs the given action. The
    // connection has this module as its context, so it ends with the module.
    const auto add = [this, page, column](const QString &icon,
                                          const QString &title,
                                          const QString &subtitle,
                                          std::function<void()> action) {
        QAbstractButton *option = sheetOption(icon, title, subtitle, page);
        connect(option, &QAbstractButton::clicked, this, std::move(action));
        column->addWidget(option);
    };
    add(QStringLiteral("note"),
        QStringLiteral("Open an Existing File"),
        QStringLiteral("Open an existing document on your laptop on Pelorin Drive"),
        [this]() { _createNewDocument(DocumentType::text); });
    add(QStringLiteral("note"),
        QStringLiteral("Document"),
        QStringLiteral("Rich text with collaborative editing"),
        [this]() { _createNewDocument(DocumentType::text); });
    add(QStringLiteral("table-large"),
        QStringLiteral("Spreadsheet"),
        QStringLiteral("Smart tables with formulas"),
        [this]() { _createNewSheet(); });
    add(QStringLiteral("file-presentation-box"),
        QStringLiteral("Presentation"),
        QStringLiteral("Dynamic slides with transitions"),
        [this]() { _createNewDocument(DocumentType::presentation); });
    showSheet(page);
}

// Dismisses the sheet, stores the entry and only then emits the signal, so the list is already up
// to date when the editor covers the home. One reading of the clock serves both the id and the
// entry's date. The entry starts as a cloud document, so it has no local path.
void DocumentModule::_createNewDocument(DocumentType type)
{
    if (m_sheet)
        m_sheet->dismiss();
    const QDateTime now = platform::Clock::current().now();
    insertFront({CloudDocument::newId(now, takenIds()),
                 CloudDocument::untitledName(type),
                 type,
                 now,
                 true,
                 std::nullopt,
                 QStringLiteral("0 MB"),
                 QStringLiteral("My Documents")});
    Q_EMIT openDocumentEditorRequested();
}

// Same order of steps as _createNewDocument, but with the type fixed and the other signal, which
// DocEntryPage answers by opening a spreadsheet editor.
void DocumentModule::_createNewSheet()
{
    if (m_sheet)
        m_sheet->dismiss();
    const QDateTime now = platform::Clock::current().now();
    insertFront({CloudDocument::newId(now, takenIds()),
                 CloudDocument::untitledName(DocumentType::spreadsheet),
                 DocumentType::spreadsheet,
                 now,
                 true,
                 std::nullopt,
                 QStringLiteral("0 MB"),
                 QStringLiteral("My Documents")});
    Q_EMIT openSpreadsheetEditorRequested();
}

QCoro::Task<> DocumentModule::_handleCloudUpload()
{
    return global::FilePicker::pickFilesInto(
        this, *m_picker, [this](const QList<global::PickedFile> &files) {
            // Collected inside the callback, not before the dialog opens, so entries added while
            // the user was choosing are counted too.
            QSet<QString> taken = takenIds();
            QList<CloudDocument> added;
            for (const global::PickedFile &file : files) {
                const QDateTime now = platform::Clock::current().now();
                // A picked file starts as a local entry: the cloud flag is false and its path is
                // kept. That flag is what lets _handleSingleUpload act on it later.
                CloudDocument document{CloudDocument::newId(now, taken),
                                       file.name,
                                       CloudDocument::typeFromExtension(file.path),
                                       now,
                                       false,
                                       file.path,
                                       QStringLiteral("Unknown"),
                                       QStringLiteral("Local Files")};
                // Files of one batch can get the same clock time. Adding each id at once makes the
                // next newId call see it: with two files, the second is checked against the first,
                // although neither is in m_documents yet.
                taken.insert(document.id);
                added.append(document);
            }
            // The batch is added in one go, so the model is refilled and laid out once, not once
            // per file.
            m_documents.append(added);
            showList();
        });
}

void DocumentModule::_handleSingleUpload(const CloudDocument &document)
{
    // An entry already in the cloud is left as it is, and no message appears.
    if (document.isCloud)
        return;
    // The argument is a copy, so changing it would not reach the list; the stored entry is looked
    // up by id. If the id is no longer there, nothing changes and no message appears.
    for (CloudDocument &stored : m_documents) {
        if (stored.id != document.id)
            continue;
        // The arguments are the name and the cloud flag; an empty one means no change, so here
        // only the flag is set.
        stored = stored.copyWith(std::nullopt, true);
        showList();
        showMessage(QStringLiteral("Uploaded ") + document.name + QStringLiteral(" to cloud"));
        return;
    }
}

void DocumentModule::_copyDocumentLink(const CloudDocument &document)
{
    // For an entry with id 42 the link is the share address followed by /doc/42, so the configured
    // address should not end with a slash.
    const QString link =
        global::ApiConfig::documentsShareUrl() + QStringLiteral("/doc/") + document.id;
    m_desktop->copyText(link);
    showMessage(QStringLiteral("Link copied: ") + link);
}

void DocumentModule::_showShareModal(const CloudDocument &document)
{
    QVBoxLayout *column = nullptr;
    QWidget *page = global::BottomSheet::page(QStringLiteral("Share"), &column);
    column->setSpacing(8);
    auto *headline =
        global::makeLabel(QStringLiteral("Share \"%1\"").arg(document.name), page, true);
    headline->setFont(global::Theme::font(14, QFont::Bold));
    column->addWidget(headline);
    auto *facts = new QHBoxLayout;
    facts->setSpacing(24);
    facts->addWidget(global::makeLabel(QStringLiteral("Folder: ") + document.folder, page));
    facts->addWidget(global::makeLabel(QStringLiteral("Size: ") + document.size, page));
    facts->addStretch(1);
    column->addLayout(facts);
    auto *search = new QLineEdit(page);
    search->setPlaceholderText(QStringLiteral("Search contacts"));
    search->setAccessibleName(QStringLiteral("Search contacts"));
    column->addWidget(search);
    // Each pass makes one row: number 2 gives the initials U2 and the label User 2. The accessible
    // name tells apart buttons that all read Share. The click handler captures number by value and
    // leaves the sheet open, so several rows can be used in turn.
    for (int number = 1; number <= 5; ++number) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        auto *avatar = new global::Avatar(36, page);
        avatar->setInitials(QStringLiteral("U%1").arg(number), global::Theme::colors().primary);
        avatar->setAccessibleName(QStringLiteral("User %1").arg(number));
        row->addWidget(avatar);
        row->addWidget(global::makeLabel(QStringLiteral("User %1").arg(number), page), 1);
        auto *share = new QPushButton(QStringLiteral("Share"), page);
        share->setAccessibleName(QStringLiteral("Share with User %1").arg(number));
        global::Theme::setButtonVariant(share, global::Theme::ButtonVariant::Tonal);
        connect(share, &QPushButton::clicked, this, [this, number]() {
            showMessage(QStringLiteral("Shared with User %1").arg(number));
        });
        row->addWidget(share);
        column->addLayout(row);
    }
    // The sheet pointer is tested first, because showSheet may hand back null.
    if (global::BottomSheet *sheet = showSheet(page))
        sheet->setDraggable(true);
}

void DocumentModule::_showDocumentOptions(const CloudDocument &document)
{
    QVBoxLayout *column = nullptr;
    QWidget *page = global::BottomSheet::page(QStringLiteral("Document options"), &column);
    QAbstractButton *rename =
        sheetOption(QStringLiteral("pencil"), QStringLiteral("Rename"), {}, page);
    // Captures the document by value: the reference points to a local copy in onAction, which no
    // longer exists when the option is clicked.
    connect(rename, &QAbstractButton::clicked, this, [this, document]() {
        if (m_sheet)
            m_sheet->dismiss();
        _renameDocument(document);
    });
    column->addWidget(rename);
    QAbstractButton *remove =
        sheetOption(QStringLiteral("delete"), QStringLiteral("Delete"), {}, page);
    // Has no dismiss of its own because _deleteDocument closes the sheet first.
    connect(
        remove, &QAbstractButton::clicked, this, [this, document]() { _deleteDocument(document); });
    column->addWidget(remove);
    showSheet(page);
}

void DocumentModule::_renameDocument(const CloudDocument &document)
{
    auto *dialog = new RenameDocumentDialog(document.name, this);
    connect(dialog, &RenameDocumentDialog::renamed, this, [this, document](const QString &name) {
        _updateDocumentName(document, name);
    });
    // open returns at once and does not wait for the user. The new name arrives later through the
    // renamed signal, so the lambda holds its own copy of the document.
    dialog->open();
}

// Searches by id because the entry may have moved or gone while the dialog was open; if it is
// gone, the name is dropped silently. The name is stored as given, without any check here.
void DocumentModule::_updateDocumentName(const CloudDocument &document, const QString &name)
{
    for (CloudDocument &stored : m_documents) {
        if (stored.id == document.id) {
            stored = stored.copyWith(name, std::nullopt);
            showList();
            return;
        }
    }
}

void DocumentModule::_deleteDocument(const CloudDocument &document)
{
    // Tests the pointer, so the method also works when it is called with no sheet open.
    if (m_sheet)
        m_sheet->dismiss();
    m_documents.removeIf(
        [&document](const CloudDocument &stored) { return stored.id == document.id; });
    showList();
}

void DocumentModule::_showSortOptions()
{
    QVBoxLayout *column = nullptr;
    QWidget *page = global::BottomSheet::page(QStringLiteral("Sort"), &column);
    const std::pair<QString, QString> keys[] = {
        {QStringLiteral("Sort by Name"), QStringLiteral("name")},
        {QStringLiteral("Sort by Date"), QStringLiteral("date")}};
    for (const auto &[text, key] : keys) {
        QAbstractButton *option = sheetOption(key == u"name" ? QStringLiteral("sort-alphabetical")
                                                             : QStringLiteral("sort-descending"),
                                              text,
                                              {},
                                              page);
        // A copy for the lambda, since key refers into the local array. The value goes to
        // CloudDocument::sorted by way of m_sortKey, so the strings in the array must be ones it
        // understands.
        const QString chosen = key;
        connect(option, &QAbstractButton::clicked, this, [this, chosen]() {
            setSortKey(chosen);
            if (m_sheet)
                m_sheet->dismiss();
        });
        column->addWidget(option);
    }
    // The sheet gets a fixed height below; the stretch takes up the spare room and keeps the
    // options at the top.
    column->addStretch(1);
    if (global::BottomSheet *sheet = showSheet(page))
        sheet->setPanelHeight(kSortSheetHeight);
}

// The row is a position in the sorted model, not in m_documents, so the entry must be read from
// the model. A row outside the model, such as -1, is ignored.
void DocumentModule::onAction(int row, DocumentDelegate::Action action)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Held by value because a handler may call showList, which replaces the model's records while
    // the document is still in use; _handleSingleUpload reads its name after that.
    const CloudDocument document = m_model->recordAt(row);
    switch (action) {
    case DocumentDelegate::Action::open:
        Q_EMIT openDocumentEditorRequested();
        break;
    case DocumentDelegate::Action::upload:
        _handleSingleUpload(document);
        break;
    case DocumentDelegate::Action::copyLink:
        _copyDocumentLink(document);
        break;
    case DocumentDelegate::Action::share:
        _showShareModal(document);
        break;
    case DocumentDelegate::Action::more:
        _showDocumentOptions(document);
        break;
    }
}

void DocumentModule::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The add button is not part of any layout, so it has to be moved by hand at each resize and
    // raised to stay above the scroll area. The list is laid out again because its columns depend
    // on the new width.
    m_addButton->placeInCorner();
    m_addButton->raise();
    layoutView();
}

void DocumentModule::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Places the button again when the page is shown, so its position does not rest on a resize
    // event alone.
    m_addButton->placeInCorner();
    m_addButton->raise();
}

} // namespace pelorin::doc
