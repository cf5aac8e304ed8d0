/*
 * Shows a workbook's sheets as a strip of tabs and turns mouse and keyboard input into requests,
 * without changing the workbook itself. A click is held in a single-shot timer until a double
 * click can be ruled out, while keys act at once through an event filter. The model says which tab
 * is current, and the delegate paints from that and from its own dark flag. Changes in the model
 * flow back by resizing the list to its tabs or scrolling the current tab into view.
 */
#include "doc/widgets/sheet_tabs_bar.h"

#include "doc/widgets/sheet_look.h"
#include "doc/widgets/workbook_tabs_model.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <utility>

namespace pelorin::doc {

namespace {

constexpr int kTabPadding = 16;

// The light theme takes a fixed blue here, not the program's primary colour that SheetLook::accent
// gives.
QColor primary(bool dark)
{
    return dark ? QColor(global::Theme::Shade::blue200) : QColor(global::Theme::Shade::blue700);
}

// Paints one sheet tab; the current one on its own background with a 2-pixel underline.
class SheetTabDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Set by the bar; a change shows only after the list's viewport is repainted.
    bool dark = false;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QFont font = option.font;
        // Measured in bold for every tab, though only the current one is painted so; otherwise
        // tabs would change width at each switch. A text 100 pixels wide gives 100 + 2 * 16 = 132,
        // one of 20 is raised to 64 and one of 300 is cut to 240.
        font.setBold(true);
        const int width = QFontMetrics(font).horizontalAdvance(index.data().toString());
        return {std::clamp(width + 2 * kTabPadding, 64, 240), SheetTabsBar::kHeight};
    }

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        painter->save();
        const bool current = index.data(WorkbookTabsModel::IsCurrentRole).toBool();
        const QRect rect = option.rect;
        if (current)
            painter->fillRect(
                rect, dark ? QColor(0x3A, 0x3A, 0x3A) : QColor(global::Theme::Shade::blue50));
        else if (option.state & QStyle::State_MouseOver)
            painter->fillRect(rect, dark ? QColor(0x33, 0x33, 0x33) : QColor(0xF0, 0xF0, 0xF0));
        // QRect::bottom() is the last row inside the rectangle, so in a tab spanning rows 0 to 39
        // the underline fills rows 38 and 39.
        if (current)
            painter->fillRect(QRect(rect.left(), rect.bottom() - 1, rect.width(), 2),
                              primary(dark));
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(primary(dark), 1, Qt::DotLine));
            // The uneven insets keep the focus frame clear of the underline: in a tab spanning
            // rows 0 to 39 its lower edge is drawn on row 36.
            painter->drawRect(rect.adjusted(2, 2, -3, -4));
        }
        QFont font = option.font;
        font.setBold(current);
        painter->setFont(font);
        painter->setPen(dark ? QColor(global::Theme::Shade::grey200)
                             : QColor(global::Theme::Shade::grey900));
        // Only half the padding is kept on each side, so the text has 16 pixels to spare until the
        // width cap bites. At the 240-pixel cap there is room for 224, and longer names are
        // elided.
        const QRect textRect = rect.adjusted(kTabPadding / 2, 0, -kTabPadding / 2, 0);
        painter->drawText(textRect,
                          Qt::AlignCenter,
                          QFontMetrics(font).elidedText(
                              index.data().toString(), Qt::ElideRight, textRect.width()));
        painter->setPen(dark ? QColor(global::Theme::Shade::grey800)
                             : QColor(global::Theme::Shade::grey300));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->restore();
    }
};

} // namespace

