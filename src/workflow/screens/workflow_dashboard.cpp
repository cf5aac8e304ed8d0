/*
 * Drives a scrolling page with a grid of template cards above a list of workflow cards, and two
 * layers over it: the editor sheet and the builder. The constructor builds both sections before it
 * connects the model, whose signals then keep the header's count and the list's height current. A
 * save, a toggle or a delete goes through the model, and the view follows. A save also dismisses
 * the sheet and opens the builder, which hides the page beneath until its back callback closes it.
 * Resizes of the page or window run layoutTemplates, which places and sizes the template cards.
 */
#include "workflow_dashboard.h"

#include "global/widgets/app_frame.h"
#include "global/widgets/bottom_room.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/breakpoints.h"
#include "global/widgets/confirm_dialog.h"
#include "global/widgets/focus_rules.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/icon_tool_button.h"
#include "global/widgets/page_scroll_area.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/row_controls.h"
#include "global/widgets/see_through_list.h"
#include "global/widgets/shimmer_add_button.h"
#include "global/widgets/theme.h"
#include "global/widgets/window_size_watch.h"
#include "platform/date_format/clock.h"
#include "workflow/widgets/builder_canvas.h"
#include "workflow/widgets/template_card.h"
#include "workflow/widgets/workflow_card_delegate.h"
#include "workflow_builder_screen.h"
#include "workflow_editor.h"
#include "workflow_list_model.h"

#include <QBoxLayout>
#include <QFocusEvent>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QLoggingCategory>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVariantAnimation>

