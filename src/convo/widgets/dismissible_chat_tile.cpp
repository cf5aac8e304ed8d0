/*
 * Turns mouse, key and long-press input on one chat list view into archive, delete and star
 * requests. eventFilter() reads the raw events, moves a swiped row through dragTo() and
 * releaseDrag(), and opens the menus; act() and toggleStar() send the request and invalidate
 * getTeamsProvider so that the list reloads. m_busy holds the ids of rows with an open menu or
 * sheet, and an id must leave it before a delete confirmation can open for that row. Coroutines
 * and deferred callbacks can outlive this object, so they hold a QPointer to it and test that
 * after each wait before using members.
 */
#include "dismissible_chat_tile.h"

#include "convo/services/chat_providers.h"
#include "convo/widgets/action_sheet_list.h"
#include "convo/widgets/chat_list_model.h"
#include "convo/widgets/chat_list_tile.h"
#include "global/utils/app_exception.h"
#include "global/utils/sleep_while_alive.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/long_press_detector.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/popup_closer.h"
#include "global/widgets/theme.h"
#include "platform/state/provider_container.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace pelorin::convo {

namespace {

// Sideways travel a press must exceed before it becomes a swipe: 10 pixels is still a press, 11
// can start a drag.
constexpr int slopPixels = 10;

// Icon and title name the action on offer, not the present state; act() picks its request by the
// same flag.
QString archiveIcon(const Chat &chat)
{
    return chat.isArchived() ? QStringLiteral("archive-arrow-up") : QStringLiteral("archive");
}

QString archiveTitle(const Chat &chat)
{
    return chat.isArchived() ? QStringLiteral("Unarchive Chat") : QStringLiteral("Archive Chat");
}

} // namespace

// The model is taken from the view once, here, so the view must already have it. With any other
// model type m_model is null, lookups find no row and no event starts an action.
DismissibleChatTile::DismissibleChatTile(QListView *view,
                                         ChatListTile *tile,
                                         platform::ProviderContainer &container,
                                         std::shared_ptr<MenuSlot> menuSlot,
                                         QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_model(qobject_cast<ChatListModel *>(view->model()))
    , m_tile(tile)
    , m_container(container)
    , m_menuSlot(std::move(menuSlot))
{
    // Made before this filter is installed, so the release of a long press reaches this first.
    auto *longPress = new global::LongPressDetector(view->viewport());
    m_longPress = longPress;
    longPress->setSlop(QApplication::startDragDistance());
    // Not from the star, which a press toggles.
    longPress->setStartsAt([this](QPoint pos) {
        return !idAt(pos).isEmpty()
               && !ChatListTile::starRect(m_view->visualRect(m_view->indexAt(pos))).contains(pos);
    });
    connect(longPress, &global::LongPressDetector::longPressed, this, [this] {
        // Taking the id out keeps later moves of this press from starting a drag and its release
        // from counting as a star click. The flag set below stays up until that release, which is
        // then swallowed.
        const QString id = std::exchange(m_pressId, QString());
        if (id.isEmpty())
            return;
        m_longPressFired = true;
        showChatOptions(id);
    });
    m_spring = new QVariantAnimation(this);
    m_spring->setDuration(200);
    m_spring->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_spring, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_dragOffset = value.toInt();
        m_tile->setSwipe(m_dragId, m_dragOffset);
        repaintRow(m_dragId);
    });
    // Only a move that ends at 0 lets go of the row. One that ends at the full width keeps
    // m_dragId, so the row stays displaced until springBack() or a new drag.
    connect(m_spring, &QVariantAnimation::finished, this, [this] {
        if (m_dragOffset == 0) {
            const QString id = std::exchange(m_dragId, QString());
            m_tile->setSwipe(QString(), 0);
            repaintRow(id);
        }
        Q_EMIT settled();
    });
    m_viewport = view->viewport();
    view->viewport()->installEventFilter(this);
    view->installEventFilter(this);
}

// The menu is closed in the body, while m_busy still exists and the QPointer held by the close
// function is still set. The slot is shared between lists, so a menu whose chat is not in m_busy
// is left open.
DismissibleChatTile::~DismissibleChatTile()
{
    // Its press rule reads this object.
    delete m_longPress;
    // A row that goes takes its open context menu with it.
    if (m_menuSlot && m_menuSlot->menu
        && m_busy.contains(m_menuSlot->menu->property("chatId").toString()))
        closeMenu();
}

void DismissibleChatTile::setNotifications(ChatAction deleted, ChatAction archived)
{
    m_deleted = std::move(deleted);
    m_archived = std::move(archived);
}

