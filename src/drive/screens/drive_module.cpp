/*
 * Runs the drive page: a section sidebar, a header, a grid or list of items, and the sheets and
 * dialogs that act on them. Code that changes m_items, m_bin, m_section or m_viewMode ends in
 * showItems(), which filters the records into the model, refreshes the header and lays out the
 * view. Width changes go from resizeEvent() through applyWidth(), which docks the sidebar or makes
 * it a drawer. Opening a folder puts a FolderView on the stack in place of the home page. Uploads
 * and sync runs wait on the file picker and finish later.
 */
#include "drive/screens/drive_module.h"

#include "drive/screens/drive_name_dialog.h"
#include "drive/screens/folder_view.h"
#include "drive/widgets/drive_item_delegate.h"
#include "drive/widgets/drive_item_list_model.h"
#include "global/utils/sleep_while_alive.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/drawer_panel.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/icon_tool_button.h"
#include "global/widgets/list_layout.h"
#include "global/widgets/long_press_detector.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/row_controls.h"
#include "global/widgets/sheet_option_button.h"
#include "global/widgets/shimmer_add_button.h"
#include "global/widgets/theme.h"
#include "platform/date_format/clock.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>
#include <cmath>

namespace pelorin::drive {

namespace {

// Colours the drive names.
constexpr QRgb kSidebarBackground = 0xFFF2EFFF;
constexpr QRgb kAvatarBackground = 0xFF044895;

constexpr int kTileMaxWidth = 200;
constexpr qreal kTileRatio = 0.9;

struct Section
{
    const char *title;
    const char *icon;
};

// The titles double as keys: selectSection() stores one in m_section, categoryFromTab() turns it
// into a category, and showItems() and updateHeader() compare it with "Bin" and "Home". A section
// whose title is changed here alone no longer finds its items.
constexpr Section kSections[] = {
    {"Home", "home"},
    {"Starred", "star"},
    {"My Cloud", "cloud"},
    {"Synced", "sync"},
    {"Bin", "delete"},
    {"Shared With Me", "share-variant"},
};

QPixmap avatarPixmap(qreal ratio)
{
    constexpr int side = 36;
    // The pixmap has side * ratio real pixels but is painted in logical units: at ratio 2 it is 72
    // pixels wide and the circle still spans 36. The icon's offset of 7 centres it, (36 - 22) / 2.
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kAvatarBackground));
    painter.drawEllipse(0, 0, side, side);
    painter.drawPixmap(QRect(7, 7, 22, 22),
                       global::IconFont::pixmap(QStringLiteral("account"), Qt::white, 22, ratio));
    return pixmap;
}

} // namespace