namespace pelorin::workflow {

namespace {
Q_LOGGING_CATEGORY(lcWorkflow, "pelorin.workflow")

constexpr int pagePadding = 20;
constexpr int gridSpacing = 16;
constexpr int gridAnimationMs = 300;
const QColor accent(WorkflowCardDelegate::accent);
} // namespace

WorkflowDashboard::WorkflowDashboard(QWidget *parent)
    : QWidget(parent)
    , m_templates(WorkflowTemplate::all())
    , m_workflows(new WorkflowListModel(Workflow::builtIns(platform::Clock::current().now()), this))
{
    // The template cards, made as the grid is laid out, come before the list below them.
    global::FocusRules::keepReadingOrder(this);
    setObjectName(QStringLiteral("workflowDashboard"));
    setAccessibleName(tr("Workflows"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = global::makePageScrollArea(this);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(pagePadding, pagePadding, pagePadding, pagePadding);
    column->setSpacing(12);
    column->addWidget(buildTemplateGrid());
    column->addSpacing(12);
    column->addWidget(buildWorkflowList());
    column->addStretch(1);
    m_scroll->setWidget(content);
    layout->addWidget(m_scroll);

    // A child of the page rather than of the scrolled content, so it stays put while the cards
    // move; no layout holds it, and placeInCorner positions it.
    m_addButton = new global::ShimmerAddButton(tr("New Workflow"), this);
    // The last cards scroll out from under the button.
    global::BottomRoom::keep(m_scroll, global::ShimmerAddButton::clearance);
    connect(m_addButton, &QAbstractButton::clicked, this, [this]() { showWorkflowEditor(); });

    connect(m_workflows, &WorkflowListModel::activeCountChanged, this, [this]() {
        updateWorkflowsHeader();
    });
    connect(m_workflows, &QAbstractItemModel::rowsInserted, this, [this]() { fitListHeight(); });
    connect(m_workflows, &QAbstractItemModel::rowsRemoved, this, [this]() { fitListHeight(); });
    // The model got its first rows in its own constructor, before these connections existed, so
    // the header and the height are set once by hand.
    updateWorkflowsHeader();
    fitListHeight();
}

WorkflowDashboard::~WorkflowDashboard() = default;

int WorkflowDashboard::templateColumns() const
{
    return global::Breakpoints::isAtLeast(window()->width(), global::Breakpoints::medium) ? 2 : 1;
}

QString WorkflowDashboard::workflowsHeaderText() const
{
    return m_workflowsHeader->text();
}

void WorkflowDashboard::showWorkflowEditor(std::optional<Workflow> workflow,
                                           std::optional<WorkflowTemplate> workflowTemplate)
{
    global::AppFrame *frame = global::AppFrame::of(this);
    if (!frame) {
        qCWarning(lcWorkflow) << "no application frame to open the editor in";
        return;
    }
    // Kept for the saved handler: a finished Workflow does not tell whether it was made new or
    // edited, and saveWorkflow has to choose between append and replace.
    const bool isEdit = workflow.has_value();
    auto *editor = new WorkflowEditor(std::move(workflow), std::move(workflowTemplate));
    m_editor = editor;
    global::BottomSheet *sheet = frame->showBottomSheet(editor, this);
    // The sheet may be gone by the time saved arrives, so the handler holds a guarded pointer and
    // skips the dismissal when it is null.
    QPointer<global::BottomSheet> guard = sheet;
    connect(editor, &WorkflowEditor::closeRequested, sheet, &global::BottomSheet::dismiss);
    connect(editor, &WorkflowEditor::saved, this, [this, guard, isEdit](const Workflow &saved) {
        saveWorkflow(saved, isEdit);
        if (guard)
            guard->dismiss();
        setBuilderOpen(true);
    });
}

void WorkflowDashboard::toggleWorkflow(const QString &id)
{
    const int row = m_workflows->rowOf(id);
    if (row < 0)
        return;
    const Workflow &workflow = m_workflows->workflowAt(row);
    m_workflows->replace(workflow.copyWith(!workflow.isActive));
}

// Runs as a coroutine that starts at once and goes on when the caller drops the task, as the card
// menu does. The id is passed by value because the caller's string may be gone after the wait.
QCoro::Task<> WorkflowDashboard::deleteWorkflow(QString id)
{
    QPointer<WorkflowDashboard> self = this;
    try {
        const int row = m_workflows->rowOf(id);
        if (row < 0)
            co_return;
        if (m_workflows->workflowAt(row).isDefault) {
            showNotification(tr("Default workflows cannot be deleted"));
            co_return;
        }
        const bool confirmed = co_await global::ConfirmDialog::ask(
            this, tr("Confirm Delete"), tr("Are you sure you want to delete this workflow?"));
        // The page may have been destroyed while the dialog was open, so self is tested before any
        // member is touched.
        if (!self || !confirmed)
            co_return;
        // Works by id, since the row found before the dialog may have shifted meanwhile; every row
        // with this id goes.
        m_workflows->removeAll(id);
        showNotification(tr("Workflow deleted"));
    } catch (const std::exception &error) {
        // The menu ignores the returned task, so an exception that got past here would reach
        // nobody; it ends in the log instead.
        qCWarning(lcWorkflow) << "deleting a workflow failed:" << error.what();
    }
}

void WorkflowDashboard::showNotification(const QString &text)
{
    global::AppFrame::showMessage(this, text);
}

void WorkflowDashboard::setBuilderOpen(bool open)
{
    if (open) {
        // Every opening makes a new, empty builder.
        delete m_builder;
        m_builder = new WorkflowBuilderScreen([this]() { setBuilderOpen(false); }, this);
        m_builder->setGeometry(rect());
        m_builder->show();
        m_builder->raise();
        // Focus moves to the canvas before the page is hidden; hiding the focused widget first
        // would make Qt pass the focus on to some other control.
        m_builder->canvas()->setFocus(Qt::OtherFocusReason);
        // The page under the builder is out of sight: none of its controls may take the keyboard.
        m_addButton->hide();
        m_scroll->hide();
        return;
    }
    m_scroll->show();
    if (m_builder) {
        m_builder->hide();
        // The close can come from the builder's own back callback, so the builder must outlive
        // this call: it is hidden now and deleted once control returns to the event loop.
        m_builder->deleteLater();
        // Cleared at once rather than when the deletion happens, so builder() reports null and a
        // quick reopening does not delete the old builder directly.
        m_builder = nullptr;
    }
    m_addButton->show();
    m_addButton->placeInCorner();
}

void WorkflowDashboard::openCardMenu(int row, QPoint globalPos)
{
    if (row < 0 || row >= m_workflows->rowCount())
        return;
    const Workflow workflow = m_workflows->workflowAt(row);
    if (m_cardMenu)
        m_cardMenu->close();
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(tr("Workflow menu"));
    // The actions hold the id, not the row, because rows can move while the menu is open; each
    // handler leads to a fresh lookup when triggered.
    const QString id = workflow.id;
    QAction *toggle =
        workflow.isActive
            ? menu->addAction(global::IconFont::icon(QStringLiteral("pause-circle")), tr("Pause"))
            : menu->addAction(global::IconFont::icon(QStringLiteral("play-circle")),
                              tr("Activate"));
    connect(toggle, &QAction::triggered, this, [this, id]() { toggleWorkflow(id); });
    if (!workflow.isDefault) {
        QAction *remove = menu->addAction(
            global::IconFont::icon(QStringLiteral("delete"), QColor(global::Theme::Shade::red500)),
            tr("Delete"));
        connect(remove, &QAction::triggered, this, [this, id]() { deleteWorkflow(id); });
    }
    QAction *edit = menu->addAction(global::IconFont::icon(QStringLiteral("pencil")), tr("Edit"));
    connect(edit, &QAction::triggered, this, [this, id]() {
        const int current = m_workflows->rowOf(id);
        if (current >= 0)
            showWorkflowEditor(m_workflows->workflowAt(current));
    });
    // The guarded pointer turns null by itself when the menu is deleted on close; popup returns at
    // once, so the menu outlives this call.
    m_cardMenu = menu;
    menu->popup(globalPos);
}

void WorkflowDashboard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_builder)
        m_builder->setGeometry(rect());
    m_addButton->placeInCorner();
    layoutTemplates();
}

void WorkflowDashboard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_addButton->placeInCorner();
}

