/*
 * Shows the labels, or the statuses of one type, as a list of cards and turns mouse and key input
 * on it into edits, deletions and moves. An empty m_type means labels, and that one test picks the
 * provider, the form, the service call and whether cards can be moved. Data flows from the watched
 * provider through show() into the model; changes go to the backend and come back by invalidating
 * the provider. The event filter keeps the drag state in m_pressRow, m_pressPoint and m_dragging,
 * which endDrag() resets together. Deletion and reordering are coroutines, so the widget may be
 * gone when they resume.
 */
#include "board_item_manager.h"

#include "board/models/board_color.h"
#include "board/models/kanban_moves.h"
#include "board/screens/board_settings_tab.h"
#include "board/screens/label_form.h"
#include "board/screens/status_form.h"
#include "board/services/board_providers.h"
#include "board/services/board_service.h"
#include "board/widgets/board_item_card_delegate.h"
#include "board/widgets/board_item_list_model.h"
#include "board/widgets/list_state_pages.h"
#include "board/widgets/status_reorder.h"
#include "global/services/secure_storage.h"
#include "global/utils/app_exception.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/bottom_room.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/shimmer_add_button.h"
#include "global/widgets/theme.h"
#include "platform/state/provider_container.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

Q_LOGGING_CATEGORY(lcItemManager, "pelorin.board.settings")

namespace pelorin::board {

namespace {

// Both values are laid out as AARRGGBB, with FF as full opacity. QColor::name() leaves the alpha
// out, so the button's style sheet gets "#3f51b5".
constexpr QRgb indigo = 0xFF3F51B5;
constexpr QRgb grey = 0xFF9E9E9E;

} // namespace

BoardItemManager::BoardItemManager(platform::ProviderContainer &container,
                                   QString statusType,
                                   QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_type(std::move(statusType))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    m_new = new QPushButton(
        global::IconFont::icon(QStringLiteral("plus"), Qt::white, 20), newButtonText(m_type), this);
    m_new->setAccessibleName(m_new->text());
    global::Theme::setButtonVariant(m_new, global::Theme::ButtonVariant::Filled);
    // The board's own indigo, as its tabs use.
    m_new->setStyleSheet(QStringLiteral("QPushButton { background: %1; border-radius: 12px; }")
                             .arg(QColor::fromRgba(indigo).name()));
    connect(m_new, &QPushButton::clicked, this, [this] { openNew(); });
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(m_new);
    layout->addLayout(top);

    m_pages = new ListStatePages(this);

    m_items = new BoardItemListModel(QColor::fromRgba(grey), this);
    m_list = new QListView(m_pages);
    m_list->setModel(m_items);
    m_delegate = new BoardItemCardDelegate(!managesLabels(), m_list);
    m_list->setItemDelegate(m_delegate);
    // The board's add button floats over the list's lower end.
    global::BottomRoom::keep(m_list, global::ShimmerAddButton::clearance);
    // The view measures one card and uses its size for all rows, so the delegate has to give every
    // card the same height.
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without a selection the list still has a current index, and that is the row the key handling
    // in eventFilter() works on.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    if (managesLabels()) {
        m_list->setAccessibleName(QStringLiteral("Labels"));
        m_list->setAccessibleDescription(
            QStringLiteral("Enter edits the label, Delete deletes it."));
    } else {
        m_list->setAccessibleName(StatusForm::typeLabel(m_type) + QStringLiteral(" statuses"));
        m_list->setAccessibleDescription(QStringLiteral(
            "Drag a status or press Alt+Up or Alt+Down to move it; Enter edits it, Delete "
            "deletes it."));
    }
    // Two filters are needed because a scroll area receives key presses itself, while mouse events
    // go to its viewport.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    m_pages->setContent(m_list);
    layout->addWidget(m_pages, 1);

    // The watch is tied to this widget and ignores the value it is handed: show() reads the
    // provider again, so the first call below and later updates take the same path.
    if (managesLabels())
        container.watch(getAllLabelsProvider, this, [this](const auto &) { show(); });
    else
        container.watch(getAllStatusesProvider, this, [this](const auto &) { show(); });
    show();
}

QString BoardItemManager::newButtonText(const QString &statusType)
{
    if (statusType.isEmpty())
        return QStringLiteral("New Label");
    return QStringLiteral("New ") + StatusForm::typeLabel(statusType) + QStringLiteral(" Status");
}

QString BoardItemManager::statusText() const
{
    return m_pages->shownText();
}