// Takes ownership of picker; without one it makes a plain FilePicker. The widgets are built before
// the first selectSection() at the end, as that call reaches the sidebar buttons, the header, the
// model and the view.
DriveModule::DriveModule(QWidget *parent, std::unique_ptr<global::FilePicker> picker)
    : QWidget(parent)
    , m_picker(picker ? std::move(picker) : std::make_unique<global::FilePicker>())
{
    setObjectName(QStringLiteral("drivePage"));
    setAccessibleName(QStringLiteral("Drive"));
    // A QWidget subclass paints a style sheet background only with this attribute. The id
    // selectors below keep the white from spreading to the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#drivePage { background: white; }"
                                 "#driveSidebar { background: %1; }")
                      .arg(QColor::fromRgba(kSidebarBackground).name()));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack);

    m_home = new QWidget(m_stack);
    auto *row = new QHBoxLayout(m_home);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // buildSidebar() and buildHeader() parent their widgets to m_home and m_content, so those two
    // must exist first.
    m_sidebar = buildSidebar();
    row->addWidget(m_sidebar);
    m_content = new QWidget(m_home);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());

    m_model = new DriveItemListModel(this);
    m_delegate = new DriveItemDelegate(this);
    // The margins around the grid or list: a scroll area's own contents margins do not move
    // its viewport.
    auto *holder = new QWidget(m_content);
    m_viewMargins = new QVBoxLayout(holder);
    m_view = new QListView(holder);
    m_viewMargins->addWidget(m_view);
    m_view->setObjectName(QStringLiteral("driveItems"));
    m_view->setAccessibleName(QStringLiteral("Items"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setMouseTracking(true);
    m_view->setUniformItemSizes(true);
    m_view->setMovement(QListView::Static);
    m_view->setResizeMode(QListView::Adjust);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The viewport changes width by itself when the scroll bar comes or goes; eventFilter() then
    // lays the grid out again.
    m_view->viewport()->installEventFilter(this);
    new global::RowControls(m_view, {}, [this](int current, const QRect &, const QKeyEvent &key) {
        if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
            _handleItemAction(m_model->recordAt(current));
            return true;
        }
        if (!global::RowControls::isMenuKey(key))
            return false;
        _showContextMenu(m_model->recordAt(current));
        return true;
    });
    connect(m_delegate, &DriveItemDelegate::openRequested, this, [this](int at) {
        if (at < m_model->rowCount())
            _handleItemAction(m_model->recordAt(at));
    });
    connect(m_delegate, &DriveItemDelegate::menuRequested, this, [this](int at) {
        if (at < m_model->rowCount())
            _showContextMenu(m_model->recordAt(at));
    });
    // Takes a point in viewport coordinates, which is what a scroll area's
    // customContextMenuRequested carries and indexAt() expects. A point on no item opens nothing.
    const auto menuAt = [this](const QPoint &at) {
        const QModelIndex index = m_view->indexAt(at);
        if (index.isValid())
            _showContextMenu(m_model->recordAt(index.row()));
    };
    connect(m_view, &QListView::customContextMenuRequested, this, menuAt);
    auto *longPress = new global::LongPressDetector(m_view->viewport());
    connect(longPress, &global::LongPressDetector::longPressed, this, menuAt);
    column->addWidget(holder, 1);
    row->addWidget(m_content, 1);
    m_stack->addWidget(m_home);

    // The drawer's dimmed backdrop; a click on it closes the drawer.
    m_scrim = new QWidget(m_home);
    m_scrim->setAttribute(Qt::WA_StyledBackground);
    m_scrim->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 90);"));
    m_scrim->installEventFilter(this);
    m_scrim->hide();

    // A child of the module rather than of m_home, so it floats over the stack; it is raised after
    // resizes and has to be hidden by hand while a folder is open.
    m_addButton = new global::ShimmerAddButton(QStringLiteral("Create"), this);
    connect(m_addButton, &QAbstractButton::clicked, this, &DriveModule::_showCreationMenu);

    m_items = DriveItem::demoItems(platform::Clock::current().now());
    selectSection(m_section);
}

DriveModule::~DriveModule() = default;