// Sees the list's events before the list does and moves the current card on Tab and Shift+Tab.
// With three cards and row 1 current, Tab moves to row 2 and is consumed; a second Tab gives row
// 3, which is out of range, so the event goes on and focus can leave the list.
bool WorkflowDashboard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_list)
        return QWidget::eventFilter(watched, event);
    const int rows = m_workflows->rowCount();
    if (event->type() == QEvent::FocusIn && rows > 0 && !m_list->currentIndex().isValid()
        && static_cast<QFocusEvent *>(event)->reason() == Qt::BacktabFocusReason) {
        // Come back to from below: the last card first.
        m_list->setCurrentIndex(m_workflows->index(rows - 1));
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (!tab || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return QWidget::eventFilter(watched, event);
    const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
    const int row = m_list->currentIndex().row() + (back ? -1 : 1);
    // An invalid index has row -1, so Tab would compute row 0; the separate validity test leaves
    // that case to the list.
    if (!m_list->currentIndex().isValid() || row < 0 || row >= rows)
        return QWidget::eventFilter(watched, event);
    m_list->setCurrentIndex(m_workflows->index(row));
    return true;
}

// Returns the column so that the caller can add its content below the header; title may be empty
// when the text is set later through label.
QVBoxLayout *
WorkflowDashboard::buildSection(QWidget *section, const QString &title, QLabel **label, int spacing)
{
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    auto *header = new QWidget(section);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto *text = global::makeLabel(title, header);
    text->setFont(global::Theme::pixelFont(22, QFont::Bold));
    row->addWidget(text, 1);
    // The button only redraws the page.
    global::IconButtonLook look;
    look.color = accent;
    auto *refresh = global::makeIconButton(QStringLiteral("refresh"), tr("Refresh"), header, look);
    connect(refresh, &QToolButton::clicked, this, [this]() { update(); });
    row->addWidget(refresh);
    if (label)
        *label = text;
    column->addWidget(header);
    return column;
}

QWidget *WorkflowDashboard::buildTemplateGrid()
{
    auto *section = new QWidget;
    QVBoxLayout *column = buildSection(section, tr("Smart Templates"), nullptr, 12);

    m_templateGrid = new QWidget(section);
    m_templateGrid->setAccessibleName(tr("Smart Templates"));
    m_templateLayout = new QGridLayout(m_templateGrid);
    m_templateLayout->setContentsMargins(0, 0, 0, 0);
    m_templateLayout->setSpacing(gridSpacing);
    column->addWidget(m_templateGrid);
    m_gridAnimation = new QVariantAnimation(this);
    m_gridAnimation->setDuration(gridAnimationMs);
    m_gridAnimation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_gridAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_templateGrid->setFixedHeight(value.toInt());
    });

    m_moreTemplates = new QPushButton(tr("More Templates"), section);
    m_moreTemplates->setAccessibleName(tr("More Templates"));
    global::Theme::setButtonVariant(m_moreTemplates, global::Theme::ButtonVariant::Text);
    connect(m_moreTemplates, &QPushButton::clicked, this, &WorkflowDashboard::showMoreTemplates);
    column->addWidget(m_moreTemplates, 0, Qt::AlignHCenter);
    return section;
}