// Hides QWidget::show() inside this class: a plain show() here refreshes the pages and does not
// make the widget visible. While the provider is loading or has failed, the model keeps its former
// records behind the page that covers the list.
void BoardItemManager::show()
{
    const auto items =
        m_container.read(managesLabels() ? getAllLabelsProvider : getAllStatusesProvider);
    if (items.hasValue()) {
        // New records can shift the rows, and m_pressRow would then point at another card, so a
        // running drag is dropped before the model changes.
        if (m_dragging)
            endDrag();
        // The status provider is shared by the managers of all types, so its value is narrowed to
        // m_type here. The empty text below depends on the narrowed list: a board with statuses of
        // other types still shows it.
        const QList<QJsonObject> shown =
            managesLabels() ? items.value() : KanbanMoves::statusColumns(items.value(), m_type);
        m_items->setRecords(shown);
        if (shown.isEmpty()) {
            m_pages->showText(managesLabels() ? QStringLiteral("No labels found.")
                                              : QStringLiteral("No statuses found."));
        } else {
            m_pages->showContent();
        }
    } else if (items.hasError()) {
        m_pages->showText(QStringLiteral("Error: ") + items.errorMessage());
    } else {
        m_pages->showLoading();
    }
}

void BoardItemManager::openNew()
{
    if (managesLabels())
        BoardDialog::openNew<LabelForm>(this, m_container);
    else
        BoardDialog::openNew<StatusForm>(this, m_container, m_type);
}

void BoardItemManager::editItem(int row)
{
    // Guards against a row that the model does not have, such as -1 or one past the end; nothing
    // opens then.
    if (row < 0 || row >= m_items->rowCount())
        return;
    const QModelIndex index = m_items->index(row);
    const QString id = index.data(BoardItemListModel::IdRole).toString();
    const QString name = index.data(BoardItemListModel::NameRole).toString();
    const QColor color = index.data(BoardItemListModel::ColorRole).value<QColor>();
    if (managesLabels())
        BoardDialog::openNew<LabelForm>(this, m_container, name, color, id);
    else
        BoardDialog::openNew<StatusForm>(this, m_container, m_type, name, color, id);
}

// Asks first, then deletes and reloads. The id, the kind and the container pointer are copied into
// the coroutine before the first wait, because the list may be reloaded while the question is
// open, which gives the row another item, and because the widget itself may be destroyed.
QCoro::Task<> BoardItemManager::deleteItem(int row)
{
    if (row < 0 || row >= m_items->rowCount())
        co_return;
    const QString id = m_items->index(row).data(BoardItemListModel::IdRole).toString();
    const bool labels = managesLabels();
    QPointer<BoardItemManager> self(this);
    platform::ProviderContainer *scope = &m_container;
    try {
        const bool yes = co_await BoardSettingsTab::confirmDelete(this);
        // A refusal and a widget destroyed during the question both end here, before anything is
        // sent.
        if (!yes || !self)
            co_return;
        // Nothing is sent until the encryption key is available; a failure to get it ends in the
        // same handler as a failed deletion.
        co_await scope->future(global::encryptionKeyProvider);
        auto service = scope->read(boardServiceProvider);
        if (labels)
            co_await service->deleteLabel(id);
        else
            co_await service->deleteStatus(id);
        // Goes through the copied pointer and needs no widget, so other users of the provider see
        // the deletion even if this tab has been closed meanwhile.
        scope->invalidate(labels ? getAllLabelsProvider : getAllStatusesProvider);
    } catch (...) {
        const QString message = global::currentExceptionText();
        qCWarning(lcItemManager) << "Deletion failed:" << message;
        // Reloading shows what the backend still holds.
        scope->invalidate(labels ? getAllLabelsProvider : getAllStatusesProvider);
        // The message needs a living widget to appear on, unlike the log entry and the reload
        // above.
        if (self) {
            global::AppFrame::showMessage(
                self, global::shownFailureText(message), global::MessageKind::Error);
        }
    }
}

// Places lie between the cards, so they run from 0 to the row count, one more than the rows. With
// four cards, moving row 1 to place 3 takes it out and puts it between the former rows 2 and 3,
// where it becomes row 2. Anything outside these ranges, and a move that changes nothing, is
// ignored without a message, which lets the key handling pass places past either end.
QCoro::Task<> BoardItemManager::reorder(int from, int to)
{
    const int rows = m_items->rowCount();
    if (managesLabels() || from < 0 || from >= rows || to < 0 || to > rows
        || !KanbanMoves::reorderChanges(from, to))
        co_return;
    const QList<QJsonObject> order = KanbanMoves::reorder(m_items->records(), from, to);
    // The model gets the new order before the wait, so the card does not jump back while the
    // positions are being stored. The list stays in the coroutine's frame until the saving ends.
    m_items->setRecords(order);
    co_await StatusReorder::save(this, m_container, order);
}