// Looked up afresh by id on every call, because a reload can move or remove rows; empty when the
// id is no longer in the model.
std::optional<Chat> DismissibleChatTile::chatOf(const QString &id) const
{
    const int row = m_model ? m_model->rowOfId(id) : -1;
    if (row < 0)
        return std::nullopt;
    return m_model->recordAt(row);
}

QString DismissibleChatTile::idAt(QPoint viewportPos) const
{
    const QModelIndex index = m_view->indexAt(viewportPos);
    if (!index.isValid() || !m_model)
        return {};
    return m_model->recordAt(index.row()).id();
}

void DismissibleChatTile::repaintRow(const QString &id)
{
    const int row = m_model ? m_model->rowOfId(id) : -1;
    if (row >= 0)
        m_view->viewport()->update(m_view->visualRect(m_model->index(row)));
}

// The text comes from the failure being handled, so act() and toggleStar() call this inside their
// catch blocks.
void DismissibleChatTile::showError()
{
    global::AppFrame::showMessage(m_view,
                                  QStringLiteral("Error: ") + global::currentShownFailureText());
}

void DismissibleChatTile::showChatOptions(const QString &id)
{
    QPointer<DismissibleChatTile> self(this);
    // Once the current frame is drawn, as the press that asked for it has ended.
    QTimer::singleShot(0, this, [self, id] {
        // Tested when the timer fires, not when it is set: of two requests made in the same turn,
        // the second finds the flag set by the first.
        if (!self || self->m_busy.contains(id))
            return;
        const std::optional<Chat> chat = self->chatOf(id);
        global::AppFrame *frame = global::AppFrame::of(self->m_view);
        if (!chat || !frame)
            return;
        self->m_busy.insert(id);
        auto *list = new ActionSheetList;
        list->setObjectName(QStringLiteral("chatOptions"));
        // The entries are built before the sheet exists, so the delete entry captures this shared
        // holder, which is filled once showBottomSheet() returns.
        auto sheet = std::make_shared<QPointer<global::BottomSheet>>();
        // The entries act on the chat as it was shown: if a reload changes it meanwhile, "Archive
        // Chat" still archives.
        const Chat shown = *chat;
        list->addEntry(archiveIcon(shown), archiveTitle(shown), [self, shown] {
            if (self)
                self->archive(shown);
        });
        list->addEntry(
            QStringLiteral("delete"),
            QStringLiteral("Delete Chat"),
            [self, shown, sheet] {
                if (!self)
                    return;
                // confirmDeleteWithBottomSheet() answers no at once for a busy row, so the
                // question has to wait until this sheet has closed.
                QPointer<global::BottomSheet> closing = *sheet;
                if (!closing) {
                    self->confirmThenDelete(shown, false);
                    return;
                }
                // After the sheet has gone and the row's flag with it.
                connect(closing, &global::BottomSheet::destroyed, self, [self, shown] {
                    QTimer::singleShot(0, self, [self, shown] {
                        if (self)
                            self->confirmThenDelete(shown, false);
                    });
                });
            },
            ChatListTile::deleteRed);
        *sheet = frame->showBottomSheet(list, self);
        connect(*sheet, &global::BottomSheet::closed, self, [self, id] {
            if (self) {
                self->m_busy.remove(id);
                Q_EMIT self->settled();
            }
        });
    });
}

// Runs the function left by whichever list opened the menu, so one list can close another's and
// the flag is cleared in the object that set it.
void DismissibleChatTile::closeMenu()
{
    if (!m_menuSlot || !m_menuSlot->close)
        return;
    // Emptied before the call, so a nested closeMenu(), say from a slot of settled(), finds
    // nothing to run.
    const std::function<void()> close = std::exchange(m_menuSlot->close, nullptr);
    close();
}