QWidget *WorkflowDashboard::buildWorkflowList()
{
    auto *section = new QWidget;
    QVBoxLayout *column = buildSection(section, QString(), &m_workflowsHeader, 8);

    m_list = new QListView(section);
    m_list->setObjectName(QStringLiteral("workflowList"));
    m_list->setAccessibleName(tr("Active Workflows"));
    m_list->setModel(m_workflows);
    m_list->setItemDelegate(new WorkflowCardDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    // The list does not scroll by itself: fitListHeight makes it tall enough for its rows, and the
    // page's scroll area does the scrolling.
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setUniformItemSizes(true);
    m_list->setMouseTracking(true);
    m_list->viewport()->setCursor(Qt::PointingHandCursor);
    global::setSeeThrough(m_list);
    // Three callbacks: one for the pointer, one for keys, and one naming the part of the row at a
    // point (1 for the menu button, 0 for the rest of the card, -1 outside). The button is tested
    // before the card, so a point in both counts as the button.
    new global::RowControls(
        m_list,
        [this](int row, const QRect &rowRect, QPoint at) {
            if (WorkflowCardDelegate::menuButtonRect(rowRect).contains(at))
                openCardMenu(row, m_list->viewport()->mapToGlobal(at));
            else if (WorkflowCardDelegate::cardRect(rowRect).contains(at))
                setBuilderOpen(true);
            return true;
        },
        [this](int row, const QRect &rowRect, const QKeyEvent &key) {
            if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
                setBuilderOpen(true);
                return true;
            }
            if (!global::RowControls::isMenuKey(key))
                return false;
            const QRect menu = WorkflowCardDelegate::menuButtonRect(rowRect);
            openCardMenu(row, m_list->viewport()->mapToGlobal(menu.bottomLeft()));
            return true;
        },
        [](int, const QRect &rowRect, QPoint at) {
            if (WorkflowCardDelegate::menuButtonRect(rowRect).contains(at))
                return 1;
            return WorkflowCardDelegate::cardRect(rowRect).contains(at) ? 0 : -1;
        });
    // Tab and Shift+Tab go from card to card before they leave the list; the page follows the
    // keyboard (KeyboardReveal, which BottomRoom starts).
    m_list->installEventFilter(this);
    // The grid's columns follow the window's width, not the page's.
    new global::WindowSizeWatch(this, [this] { layoutTemplates(); });
    column->addWidget(m_list);
    return section;
}

void WorkflowDashboard::showMoreTemplates()
{
    // Grows by up to 10 and stops at the number of templates: from 2, with 8 templates, it goes to
    // 8, not 12.
    m_visibleTemplateCount = std::min(m_visibleTemplateCount + 10, int(m_templates.size()));
    layoutTemplates();
}