// Turns a viewport point into the place a dropped card would take: the upper half of a card means
// before it, the lower half after it. For row 2 at y 100 with height 60 the centre is 129, so y
// 129 gives place 2 and y 130 gives place 3. A point on no card gives place 0 above the viewport
// and the end of the list elsewhere.
int BoardItemManager::dropPlaceAt(const QPoint &point) const
{
    const QModelIndex index = m_list->indexAt(point);
    if (!index.isValid())
        return point.y() < 0 ? 0 : m_items->rowCount();
    const QRect rect = m_list->visualRect(index);
    return index.row() + (point.y() > rect.center().y() ? 1 : 0);
}

// Clearing m_pressRow as well means that moving on with the button still held does not start the
// drag anew; that takes another press. The repaint removes what the delegate drew for the drag.
void BoardItemManager::endDrag()
{
    m_dragging = false;
    m_pressRow = -1;
    m_delegate->setDrag(-1, -1);
    m_list->viewport()->unsetCursor();
    m_list->viewport()->update();
}

// A press on a card is remembered, a move past the start distance makes it a drag, and the release
// either drops the card or counts as a click. Returning true keeps an event from the list view, so
// whatever the view would have done with it has to be done here.
bool BoardItemManager::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            const QPoint point = mouse->position().toPoint();
            const QModelIndex index = m_list->indexAt(point);
            if (mouse->button() != Qt::LeftButton || !index.isValid())
                break;
            // The press is swallowed below, so focus and current row, which the list would
            // otherwise set itself, are set by hand; the keys depend on both.
            m_list->setFocus(Qt::MouseFocusReason);
            m_list->setCurrentIndex(index);
            const QRect rect = m_list->visualRect(index);
            // A press on the edit or delete button does not prepare a drag, so a shaky click on it
            // cannot move the card. Labels have no order to change and leave m_pressRow at -1.
            if (!managesLabels() && !BoardItemCardDelegate::editRect(rect).contains(point)
                && !BoardItemCardDelegate::deleteRect(rect).contains(point)) {
                m_pressRow = index.row();
                m_pressPoint = point;
            }
            return true;
        }
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            const QPoint point = mouse->position().toPoint();
            if (m_pressRow < 0 || !(mouse->buttons() & Qt::LeftButton))
                break;
            // Small movements still count as a click. With a start distance of 10, going 6 right
            // and 3 down makes 9 and is ignored, while 6 and 4 makes 10 and starts the drag. Once
            // it has started, coming back near the press point does not end it.
            if (!m_dragging
                && (point - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
                return true;
            m_dragging = true;
            m_list->viewport()->setCursor(Qt::ClosedHandCursor);
            m_delegate->setDrag(m_pressRow, dropPlaceAt(point));
            m_list->viewport()->update();
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::LeftButton)
                break;
            const QPoint point = mouse->position().toPoint();
            if (m_dragging) {
                // Both numbers are taken before endDrag(), which sets m_pressRow to -1. The drag
                // is over before reorder() changes the model.
                const int from = m_pressRow;
                const int to = dropPlaceAt(point);
                endDrag();
                // The returned task is dropped on purpose: a QCoro task starts at once and runs on
                // without being awaited.
                reorder(from, to);
                return true;
            }
            m_pressRow = -1;
            const QModelIndex index = m_list->indexAt(point);
            if (!index.isValid())
                break;
            const QRect rect = m_list->visualRect(index);
            if (BoardItemCardDelegate::editRect(rect).contains(point)) {
                editItem(index.row());
                return true;
            }
            if (BoardItemCardDelegate::deleteRect(rect).contains(point)) {
                deleteItem(index.row());
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QModelIndex index = m_list->currentIndex();
        if (!index.isValid())
            return QWidget::eventFilter(watched, event);
        const int row = index.row();
        // Escape is taken during a drag alone; at other times it passes on, so that whatever
        // surrounds the list can still react to it.
        if (key->key() == Qt::Key_Escape && m_dragging) {
            endDrag();
            return true;
        }
        if (key->modifiers() == Qt::AltModifier && !managesLabels()
            && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            // Place row + 1 is the card's own lower edge, hence row + 2 for moving down. From row
            // 2, up gives place 1 and down gives place 4. At the ends this yields -1 or the row
            // count + 1, which reorder() rejects.
            reorder(row, key->key() == Qt::Key_Up ? row - 1 : row + 2);
            return true;
        }
        if (key->modifiers() == Qt::NoModifier
            && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            editItem(row);
            return true;
        }
        if (key->modifiers() == Qt::NoModifier && key->key() == Qt::Key_Delete) {
            deleteItem(row);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pelorin::board