QFrame *DismissibleChatTile::showRightClickMenu(const QString &id, QPoint viewportPos)
{
    // Has to come before the flag is set below: if the open menu is of the same row, its close
    // function removes this very id.
    closeMenu();
    const std::optional<Chat> chat = chatOf(id);
    QWidget *window = m_view->window();
    if (!chat || !window)
        return nullptr;
    m_busy.insert(id);

    auto *menu = new QFrame(window);
    menu->setObjectName(QStringLiteral("chatContextMenu"));
    menu->setAccessibleName(QStringLiteral("Chat options"));
    // Lets the destructor tell whether the open menu is of one of its own rows.
    menu->setProperty("chatId", id);
    global::Theme::makeCard(menu);
    auto *layout = new QVBoxLayout(menu);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(0);

    QPointer<DismissibleChatTile> self(this);
    QPointer<QFrame> guard(menu);
    // Still deletes the menu when this object has gone. deleteLater() is needed because a click on
    // one of the menu's own buttons leads here while that button is still sending its signal.
    auto close = [self, guard, id] {
        if (self) {
            self->m_busy.remove(id);
            Q_EMIT self->settled();
        }
        if (guard)
            guard->deleteLater();
    };
    m_menuSlot->menu = menu;
    m_menuSlot->close = close;

    const Chat shown = *chat;
    auto addLine = [&](const QString &icon,
                       const QString &title,
                       const QColor &color,
                       std::function<void()> action) {
        auto *line = new QPushButton(global::IconFont::icon(icon, color, 18), title, menu);
        global::Theme::setButtonVariant(line, global::Theme::ButtonVariant::Text);
        line->setAccessibleName(title);
        line->setCursor(Qt::PointingHandCursor);
        line->setStyleSheet(QStringLiteral("text-align: left;"));
        layout->addWidget(line);
        connect(line, &QPushButton::clicked, menu, [self, action] {
            if (!self)
                return;
            // Closing first clears the row's flag, without which the delete confirmation would be
            // refused. The menu is only queued for deletion, so this lambda and its action survive
            // until the call below returns.
            self->closeMenu();
            action();
        });
        return line;
    };
    QPushButton *first = addLine(
        archiveIcon(shown), archiveTitle(shown), global::Theme::colors().onSurface, [self, shown] {
            if (self)
                self->archive(shown);
        });
    addLine(QStringLiteral("delete"),
            QStringLiteral("Delete Chat"),
            ChatListTile::deleteRed,
            [self, shown] {
                if (self)
                    self->confirmThenDelete(shown, true);
            });
    // The clamping below needs the final size, which the menu does not have before it is shown.
    menu->adjustSize();
    QPoint at = m_view->viewport()->mapTo(window, viewportPos);
    // In an 800-pixel window a 200-pixel menu asked for at x = 700 moves to 600. A menu wider than
    // the window goes to 0, as max() keeps the upper bound from falling below the lower one, which
    // std::clamp requires.
    at.setX(std::clamp(at.x(), 0, std::max(0, window->width() - menu->width())));
    at.setY(std::clamp(at.y(), 0, std::max(0, window->height() - menu->height())));
    menu->move(at);
    menu->show();
    menu->raise();
    first->setFocus(Qt::PopupFocusReason);
    global::PopupCloser::attach(menu, nullptr, [self] {
        if (self)
            self->closeMenu();
    });
    return menu;
}

// Only a press on Delete gives true; a sheet closed in another way leaves the answer at false. A
// view without an AppFrame also gives no, without asking.
QCoro::Task<bool> DismissibleChatTile::confirmDeleteWithBottomSheet(QString id)
{
    if (m_busy.contains(id))
        co_return false;
    global::AppFrame *frame = global::AppFrame::of(m_view);
    if (!frame)
        co_return false;
    QPointer<DismissibleChatTile> self(this);
    m_busy.insert(id);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("deleteChatConfirmation"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 8, 24, 16);
    layout->setSpacing(16);
    auto *question = global::makeLabel(
        QStringLiteral("Are you sure you want to delete this chat?"), content, true);
    question->setAlignment(Qt::AlignCenter);
    layout->addWidget(question);
    auto *buttons = new QHBoxLayout;
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), content);
    auto *remove = new QPushButton(QStringLiteral("Delete"), content);
    for (QPushButton *button : {cancel, remove}) {
        global::Theme::setButtonVariant(button, global::Theme::ButtonVariant::Text);
        button->setCursor(Qt::PointingHandCursor);
        buttons->addStretch(1);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    remove->setStyleSheet(QStringLiteral("color: %1;").arg(ChatListTile::deleteRed.name()));
    layout->addLayout(buttons);

    // Shared by the button's lambda and this coroutine, so it can still be read when the sheet, or
    // even this object, has gone.
    auto answer = std::make_shared<bool>(false);
    global::BottomSheet *sheet = frame->showBottomSheet(content, this);
    connect(cancel, &QPushButton::clicked, sheet, [sheet] { sheet->dismiss(); });
    connect(remove, &QPushButton::clicked, sheet, [sheet, answer] {
        *answer = true;
        sheet->dismiss();
    });
    co_await sheet->untilClosed();
    if (self) {
        m_busy.remove(id);
        Q_EMIT settled();
    }
    co_return *answer;
}