void WorkflowDashboard::layoutTemplates()
{
    if (!m_templateLayout)
        return;
    const int visible = std::min(m_visibleTemplateCount, int(m_templates.size()));
    const int columns = templateColumns();
    // m_layoutColumns starts at 0, which no column count equals, so the first pass always places
    // the cards. Later passes skip this block unless the count or the columns changed.
    if (m_templateCards.size() != visible || columns != m_layoutColumns) {
        for (TemplateCard *card : std::as_const(m_templateCards))
            m_templateLayout->removeWidget(card);
        for (int i = int(m_templateCards.size()); i < visible; ++i) {
            auto *card = new TemplateCard(m_templates.at(i), m_templateGrid);
            connect(card, &TemplateCard::tapped, this, [this](const WorkflowTemplate &chosen) {
                showWorkflowEditor(std::nullopt, chosen);
            });
            m_templateCards.append(card);
        }
        // With two columns, card 3 goes to row 1, column 1; with one column, to row 3, column 0.
        for (int i = 0; i < visible; ++i)
            m_templateLayout->addWidget(m_templateCards.at(i), i / columns, i % columns);
        for (int c = 0; c < 2; ++c)
            m_templateLayout->setColumnStretch(c, c < columns ? 1 : 0);
        m_layoutColumns = columns;
    }
    m_moreTemplates->setVisible(m_visibleTemplateCount < m_templates.size());

    // Cells keep their ratio (3.5 : 1 in two columns, 2 : 1 in one, at most the window's width
    // less 40 wide) but never get too low for their text.
    const int available = m_scroll->viewport()->width() - 2 * pagePadding;
    const int windowLimit = window()->width() - 40;
    // With a viewport 800 wide and two columns, available is 760, a cell is (760 - 16) / 2 = 372
    // wide and int(372 / 3.5) = 106 high, unless the text minimum is larger.
    int cellWidth = columns == 2 ? (available - gridSpacing) / 2 : std::min(available, windowLimit);
    // A very small viewport can make the width zero or negative; 1 keeps the sizes valid.
    cellWidth = std::max(cellWidth, 1);
    const qreal ratio = columns == 2 ? 3.5 : 2.0;
    const int cellHeight = std::max(int(cellWidth / ratio), TemplateCard::minimumContentHeight);
    for (TemplateCard *card : std::as_const(m_templateCards)) {
        card->setFixedHeight(cellHeight);
        card->setMaximumWidth(cellWidth);
    }
    // Rounds up: 3 cards in 2 columns give (3 + 1) / 2 = 2 rows, and so one gap between them.
    const int rows = (visible + columns - 1) / columns;
    const int target = rows * cellHeight + std::max(0, rows - 1) * gridSpacing;
    const int current = m_templateGrid->height();
    // Jumps straight to the target when the page is not visible, when the height is already right,
    // or when it was not fixed before: a maximum of QWIDGETSIZE_MAX means that no setFixedHeight
    // has run yet.
    if (!isVisible() || current == target || m_templateGrid->maximumHeight() == QWIDGETSIZE_MAX) {
        m_gridAnimation->stop();
        m_templateGrid->setFixedHeight(target);
        return;
    }
    // A resize during the animation can ask for the same target again; restarting would draw the
    // movement out, so the running one goes on.
    if (m_gridAnimation->state() == QAbstractAnimation::Running
        && m_gridAnimation->endValue().toInt() == target) {
        return;
    }
    m_gridAnimation->stop();
    m_gridAnimation->setStartValue(current);
    m_gridAnimation->setEndValue(target);
    m_gridAnimation->start();
}

void WorkflowDashboard::fitListHeight()
{
    const int rows = m_workflows->rowCount();
    m_list->setFixedHeight(rows * (WorkflowCardDelegate::cardHeight + WorkflowCardDelegate::spacing)
                           + 2);
}

// Shows the number of active workflows, not of cards: pausing one of two active ones changes the
// text from (2) to (1).
void WorkflowDashboard::updateWorkflowsHeader()
{
    m_workflowsHeader->setText(
        QStringLiteral("Active Workflows (%1)").arg(m_workflows->activeCount()));
}

// An edit is matched to its row by id, and replace changes nothing when that id is no longer in
// the list.
void WorkflowDashboard::saveWorkflow(const Workflow &workflow, bool isEdit)
{
    if (isEdit)
        m_workflows->replace(workflow);
    else
        m_workflows->append(workflow);
}

} // namespace pelorin::workflow