global::DrawerPanel *DriveModule::buildSidebar()
{
    // In a narrow window a drawer over the page, keeping the keyboard while open.
    auto *sidebar = new global::DrawerPanel(m_home);
    connect(sidebar, &global::DrawerPanel::closeRequested, this, [this] { setDrawerOpen(false); });
    sidebar->setObjectName(QStringLiteral("driveSidebar"));
    sidebar->setAccessibleName(QStringLiteral("Sections"));
    sidebar->setAttribute(Qt::WA_StyledBackground);
    sidebar->setFixedWidth(sidebarWidth);
    auto *column = new QVBoxLayout(sidebar);
    column->setContentsMargins(8, 16, 8, 16);
    column->setSpacing(2);
    for (const Section &section : kSections) {
        const QString title = QString::fromUtf8(section.title);
        auto *button = new QPushButton(title, sidebar);
        button->setAccessibleName(title);
        button->setCheckable(true);
        // Exclusive among buttons of the same parent, so the section buttons must all stay direct
        // children of the sidebar.
        button->setAutoExclusive(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setIcon(global::IconFont::icon(
            QString::fromUtf8(section.icon), global::Theme::colors().onSurfaceVariant, 22));
        button->setIconSize(QSize(22, 22));
        global::Theme::setButtonVariant(button, global::Theme::ButtonVariant::Text);
        button->setStyleSheet(
            QStringLiteral("QPushButton { text-align: left; padding: 10px 12px; color: %1; }"
                           "QPushButton:checked { background: %2; }")
                .arg(global::Theme::colors().onSurface.name(),
                     QColor(global::Theme::Shade::grey300).name()));
        // clicked fires for user presses but not for setChecked(), so selectSection() can check
        // the button without being called again.
        connect(button, &QPushButton::clicked, this, [this, title]() { selectSection(title); });
        m_sectionButtons.append(button);
        column->addWidget(button);
    }
    column->addSpacing(8);
    auto *divider = new QFrame(sidebar);
    divider->setFrameShape(QFrame::HLine);
    // A flat line in the kit's divider colour, not the platform's sunken one.
    divider->setFrameShadow(QFrame::Plain);
    divider->setStyleSheet(
        QStringLiteral("color: %1;").arg(global::Theme::colors().outlineVariant.name()));
    column->addWidget(divider);
    column->addSpacing(8);
    auto *storage = global::makeLabel(QStringLiteral("40GB of 100GB used"), sidebar);
    storage->setContentsMargins(12, 0, 12, 0);
    column->addWidget(storage);
    auto *buy = new QPushButton(QStringLiteral("Buy More Storage"), sidebar);
    global::Theme::setButtonVariant(buy, global::Theme::ButtonVariant::Filled);
    connect(buy, &QPushButton::clicked, this, [this]() {
        showMessage(QStringLiteral("Buy more storage clicked"));
    });
    column->addWidget(buy);
    column->addStretch(1);
    return sidebar;
}

QWidget *DriveModule::buildHeader()
{
    auto *header = new QWidget(m_content);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(12, 8, 16, 8);
    row->setSpacing(8);
    m_menuButton =
        global::makeIconToolButton(QStringLiteral("Open sections"), QStringLiteral("menu"), header);
    connect(m_menuButton, &QToolButton::clicked, this, [this]() { setDrawerOpen(true); });
    row->addWidget(m_menuButton);
    row->addStretch(1);
    m_viewToggle = global::makeIconToolButton(
        QStringLiteral("List view"), QStringLiteral("view-list"), header);
    connect(m_viewToggle, &QToolButton::clicked, this, &DriveModule::toggleViewMode);
    row->addWidget(m_viewToggle);
    m_syncIndicator = global::makeIconToolButton(
        QStringLiteral("No sync runs"), QStringLiteral("cloud-check"), header);
    // Wide enough for the badge, which has no layout and sits at a fixed place: from x 32 to 48
    // within the 52 pixels. Its radius of 8 is half its side and makes it round.
    m_syncIndicator->setFixedWidth(52);
    row->addWidget(m_syncIndicator);
    m_syncBadge = new QLabel(m_syncIndicator);
    m_syncBadge->setAlignment(Qt::AlignCenter);
    m_syncBadge->setFont(global::Theme::font(7.5, QFont::Bold));
    m_syncBadge->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 8px;")
                                   .arg(global::Theme::colors().error.name()));
    m_syncBadge->setGeometry(32, 6, 16, 16);
    m_syncBadge->hide();
    auto *avatar = new QLabel(header);
    avatar->setPixmap(avatarPixmap(devicePixelRatioF()));
    avatar->setAccessibleName(QStringLiteral("Profile"));
    row->addWidget(avatar);
    return header;
}

QPushButton *DriveModule::sectionButton(const QString &title) const
{
    for (QPushButton *button : m_sectionButtons) {
        if (button->text() == title)
            return button;
    }
    return nullptr;
}

void DriveModule::selectSection(const QString &title)
{
    m_section = title;
    if (QPushButton *button = sectionButton(title))
        button->setChecked(true);
    // Closing follows the window's width, not the page's.
    if (m_drawerOpen && window()->width() < sidebarBreakpoint)
        setDrawerOpen(false);
    showItems();
}

void DriveModule::toggleViewMode()
{
    m_viewMode = m_viewMode == u"grid" ? QStringLiteral("list") : QStringLiteral("grid");
    showItems();
}

// Rebuilds the visible list from m_items or m_bin; call it after a change to them, the section or
// the view mode. The bin is shown whole, whatever categories its items came from. The delegate and
// the view switch layout before the records arrive, and layoutView() comes last to size the cells.
void DriveModule::showItems()
{
    QList<DriveItem> shown;
    if (m_section == u"Bin") {
        shown = m_bin;
    } else {
        const QString category = DriveItem::categoryFromTab(m_section);
        for (const DriveItem &item : std::as_const(m_items)) {
            if (item.category == category)
                shown.append(item);
        }
    }
    const bool isGrid = m_viewMode == u"grid";
    m_delegate->setGrid(isGrid);
    global::ListLayout::apply(m_view, isGrid);
    m_view->viewport()->setCursor(Qt::PointingHandCursor);
    m_model->setRecords(shown);
    updateHeader();
    layoutView();
}