// Only the context menu asks for the delay; the options sheet has done its own waiting, and the
// Delete key has no menu to wait for.
QCoro::Task<> DismissibleChatTile::confirmThenDelete(Chat chat, bool afterNextFrame)
{
    QPointer<DismissibleChatTile> self(this);
    if (afterNextFrame) {
        const bool alive = co_await global::sleepWhileAlive(this, std::chrono::milliseconds(0));
        if (!alive)
            co_return;
    }
    const bool yes = co_await confirmDeleteWithBottomSheet(chat.id());
    if (!self || !yes)
        co_return;
    co_await deleteChannel(chat);
}

QCoro::Task<bool> DismissibleChatTile::archive(Chat chat)
{
    co_return co_await act(std::move(chat), false);
}

QCoro::Task<bool> DismissibleChatTile::deleteChannel(Chat chat)
{
    co_return co_await act(std::move(chat), true);
}

// The chat is taken by value because the coroutine still needs it after the caller's copy may have
// gone. Failures do not leave as exceptions: they end as a message and false.
QCoro::Task<bool> DismissibleChatTile::act(Chat chat, bool deleting)
{
    QPointer<DismissibleChatTile> self(this);
    platform::ProviderContainer *container = &m_container;
    try {
        auto service = container->read(chatServiceProvider);
        if (deleting)
            co_await service->deleteChannel(chat.id());
        else if (chat.isArchived())
            co_await service->unarchiveChannel(chat.id());
        else
            co_await service->archiveChannel(chat.id());
        // The request went through, so the result is true, but the notifications are members and
        // can no longer be reached.
        if (!self)
            co_return true;
        // The notification gets the chat as it was before the request, so isArchived() still tells
        // the old state.
        if (const ChatAction &tell = deleting ? m_deleted : m_archived)
            tell(chat);
        container->invalidate(getTeamsProvider);
        Q_EMIT settled();
        co_return true;
    } catch (...) {
        if (self) {
            showError();
            Q_EMIT settled();
        }
    }
    co_return false;
}

QCoro::Task<> DismissibleChatTile::toggleStar(Chat chat)
{
    QPointer<DismissibleChatTile> self(this);
    // Used after the request returns, when m_container may have gone with this object. The
    // container itself must outlive the request.
    platform::ProviderContainer *container = &m_container;
    try {
        auto service = container->read(chatServiceProvider);
        if (chat.isStarred())
            co_await service->unstarChannel(chat.id());
        else
            co_await service->starChannel(chat.id());
        container->invalidate(getTeamsProvider);
        if (self)
            Q_EMIT settled();
    } catch (...) {
        if (self) {
            showError();
            Q_EMIT settled();
        }
    }
}

void DismissibleChatTile::dragTo(const QString &id, int offset)
{
    // While the spring runs it writes m_dragOffset itself, so drag input is ignored until it
    // stops.
    if (m_spring->state() == QAbstractAnimation::Running)
        return;
    // One row is swiped at a time; the row left behind must be redrawn in its place.
    if (m_dragId != id && !m_dragId.isEmpty())
        repaintRow(m_dragId);
    const int width = m_view->viewport()->width();
    m_dragId = id;
    m_dragOffset = std::clamp(offset, -width, width);
    m_tile->setSwipe(m_dragId, m_dragOffset);
    repaintRow(id);
}

void DismissibleChatTile::releaseDrag()
{
    if (m_dragId.isEmpty())
        return;
    const std::optional<Chat> chat = chatOf(m_dragId);
    const int width = std::max(1, m_view->viewport()->width());
    // In a viewport 300 pixels wide the limit is 0.4 * 300 = 120: a drag of 110 springs back, one
    // of 130 acts. So does a drag to the left, by its absolute value. A chat that left the model
    // during the drag springs back as well.
    if (!chat || std::abs(m_dragOffset) < threshold * width) {
        springBack();
        return;
    }
    if (m_dragOffset > 0)
        swipeRight(*chat);
    else
        swipeLeft(*chat);
}

// The row slides out while the request runs and comes back after success and failure alike, since
// archive() reports the error itself.
QCoro::Task<> DismissibleChatTile::swipeRight(Chat chat)
{
    QPointer<DismissibleChatTile> self(this);
    animateTo(m_view->viewport()->width());
    co_await archive(chat);
    // The reloaded list moves the row to its new section.
    if (self)
        springBack();
}

