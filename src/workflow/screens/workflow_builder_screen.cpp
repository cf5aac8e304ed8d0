/*
 * Assembles the builder's page: an app bar on top and, below it, the connector palette beside the
 * canvas. The store made here is shared by the canvas, the undo and redo buttons and the
 * shortcuts, so they all act on one graph and one history. A tap in the palette adds a node
 * through the store, while a drop is handed to the canvas with its viewport position.
 * updateLayoutForWidth runs at construction and on each resize, and moves the one palette widget
 * between the row of the wide layout and the drawer of the narrow one.
 */
#include "workflow_builder_screen.h"

#include "global/widgets/app_frame.h"
#include "global/widgets/breakpoints.h"
#include "global/widgets/drawer_panel.h"
#include "global/widgets/icon_tool_button.h"
#include "global/widgets/palette_colors.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "workflow/models/workflow_graph_store.h"
#include "workflow/widgets/builder_canvas.h"
#include "workflow/widgets/connector_palette.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QShortcut>
#include <QToolButton>

namespace pelorin::workflow {

namespace {
constexpr int appBarHeight = 56;
constexpr int edgeHandleWidth = 14;
} // namespace

WorkflowBuilderScreen::WorkflowBuilderScreen(std::function<void()> back, QWidget *parent)
    : QWidget(parent)
    , m_back(std::move(back))
    , m_store(new WorkflowGraphStore(this))
{
    setObjectName(QStringLiteral("workflowBuilderScreen"));
    setAccessibleName(tr("Meeting to Automation"));
    global::setFillColor(this, Qt::white);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildAppBar());

    m_body = new QWidget(this);
    auto *row = new QHBoxLayout(m_body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_palette = new ConnectorPalette(m_body);
    m_divider = new QWidget(m_body);
    m_divider->setFixedWidth(1);
    global::setFillColor(m_divider, QColor(global::Theme::Shade::grey300));
    m_canvas = new BuilderCanvas(m_store, m_body);
    row->addWidget(m_palette);
    row->addWidget(m_divider);
    // Only the canvas has a stretch factor, so it takes the width the palette and divider leave.
    row->addWidget(m_canvas, 1);
    layout->addWidget(m_body, 1);

    // The drawer of the narrow layout: a scrim over the canvas, the panel sliding in from the
    // left edge and a thin handle at that edge to drag (or press) it open.
    m_scrim = new QWidget(m_body);
    m_scrim->setObjectName(QStringLiteral("builderDrawerScrim"));
    m_scrim->setStyleSheet(QStringLiteral("#builderDrawerScrim { background: rgba(0,0,0,80); }"));
    m_scrim->installEventFilter(this);
    m_scrim->hide();
    m_drawer = new global::DrawerPanel(m_body);
    m_drawer->setObjectName(QStringLiteral("builderDrawer"));
    m_drawer->setAccessibleName(tr("Palette drawer"));
    m_drawer->setStyleSheet(QStringLiteral("#builderDrawer { border-right: 1px solid %1; }")
                                .arg(QColor(global::Theme::Shade::grey300).name()));
    // Lets the style sheet's border be painted on a custom widget, which Qt does not do by
    // default.
    m_drawer->setAttribute(Qt::WA_StyledBackground);
    auto *drawerLayout = new QVBoxLayout(m_drawer);
    drawerLayout->setContentsMargins(0, 0, 0, 0);
    m_drawer->hide();
    m_edgeHandle = new QToolButton(m_body);
    m_edgeHandle->setObjectName(QStringLiteral("builderDrawerHandle"));
    m_edgeHandle->setAccessibleName(tr("Open palette"));
    m_edgeHandle->setToolTip(tr("Open palette"));
    m_edgeHandle->setCursor(Qt::SizeHorCursor);
    m_edgeHandle->setStyleSheet(
        QStringLiteral("#builderDrawerHandle { border: none; background: rgba(0,0,0,18); }"
                       "#builderDrawerHandle:focus { background: rgba(0,50,163,60); }"));
    m_edgeHandle->installEventFilter(this);
    m_edgeHandle->hide();
    // Covers a plain press and the keyboard; dragging the handle is recognised in eventFilter.
    connect(m_edgeHandle, &QToolButton::clicked, this, [this]() { setDrawerOpen(true); });

    connect(m_palette, &ConnectorPalette::tapped, this, &WorkflowBuilderScreen::addFromPalette);
    connect(m_palette, &ConnectorPalette::dropped, this, &WorkflowBuilderScreen::dropFromPalette);

    auto *undo = new QShortcut(QKeySequence::Undo, this);
    // The keys work only while the focus is in this screen or one of its children, so other parts
    // of the window keep theirs.
    undo->setContext(Qt::WidgetWithChildrenShortcut);
    connect(undo, &QShortcut::activated, m_store, &WorkflowGraphStore::undo);
    auto *redo = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), this);
    redo->setContext(Qt::WidgetWithChildrenShortcut);
    connect(redo, &QShortcut::activated, m_store, &WorkflowGraphStore::redo);
    connect(
        m_drawer, &global::DrawerPanel::closeRequested, this, [this]() { setDrawerOpen(false); });

    // Needs the widgets made above. The width may not be final yet; resizeEvent corrects the
    // choice later.
    updateLayoutForWidth();
}