void DriveModule::layoutView()
{
    const bool isGrid = m_viewMode == u"grid";
    // 24 around the grid (the tiles keep half their gap each), 16 around the list.
    const int margin = isGrid ? 24 - DriveItemDelegate::gridGap / 2 : 16;
    // New margins reach the viewport when the layout next runs, so the width read below may still
    // be the old one; the resize that follows brings eventFilter() back here. Setting equal
    // margins changes nothing, so this does not go round in circles.
    m_viewMargins->setContentsMargins(margin, margin, margin, margin);
    if (!isGrid)
        return;
    const int gap = DriveItemDelegate::gridGap;
    // Short of the width by the scroll bar's room and two pixels: the view wraps a row that
    // fills it exactly, and a scroll bar showing later must not push a tile to the next row.
    const int bar = m_view->verticalScrollBar()->isVisible()
                        ? 0
                        : m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_view);
    const int width = std::max(m_view->viewport()->width() - bar - 2, 1);
    // Rounds up, adding a column rather than stretching tiles far past kTileMaxWidth. Supposing a
    // gap of 16 and a width of 1000, (1000 - 16) / (200 + 16) is 4.56, so there are 5 columns of
    // 200. The max keeps one column when the width is no more than the gap, where the division
    // below would otherwise be by zero.
    const int columns = std::max(1, int(std::ceil((width - gap) / double(kTileMaxWidth + gap))));
    const int cellWidth = width / columns;
    // The cell includes the gap, so it comes off before the ratio applies and goes back on after:
    // with a gap of 16, a cell 200 wide holds a tile 184 wide and 204 high, and is itself 220
    // high.
    const QSize cell(cellWidth, int((cellWidth - gap) / kTileRatio) + gap);
    m_delegate->setGridCell(cell);
    m_view->setGridSize(cell);
    m_view->doItemsLayout();
}

void DriveModule::updateHeader()
{
    const bool isGrid = m_viewMode == u"grid";
    // The toggle shows the layout a press switches to.
    const QString name = isGrid ? QStringLiteral("List view") : QStringLiteral("Grid view");
    m_viewToggle->setToolTip(name);
    m_viewToggle->setAccessibleName(name);
    m_viewToggle->setIcon(
        global::IconFont::icon(isGrid ? QStringLiteral("view-list") : QStringLiteral("view-grid"),
                               global::Theme::colors().onSurfaceVariant,
                               22));
    // Home hides the toggle but still follows m_viewMode, so it shows the layout last chosen in
    // another section.
    m_viewToggle->setVisible(m_section != u"Home");
    // Counts the runs started, finished ones included, as their entries stay in m_syncRuns.
    const int runs = int(m_syncRuns.size());
    m_syncIndicator->setIcon(
        global::IconFont::icon(runs == 0 ? QStringLiteral("cloud-check") : QStringLiteral("sync"),
                               global::Theme::colors().onSurfaceVariant,
                               22));
    const QString status =
        runs == 0 ? QStringLiteral("No sync runs") : QStringLiteral("Sync runs: %1").arg(runs);
    m_syncIndicator->setToolTip(status);
    m_syncIndicator->setAccessibleName(status);
    m_syncBadge->setText(QString::number(runs));
    m_syncBadge->setVisible(runs > 0);
}

void DriveModule::setDrawerOpen(bool open)
{
    // Both flags compare the old state with the request, so they are worked out before
    // m_drawerOpen changes. Opening an already open drawer does not slide it again, and a docked
    // sidebar ignores the request.
    const bool opening = open && !m_docked && !m_drawerOpen;
    const QWidget *focused = QApplication::focusWidget();
    const bool closingWithFocus =
        !open && m_drawerOpen && focused && m_sidebar->isAncestorOf(focused);
    m_drawerOpen = open && !m_docked;
    // Closed from inside, the drawer gives the keyboard back to the button that opens it.
    if (closingWithFocus)
        m_menuButton->setFocus(Qt::OtherFocusReason);
    // Hiding a widget that has the focus makes Qt pass the focus on by its own rules, so it was
    // moved above, before applyWidth() hides the drawer.
    applyWidth();
    if (!opening)
        return;
    // Slides in from the left.
    auto *slide = new QPropertyAnimation(m_sidebar, "pos", m_sidebar);
    slide->setDuration(200);
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->setStartValue(QPoint(-sidebarWidth, 0));
    slide->setEndValue(QPoint(0, 0));
    slide->start(QAbstractAnimation::DeleteWhenStopped);
    if (QPushButton *current = sectionButton(m_section))
        current->setFocus();
}

