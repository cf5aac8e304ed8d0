#pragma once

#include "convo/models/chat.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QFrame;
class QListView;
class QVariantAnimation;

namespace pelorin::global {
class LongPressDetector;
}

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::convo {

class ChatListModel;
class ChatListTile;

/// The channel actions around the rows of one section list: a horizontal drag (right to
/// archive or unarchive, left to delete after a confirmation), a long press for the options
/// sheet, a secondary click (or the menu key) for the context menu kept inside the window, and
/// the star button. Each row has one flag, set while a menu or sheet of its own is open, so
/// that no second one of its own opens over it; all rows of the list share one menu slot.
class DismissibleChatTile : public QObject
{
    Q_OBJECT

public:
    /// The one context menu of the whole channel list.
    struct MenuSlot
    {
        QPointer<QFrame> menu;
        std::function<void()> close;
    };
    using ChatAction = std::function<void(const Chat &)>;

    /// Released past this share of the row's width, a drag acts.
    static constexpr double threshold = 0.4;

    DismissibleChatTile(QListView *view,
                        ChatListTile *tile,
                        platform::ProviderContainer &container,
                        std::shared_ptr<MenuSlot> menuSlot,
                        QObject *parent = nullptr);
    ~DismissibleChatTile() override;

    /// The delete and archive notifications (empty ones tell nobody).
    void setNotifications(ChatAction deleted, ChatAction archived);

    /// Whether a menu or sheet of the row of id is open.
    bool isBusy(const QString &id) const { return m_busy.contains(id); }

    /// The options sheet of the row ("Archive Chat" or "Unarchive Chat", "Delete Chat"), once
    /// the current frame is drawn and only when none of the row's own is open.
    void showChatOptions(const QString &id);
    /// The context menu of the row at a point of the list's viewport; closes the one open on
    /// any row first. Returns the menu, or null.
    QFrame *showRightClickMenu(const QString &id, QPoint viewportPos);
    /// Asks "Are you sure you want to delete this chat?"; no at once when a menu or sheet of
    /// the row is open.
    QCoro::Task<bool> confirmDeleteWithBottomSheet(QString id);

    /// Moves the row of id aside by offset pixels, as a drag does.
    void dragTo(const QString &id, int offset);
    /// Ends the drag: past the threshold it acts, else the row springs back.
    void releaseDrag();

    /// Archives (unarchives an archived channel), tells the archive notification and reloads
    /// the list; a failure shows "Error: " and the error. True on success.
    QCoro::Task<bool> archive(Chat chat);
    /// Deletes, tells the delete notification and reloads the list; true on success.
    QCoro::Task<bool> deleteChannel(Chat chat);
    /// Stars or unstars, then reloads the list; nobody is told.
    QCoro::Task<> toggleStar(Chat chat);

Q_SIGNALS:
    /// A drag, a sheet or a request of the row ended (tests).
    void settled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Deletes, or archives or unarchives, then tells and reloads; true on success.
    QCoro::Task<bool> act(Chat chat, bool deleting);
    QCoro::Task<> swipeRight(Chat chat);
    QCoro::Task<> swipeLeft(Chat chat);
    QCoro::Task<> confirmThenDelete(Chat chat, bool afterNextFrame);
    std::optional<Chat> chatOf(const QString &id) const;
    QString idAt(QPoint viewportPos) const;
    void springBack();
    void animateTo(int offset);
    void repaintRow(const QString &id);
    void closeMenu();
    void showError();

    QListView *m_view;
    QObject *m_viewport = nullptr;
    ChatListModel *m_model;
    ChatListTile *m_tile;
    platform::ProviderContainer &m_container;
    std::shared_ptr<MenuSlot> m_menuSlot;
    ChatAction m_deleted;
    ChatAction m_archived;
    QSet<QString> m_busy;
    QPointer<global::LongPressDetector> m_longPress;
    QVariantAnimation *m_spring = nullptr;
    QString m_pressId;
    QPoint m_pressPos;
    bool m_dragging = false;
    bool m_longPressFired = false;
    QString m_dragId;
    int m_dragOffset = 0;
};

} // namespace pelorin::convo