SheetTabsBar::SheetTabsBar(WorkbookTabsModel *tabs, QWidget *parent)
    : QWidget(parent)
    , m_tabs(tabs)
    , m_pendingSwitch(this)
{
    // The style sheet in setDark selects the bar by this name, so the two must change together.
    setObjectName(QStringLiteral("sheetTabsBar"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(kHeight);
    setAccessibleName(QStringLiteral("Sheet tabs"));
    // The look goes on before the children are made, so each is styled once, as it is made.
    setDark(false);

    m_list = new QListView(this);
    m_list->setModel(tabs);
    auto *delegate = new SheetTabDelegate(m_list);
    // The setDark call above returned before there was a delegate, so the flag is handed over
    // here.
    delegate->dark = m_dark;
    m_list->setItemDelegate(delegate);
    m_list->setFlow(QListView::LeftToRight);
    m_list->setWrapping(false);
    m_list->setUniformItemSizes(false);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The highlighted tab comes from the model's current role, not from a selection. The list's
    // own current index is just where the keyboard stands, and can differ from the open sheet.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setMouseTracking(true);
    m_list->setFixedHeight(kHeight);
    m_list->setAccessibleName(QStringLiteral("Sheets"));
    // Key presses reach the list itself but wheel events reach its viewport, so both are watched.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);

    m_add = new QToolButton(this);
    m_add->setToolTip(QStringLiteral("Add New Sheet"));
    m_add->setAccessibleName(QStringLiteral("Add New Sheet"));
    m_add->setAutoRaise(true);
    m_add->setFixedSize(36, 36);
    m_manager = new QToolButton(this);
    m_manager->setToolTip(QStringLiteral("Sheet Manager"));
    m_manager->setAccessibleName(QStringLiteral("Sheet Manager"));
    m_manager->setAutoRaise(true);
    m_manager->setFixedSize(36, 36);
    // A click focuses it as a push button's does: the manager's Escape then comes back to it.
    m_manager->setFocusPolicy(Qt::StrongFocus);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 4, 0);
    layout->setSpacing(2);
    layout->addWidget(m_list, 0);
    layout->addWidget(m_add);
    layout->addStretch(1);
    layout->addWidget(m_manager);

    m_pendingSwitch.setSingleShot(true);
    m_pendingSwitch.setInterval(QApplication::doubleClickInterval());
    connect(&m_pendingSwitch, &QTimer::timeout, this, [this]() {
        // The pending index is cleared before the signal is sent, so slots that run from it find
        // no click waiting.
        if (m_pendingIndex >= 0)
            Q_EMIT switchRequested(std::exchange(m_pendingIndex, -1));
    });
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) {
        m_pendingIndex = index.row();
        // Starting a running timer restarts it, so of two quick clicks on different tabs only the
        // later one switches.
        m_pendingSwitch.start();
    });
    connect(m_list, &QListView::doubleClicked, this, [this](const QModelIndex &index) {
        // The first click of the pair has already started the timer; without this stop the tab
        // would also be switched to.
        m_pendingSwitch.stop();
        m_pendingIndex = -1;
        Q_EMIT renameRequested(index.row());
    });
    connect(m_add, &QToolButton::clicked, this, &SheetTabsBar::addRequested);
    connect(m_manager, &QToolButton::clicked, this, &SheetTabsBar::managerRequested);
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(tabs, signal, this, &SheetTabsBar::updateListWidth);
    connect(tabs, &QAbstractItemModel::modelReset, this, &SheetTabsBar::updateListWidth);
    // A renamed sheet may need a wider or narrower tab, so data changes measure again too.
    connect(tabs, &QAbstractItemModel::dataChanged, this, &SheetTabsBar::updateListWidth);
    connect(tabs, &WorkbookTabsModel::currentTabChanged, this, [this]() {
        m_list->scrollTo(m_tabs->index(m_tabs->currentIndex()));
    });
    // The icons wait until here because both buttons must exist.
    paintIcons();
    updateListWidth();
}

void SheetTabsBar::setDark(bool dark)
{
    if (m_themed && dark == m_dark)
        return;
    m_themed = true;
    m_dark = dark;
    setStyleSheet(QStringLiteral("#sheetTabsBar, #sheetTabsBar QListView { background: %1; }"
                                 "#sheetTabsBar { border-top: 1px solid %2; }")
                      .arg(dark ? QStringLiteral("#252525") : QStringLiteral("#FAFAFA"),
                           SheetLook::border(dark).name()));
    // In the constructor's first call the list and buttons are not made yet, and only the style
    // sheet can be set.
    if (!m_list)
        return;
    // The cast relies on the constructor having installed this very delegate type; replacing the
    // delegate means changing this line.
    static_cast<SheetTabDelegate *>(m_list->itemDelegate())->dark = dark;
    paintIcons();
    m_list->viewport()->update();
}

void SheetTabsBar::paintIcons()
{
    const QColor icon =
        m_dark ? QColor(global::Theme::Shade::grey200) : QColor(global::Theme::Shade::grey800);
    // Drawn on a worker at the size the buttons paint them, until the bar is shown.
    global::IconFont::drawAhead(
        {{QStringLiteral("plus"), icon, m_add->iconSize().width()},
         {QStringLiteral("menu-down"), icon, m_manager->iconSize().width()}});
    m_add->setIcon(global::IconFont::icon(QStringLiteral("plus"), icon, 20));
    m_manager->setIcon(global::IconFont::icon(QStringLiteral("menu-down"), icon, 24));
}

// Adds up the tabs' widths and bounds the list by them. Tabs of 64, 132 and 240 give a maximum of
// 436 and a minimum of 120, so a narrow bar can still shrink the list; a single tab of 64 gets 64
// for both. With no tabs the maximum stays at 1.
void SheetTabsBar::updateListWidth()
{
    int width = 0;
    QStyleOptionViewItem option;
    option.initFrom(m_list);
    for (int row = 0; row < m_tabs->rowCount(); ++row)
        width += m_list->itemDelegate()->sizeHint(option, m_tabs->index(row)).width();
    // The list is as wide as its tabs, so "+" follows the last one; past the bar it scrolls.
    m_list->setMinimumWidth(std::min(width, 120));
    m_list->setMaximumWidth(std::max(width, 1));
    m_list->updateGeometry();
}

bool SheetTabsBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QModelIndex current = m_list->currentIndex();
        if (current.isValid()
            && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
                || key->key() == Qt::Key_Space)) {
            // Keys have no double click to wait for, so the request goes out at once. Returning
            // true keeps the list from handling the key as well.
            Q_EMIT switchRequested(current.row());
            return true;
        }
        if (current.isValid() && key->key() == Qt::Key_F2) {
            Q_EMIT renameRequested(current.row());
            return true;
        }
    }
    if (watched == m_list->viewport() && event->type() == QEvent::Wheel) {
        // A vertical wheel scrolls the strip sideways.
        auto *wheel = static_cast<QWheelEvent *>(event);
        QScrollBar *bar = m_list->horizontalScrollBar();
        // One usual wheel notch is 120, so it moves the strip 60 pixels; turning down gives a
        // negative delta and moves towards the later tabs. The hidden scroll bar still holds the
        // position and keeps it within its range.
        bar->setValue(bar->value() - wheel->angleDelta().y() / 2);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pelorin::doc