// Turns the width into one of two layouts: at sidebarBreakpoint or above, the sidebar is a column
// beside the content; below it, a drawer laid over the page. It runs on each resize, so both
// branches must bear being repeated.
void DriveModule::applyWidth()
{
    m_docked = width() >= sidebarBreakpoint;
    // Docking forgets an open drawer, so a window made narrow again starts with it closed.
    if (m_docked)
        m_drawerOpen = false;
    auto *row = static_cast<QHBoxLayout *>(m_home->layout());
    if (m_docked) {
        // Inserted only when absent, as a widget already in the row keeps its place; position 0
        // puts it left of the content.
        if (row->indexOf(m_sidebar) < 0)
            row->insertWidget(0, m_sidebar);
        m_sidebar->show();
        m_sidebar->setTrapsKeyboard(false);
        m_scrim->hide();
    } else {
        // Out of the layout, the sidebar stays a child of m_home and is placed by hand. The scrim
        // is raised first and the sidebar after it, so the drawer lies over its backdrop.
        row->removeWidget(m_sidebar);
        m_scrim->setGeometry(m_home->rect());
        m_scrim->setVisible(m_drawerOpen);
        m_scrim->raise();
        m_sidebar->setGeometry(0, 0, sidebarWidth, m_home->height());
        m_sidebar->setVisible(m_drawerOpen);
        m_sidebar->setTrapsKeyboard(true);
        m_sidebar->raise();
    }
    m_menuButton->setVisible(!m_docked);
}

void DriveModule::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The sidebar is docked or released first, as that decides how much width is left for the grid
    // that layoutView() measures.
    applyWidth();
    m_addButton->placeInCorner();
    m_addButton->raise();
    layoutView();
}

bool DriveModule::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scrim && event->type() == QEvent::MouseButtonRelease) {
        setDrawerOpen(false);
        return true;
    }
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        layoutView();
    return QWidget::eventFilter(watched, event);
}

void DriveModule::showMessage(const QString &text)
{
    global::AppFrame::showMessage(this, text);
}

// The item menu, the share sheet and the creation menu all pass through here and share m_sheet, so
// their buttons have one pointer to test and dismiss.
global::BottomSheet *DriveModule::showSheet(QWidget *content)
{
    return global::BottomSheet::replace(m_sheet, this, content);
}

void DriveModule::addSheetEntry(QVBoxLayout *column,
                                const QString &icon,
                                const QString &text,
                                std::function<void()> action)
{
    auto *button = new global::SheetOptionButton(icon, text, {}, column->parentWidget());
    // Every entry closes its sheet first.
    connect(button, &QAbstractButton::clicked, this, [this, action = std::move(action)]() {
        // Dismissing must come before action(): Share opens a new sheet in m_sheet, which would be
        // closed at once in the other order.
        if (m_sheet)
            m_sheet->dismiss();
        action();
    });
    column->addWidget(button);
}

void DriveModule::_handleItemAction(const DriveItem &item)
{
    if (!item.isFolder) {
        showMessage(QStringLiteral("Opening file: ") + item.name);
        return;
    }
    closeFolder();
    m_folder = new FolderView(item.name, m_stack);
    // Queued, because closeFolder() takes the view off the stack and schedules its deletion; this
    // way it runs from the event loop after the view's own handler has returned.
    connect(m_folder,
            &FolderView::backRequested,
            this,
            &DriveModule::closeFolder,
            Qt::QueuedConnection);
    m_stack->addWidget(m_folder);
    m_stack->setCurrentWidget(m_folder);
    m_addButton->hide();
    m_folder->backButton()->setFocus();
}

void DriveModule::closeFolder()
{
    // With no folder open there is nothing to do, which lets _handleItemAction() call this before
    // each new folder and so keep at most one FolderView.
    if (!m_folder)
        return;
    m_stack->setCurrentWidget(m_home);
    m_addButton->show();
    m_stack->removeWidget(m_folder);
    // The view is deleted from the event loop, while the pointer is cleared at once so that a
    // second call stops at the check above.
    m_folder->deleteLater();
    m_folder = nullptr;
    m_view->setFocus();
}