bool WorkflowBuilderScreen::isDrawerOpen() const
{
    // isVisible also depends on the parents, so the drawer counts as closed while the screen
    // itself is hidden.
    return m_isNarrow && m_drawer->isVisible();
}

void WorkflowBuilderScreen::setDrawerOpen(bool open)
{
    // In the wide layout the palette sits in the row, and an empty drawer must not cover it.
    if (!m_isNarrow)
        return;
    m_drawer->setVisible(open);
    m_scrim->setVisible(open);
    if (open) {
        layoutDrawer();
        // The order matters: the scrim goes above the canvas and handle, then the drawer above the
        // scrim, so presses reach the palette.
        m_scrim->raise();
        m_drawer->raise();
        m_palette->setFocus(Qt::OtherFocusReason);
    } else {
        // The focus goes back to the control that opens the drawer, so keyboard users do not lose
        // their place.
        m_edgeHandle->setFocus(Qt::OtherFocusReason);
    }
}

// Compares the accessible names of the app bar's buttons exactly; null when none matches.
QToolButton *WorkflowBuilderScreen::button(const QString &name) const
{
    for (QToolButton *b : m_buttons) {
        if (b->accessibleName() == name)
            return b;
    }
    return nullptr;
}

void WorkflowBuilderScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateLayoutForWidth();
}

bool WorkflowBuilderScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scrim && event->type() == QEvent::MouseButtonPress) {
        setDrawerOpen(false);
        // Consumed, so the press that closes the drawer does nothing else.
        return true;
    }
    if (watched == m_edgeHandle
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove)) {
        // Only mouse events may be read as such; the handle gets paint and hover events too.
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The press is only noted and still reaches the button, which needs it to report a click.
        if (event->type() == QEvent::MouseButtonPress)
            m_edgePress = mouse->globalPosition().toPoint();
        // Opens once the pointer is more than 20 pixels right of the press: from x = 5, a move to
        // 25 does nothing and one to 26 opens it.
        if (event->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)
            && mouse->globalPosition().x() - m_edgePress.x() > 20) {
            setDrawerOpen(true);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QWidget *WorkflowBuilderScreen::buildAppBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("builderAppBar"));
    bar->setFixedHeight(appBarHeight);
    bar->setStyleSheet(
        QStringLiteral("#builderAppBar { background: white; border-bottom: 1px solid %1; }")
            .arg(QColor(global::Theme::Shade::grey300).name()));
    bar->setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(4);

    // The buttons are created as children of the screen; adding them to the row moves them into
    // the bar.
    QToolButton *back = addBarButton(QStringLiteral("arrow-left"), tr("Back"), tr("Back"));
    connect(back, &QToolButton::clicked, this, [this]() {
        // Calling an empty std::function throws, so a screen made without a back action ignores
        // the button.
        if (m_back)
            m_back();
    });
    row->addWidget(back);
    auto *title = global::makeLabel(tr("Meeting to Automation"), bar);
    title->setFont(global::Theme::pixelFont(20, QFont::Medium));
    global::setTextColor(title, Qt::black);
    title->setMinimumWidth(0);
    // With its size hint ignored and no minimum width, the title gives way on a narrow window and
    // the buttons keep their size.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addSpacing(8);
    row->addWidget(title, 1);

    QToolButton *undo = addBarButton(QStringLiteral("undo"), tr("Undo"), tr("Undo (Ctrl+Z)"));
    connect(undo, &QToolButton::clicked, m_store, &WorkflowGraphStore::undo);
    QToolButton *redo = addBarButton(QStringLiteral("redo"), tr("Redo"), tr("Redo (Ctrl+Shift+Z)"));
    connect(redo, &QToolButton::clicked, m_store, &WorkflowGraphStore::redo);
    QToolButton *save = addBarButton(QStringLiteral("content-save"), tr("Save"), tr("Save"));
    connect(save, &QToolButton::clicked, this, [this]() {
        global::AppFrame::showMessage(this, tr("Workflow saved"));
    });
    QToolButton *reset =
        addBarButton(QStringLiteral("refresh"), tr("Reset view"), tr("Reset view"));
    // The lambda reads m_canvas at the click. The constructor builds the bar before the canvas, so
    // connecting to the canvas directly here would use a pointer not yet set.
    connect(reset, &QToolButton::clicked, this, [this]() { m_canvas->resetView(); });
    for (QToolButton *b : {undo, redo, save, reset})
        row->addWidget(b);
    return bar;
}