// The row rests at its dragged offset while the question is open and slides out only after the
// delete succeeded; a no or a failure brings it back.
QCoro::Task<> DismissibleChatTile::swipeLeft(Chat chat)
{
    QPointer<DismissibleChatTile> self(this);
    const bool yes = co_await confirmDeleteWithBottomSheet(chat.id());
    if (!self)
        co_return;
    if (!yes) {
        springBack();
        co_return;
    }
    const bool deleted = co_await deleteChannel(chat);
    if (!self)
        co_return;
    if (deleted)
        animateTo(-m_view->viewport()->width());
    else
        springBack();
}

// Starts from the present offset, so a running move can be turned round midway. Stopping it before
// its end does not emit finished, so the broken-off move sends no settled().
void DismissibleChatTile::animateTo(int offset)
{
    m_spring->stop();
    m_spring->setStartValue(m_dragOffset);
    m_spring->setEndValue(offset);
    m_spring->start();
}

void DismissibleChatTile::springBack()
{
    animateTo(0);
}

// True keeps an event from the view and from filters installed earlier, such as the long-press
// detector; false passes it on.
bool DismissibleChatTile::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QModelIndex current = m_view->currentIndex();
        if (!current.isValid() || !m_model)
            return false;
        const Chat chat = m_model->recordAt(current.row());
        // The single & binds tighter than &&, so this asks for F10 together with Shift.
        const bool menuKey = key->key() == Qt::Key_Menu
                             || (key->key() == Qt::Key_F10 && key->modifiers() & Qt::ShiftModifier);
        if (menuKey) {
            // A key press has no pointer position, so the menu opens at the centre of the row.
            showRightClickMenu(chat.id(), m_view->visualRect(current).center());
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            confirmThenDelete(chat, false);
            return true;
        }
        // Plain S only; with a modifier the key goes on to the view. Taken here, it does not reach
        // the view's search by typed letters.
        if (key->key() == Qt::Key_S && key->modifiers() == Qt::NoModifier) {
            toggleStar(chat);
            return true;
        }
        return false;
    }
    // Compared by the pointer kept at start: while the view is being destroyed its viewport may
    // still send events, and the view may no longer be asked for anything.
    if (watched != m_viewport)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint pos = mouse->position().toPoint();
        if (mouse->button() == Qt::RightButton) {
            const QString id = idAt(pos);
            if (!id.isEmpty())
                showRightClickMenu(id, pos);
            return true;
        }
        if (mouse->button() == Qt::LeftButton) {
            // Over blank space the id is empty, which rules out both drag and star for this press.
            // The event still goes on, so the view can select and the detector can time the press.
            m_pressId = idAt(pos);
            m_pressPos = pos;
            m_dragging = false;
            m_longPressFired = false;
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!(mouse->buttons() & Qt::LeftButton) || m_pressId.isEmpty())
            return false;
        const QPoint delta = mouse->position().toPoint() - m_pressPos;
        // A move of (11, 4) starts a drag, while (10, 0) is too short and (11, 12) is mostly
        // vertical. Once started, the drag goes on whatever the direction.
        if (!m_dragging && std::abs(delta.x()) > slopPixels
            && std::abs(delta.x()) > std::abs(delta.y())) {
            m_dragging = true;
            if (m_longPress)
                m_longPress->cancel();
        }
        if (m_dragging) {
            // The distance is measured from the press, not from the last move, so moving back
            // towards the start shrinks the offset.
            dragTo(m_pressId, delta.x());
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (m_longPress)
            m_longPress->cancel();
        // Consumed, so the view reports no click on a row that was only swiped.
        if (m_dragging) {
            m_dragging = false;
            m_pressId.clear();
            releaseDrag();
            return true;
        }
        const QString pressed = std::exchange(m_pressId, QString());
        const QPoint pos = mouse->position().toPoint();
        const QModelIndex index = m_view->indexAt(pos);
        // A star click needs both press and release inside the star of the same row, and is
        // consumed so that it does not also open the chat's row as a click. After a long press the
        // id is already empty.
        if (!m_longPressFired && index.isValid() && !pressed.isEmpty() && idAt(pos) == pressed
            && ChatListTile::starRect(m_view->visualRect(index)).contains(pos)
            && ChatListTile::starRect(m_view->visualRect(index)).contains(m_pressPos)) {
            if (const std::optional<Chat> chat = chatOf(pressed))
                toggleStar(*chat);
            return true;
        }
        // The press that opened the options sheet selects nothing.
        return std::exchange(m_longPressFired, false);
    }
    default:
        return false;
    }
}

} // namespace pelorin::convo