void DriveModule::_showContextMenu(const DriveItem &item)
{
    QVBoxLayout *column = nullptr;
    QWidget *page = global::BottomSheet::page(item.name, &column);
    const auto add =
        [this, column](const QString &icon, const QString &text, std::function<void()> action) {
            addSheetEntry(column, icon, text, std::move(action));
        };
    // Each entry holds its own copy of item, because it runs after this method has returned and
    // the reference may no longer be valid by then.
    add(QStringLiteral("pencil"), QStringLiteral("Rename"), [this, item]() {
        showMessage(QStringLiteral("Rename ") + item.name);
    });
    add(QStringLiteral("share-variant"), QStringLiteral("Share"), [this, item]() {
        _showShareModal(item);
    });
    if (!item.isFolder) {
        add(QStringLiteral("open-in-new"), QStringLiteral("Open With"), [this, item]() {
            showMessage(QStringLiteral("Opening with external app: ") + item.name);
        });
    }
    add(QStringLiteral("delete"), QStringLiteral("Delete"), [this, item]() { _deleteItem(item); });
    showSheet(page);
}

// Matches by id, not by content: of the demo's three like-looking starred folders, only the chosen
// one moves.
void DriveModule::_deleteItem(const DriveItem &item)
{
    m_items.removeIf([&item](const DriveItem &stored) { return stored.id == item.id; });
    // Deleting from the Bin section finds the item here already, so it stays there once and is not
    // added again.
    const bool inBin = std::any_of(m_bin.cbegin(), m_bin.cend(), [&item](const DriveItem &stored) {
        return stored.id == item.id;
    });
    if (!inBin)
        m_bin.append(item);
    showItems();
    showMessage(QStringLiteral("Moved to Bin: ") + item.name);
}

void DriveModule::_showShareModal(const DriveItem &item)
{
    QVBoxLayout *column = nullptr;
    QWidget *page = global::BottomSheet::page(QStringLiteral("Share"), &column);
    column->setSpacing(12);
    auto *title = global::makeLabel(QStringLiteral("Share \"%1\"").arg(item.name), page, true);
    title->setFont(global::Theme::font(15, QFont::Bold));
    column->addWidget(title);
    auto *email = new QLineEdit(page);
    email->setPlaceholderText(QStringLiteral("Enter email address"));
    email->setAccessibleName(QStringLiteral("Enter email address"));
    column->addWidget(email);
    auto *byEmail = new QPushButton(QStringLiteral("Share via Email"), page);
    global::Theme::setButtonVariant(byEmail, global::Theme::ButtonVariant::Filled);
    connect(byEmail, &QPushButton::clicked, this, [this, item, email]() {
        // Read before the sheet is dismissed, since the field belongs to the sheet's page.
        const QString address = email->text();
        if (m_sheet)
            m_sheet->dismiss();
        showMessage(QStringLiteral("Shared ") + item.name + QStringLiteral(" with ") + address);
    });
    column->addWidget(byEmail);
    auto *link = new QPushButton(QStringLiteral("Copy Shareable Link"), page);
    global::Theme::setButtonVariant(link, global::Theme::ButtonVariant::Outlined);
    connect(link, &QPushButton::clicked, this, [this, item]() {
        if (m_sheet)
            m_sheet->dismiss();
        showMessage(QStringLiteral("Shareable link copied for ") + item.name);
    });
    column->addWidget(link);
    showSheet(page);
}

void DriveModule::_showCreationMenu()
{
    QVBoxLayout *column = nullptr;
    QWidget *page = global::BottomSheet::page(QStringLiteral("Create"), &column);
    const auto add =
        [this, column](const QString &icon, const QString &text, std::function<void()> action) {
            addSheetEntry(column, icon, text, std::move(action));
        };
    add(QStringLiteral("folder-plus"), QStringLiteral("New Folder"), [this]() {
        _createNewFolder();
    });
    add(QStringLiteral("note-plus"), QStringLiteral("New File"), [this]() { _createNewFile(); });
    // The returned task is dropped; a QCoro task starts at the call and runs on without anyone
    // holding it.
    add(QStringLiteral("upload"), QStringLiteral("Upload Files"), [this]() { _uploadFiles(); });
    add(QStringLiteral("sync"), QStringLiteral("Sync Local Folder"), [this]() {
        _syncLocalFolder();
    });
    showSheet(page);
}

// Includes the bin, whose items keep their ids. Were a new item given a binned id, _deleteItem()
// would take it from m_items and, finding that id in the bin, not add it there.
QSet<QString> DriveModule::takenIds() const
{
    QSet<QString> ids;
    for (const DriveItem &item : m_items)
        ids.insert(item.id);
    for (const DriveItem &item : m_bin)
        ids.insert(item.id);
    return ids;
}