QToolButton *
WorkflowBuilderScreen::addBarButton(const QString &icon, const QString &name, const QString &tip)
{
    global::IconButtonLook look;
    look.iconSize = 24;
    look.color = QColor(global::Theme::Shade::grey900);
    look.side = 40;
    look.clickFocus = true;
    QToolButton *button = global::makeIconButton(icon, name, this, look);
    // The tip names the shortcut too.
    button->setToolTip(tip);
    // Kept in a list so that button() can find them by name.
    m_buttons.append(button);
    return button;
}

void WorkflowBuilderScreen::updateLayoutForWidth()
{
    // The whole window's width decides, not this screen's, which may be smaller.
    const int windowWidth = window()->width();
    const bool narrow = !global::Breakpoints::isAtLeast(windowWidth, global::Breakpoints::medium);
    // While the layout kind stays the same, only the overlay's geometry has to follow the new
    // size.
    if (narrow == m_isNarrow && m_palette->parentWidget()) {
        layoutDrawer();
        return;
    }
    m_isNarrow = narrow;
    auto *row = static_cast<QHBoxLayout *>(m_body->layout());
    if (narrow) {
        row->removeWidget(m_palette);
        m_divider->hide();
        // Adding the palette to the drawer's layout also makes it the drawer's child, so it shows
        // and hides with the drawer.
        m_drawer->layout()->addWidget(m_palette);
        m_edgeHandle->show();
        m_edgeHandle->raise();
    } else {
        m_drawer->layout()->removeWidget(m_palette);
        // An open drawer is closed on widening, and it stays closed when the window narrows again.
        m_drawer->hide();
        m_scrim->hide();
        m_edgeHandle->hide();
        m_palette->setParent(m_body);
        // Index 0 puts the palette back to the left of the divider.
        row->insertWidget(0, m_palette);
        m_divider->show();
    }
    // Changing a widget's parent hides it in Qt, so it has to be shown again; inside a closed
    // drawer it still stays out of sight.
    m_palette->show();
    layoutDrawer();
}

void WorkflowBuilderScreen::layoutDrawer()
{
    // Positions are relative to m_body, so the app bar stays uncovered. The drawer has the
    // palette's fixed width, and all three span the full height.
    const QRect area = m_body->rect();
    m_scrim->setGeometry(area);
    m_drawer->setGeometry(0, 0, ConnectorPalette::panelWidth, area.height());
    m_edgeHandle->setGeometry(0, 0, edgeHandleWidth, area.height());
}

// The place comes from the last node in drawing order, makeNode adds the id and keeps it on the
// canvas, and handleAddNode makes it one undo step.
void WorkflowBuilderScreen::addFromPalette(const ConnectorItem &item)
{
    m_store->handleAddNode(
        m_store->makeNode(item.title, item.type, m_store->calculateNewNodePosition()));
}

void WorkflowBuilderScreen::dropFromPalette(const ConnectorItem &item,
                                            QPoint globalPointer,
                                            QPoint globalTopLeft)
{
    // The canvas takes the drop when the pointer is over it and not over the open drawer; the
    // node's corner goes where the tile's corner is.
    if (isDrawerOpen() && m_drawer->geometry().contains(m_body->mapFromGlobal(globalPointer)))
        return;
    // The drop is tested and passed on in viewport coordinates. Only the pointer must be inside;
    // the tile's corner may lie outside, even at negative values.
    QWidget *viewport = m_canvas->viewport();
    if (!viewport->rect().contains(viewport->mapFromGlobal(globalPointer)))
        return;
    m_canvas->dropConnector(item, viewport->mapFromGlobal(globalTopLeft));
}

} // namespace pelorin::workflow