void DriveModule::appendItem(DriveItem item)
{
    m_items.append(std::move(item));
    showItems();
}

// Serves both creation entries; isFolder picks the labels, the size text and the icon. New items
// go to "mycloud", so they show up at once only while My Cloud is selected.
void DriveModule::openNameDialog(bool isFolder)
{
    auto *dialog = new DriveNameDialog(
        isFolder ? QStringLiteral("Create New Folder") : QStringLiteral("Create New File"),
        isFolder ? QStringLiteral("Folder Name") : QStringLiteral("File Name"),
        this);
    connect(dialog, &DriveNameDialog::created, this, [this, isFolder](const QString &name) {
        const QDateTime now = platform::Clock::current().now();
        appendItem({DriveItem::newId(now, takenIds()),
                    name,
                    isFolder,
                    now,
                    isFolder ? QStringLiteral("0 MB") : QStringLiteral("0 KB"),
                    SyncStatus::synced,
                    isFolder ? QStringLiteral("folder") : QStringLiteral("file"),
                    QColor::fromRgba(0xFF448AFF),
                    QStringLiteral("mycloud")});
    });
    dialog->open();
}

void DriveModule::_createNewFolder()
{
    openNameDialog(true);
}

void DriveModule::_createNewFile()
{
    openNameDialog(false);
}

QCoro::Task<> DriveModule::_uploadFiles()
{
    return global::FilePicker::pickFilesInto(
        this, *m_picker, [this](const QList<global::PickedFile> &files) {
            // Extended with each file, since one pick can add several within a millisecond: two
            // files at 5000 ms get the ids 5000 and 5001. The view is refreshed once, after the
            // last file, rather than through appendItem() for each.
            QSet<QString> taken = takenIds();
            for (const global::PickedFile &file : files) {
                const QDateTime now = platform::Clock::current().now();
                DriveItem item{DriveItem::newId(now, taken),
                               file.name,
                               false,
                               now,
                               DriveItem::megabytesText(file.size),
                               SyncStatus::synced,
                               QStringLiteral("file"),
                               QColor::fromRgba(0xFF448AFF),
                               QStringLiteral("mycloud")};
                taken.insert(item.id);
                m_items.append(item);
            }
            showItems();
        });
}

QCoro::Task<> DriveModule::_syncLocalFolder()
{
    // The page can be destroyed during a co_await below. self then turns null, so it must be
    // tested after each wait before a member is touched.
    QPointer<DriveModule> self(this);
    try {
        const std::optional<QString> folder = co_await m_picker->pickFolder(this);
        if (!self || !folder)
            co_return;
        // The run's key is its start time to the microsecond (the clock gives milliseconds),
        // bumped past a run that started within the same microsecond.
        const QDateTime start = platform::Clock::current().now();
        QString key;
        for (int micro = 0;; ++micro) {
            // A run started at 10:20:30.123 gets a key ending in 30.123000; a second one in the
            // same millisecond finds that taken and ends in 30.123001.
            key = start.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))
                  + QStringLiteral("%1").arg(micro, 3, 10, QLatin1Char('0'));
            if (!self->m_syncRuns.contains(key))
                break;
        }
        self->m_syncRuns.insert(key, SyncSession{*folder, 0, SyncStatus::syncing});
        self->updateHeader();
        // Eleven steps of 0.1 as doubles: 0, 0.1, 0.2, 0.30000000000000004...
        for (double step = 0; step <= 1; step += 0.1) {
            const bool alive =
                co_await global::sleepWhileAlive(self, std::chrono::milliseconds(300));
            if (!alive || !self)
                co_return;
            // Looked up anew after each wait, as other runs may have joined m_syncRuns meanwhile.
            // Eleven waits of 300 ms make about 3.3 seconds. The last step is 0.9999999999999999
            // through rounding, so a finished run is known by its status, not by a progress of 1.
            self->m_syncRuns[key].progress = std::clamp(step, 0.0, 1.0);
        }
        self->m_syncRuns[key].status = SyncStatus::synced;
        self->updateHeader();
    } catch (const std::exception &error) {
        if (self)
            global::AppFrame::showMessage(
                self, QString::fromUtf8(error.what()), global::MessageKind::Error);
    }
}

} // namespace pelorin::drive
