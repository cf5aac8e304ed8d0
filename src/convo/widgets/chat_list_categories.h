#pragma once

#include "convo/models/chat.h"
#include "convo/widgets/dismissible_chat_tile.h"

#include <QList>
#include <QScrollArea>
#include <QString>

#include <memory>
#include <optional>

class QLabel;
class QListView;
class QPushButton;
class QToolButton;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::convo {

class ChatListModel;
class ChatListTile;
class MessageImageStore;

/// The channel list: a row of two buttons ("Huddle", "New Chat") over collapsible sections
/// Starred, Teams (with "Create New Team"), DMs, Meetings (only when it holds a channel) and
/// Archived (only when it holds one). Each section is a painted list; a pushed message
/// repaints its channel's row only.
class ChatListCategories : public QScrollArea
{
    Q_OBJECT

public:
    enum class Section { Starred, Teams, DMs, Meetings, Archived };

    explicit ChatListCategories(platform::ProviderContainer &container, QWidget *parent = nullptr);

    /// The channels in the service's order, sorted into the sections.
    void setChats(const QList<Chat> &chats);
    /// Highlights the open conversation's row (none: no highlight).
    void setCurrentChat(const std::optional<Chat> &chat);
    /// Room kept below the last row, so that a button floating over the list's bottom end
    /// covers none of it once scrolled to the end.
    void setBottomRoom(int pixels);

    /// The channels a section holds, in order, for the given list.
    static QList<Chat> sectionChats(Section section, const QList<Chat> &chats);

    // What the list shows, for tests.
    bool isSectionShown(Section section) const;
    bool isExpanded(Section section) const;
    /// Opens or closes a section as its header does.
    void setExpanded(Section section, bool expanded);
    /// The empty text shown in place of the rows, or an empty text when rows show.
    QString emptyText(Section section) const;
    QListView *listOf(Section section) const;
    ChatListModel *modelOf(Section section) const;
    DismissibleChatTile *actionsOf(Section section) const;
    QPushButton *headerOf(Section section) const;
    QToolButton *huddleButton() const { return m_huddle; }
    QToolButton *newChatButton() const { return m_newChat; }
    QToolButton *createTeamButton() const { return m_createTeam; }
    MessageImageStore *images() const { return m_images; }
    /// The open context menu of the whole list, or null.
    QFrame *openMenu() const { return m_menuSlot->menu; }

Q_SIGNALS:
    void chatSelected(const pelorin::convo::Chat &chat);
    void chatDeleted(const pelorin::convo::Chat &chat);
    void chatArchived(const pelorin::convo::Chat &chat);
    void createTeamRequested();
    void huddleRequested();
    void newChatRequested();

private:
    struct SectionParts
    {
        Section section = Section::Starred;
        QString title;
        QWidget *box = nullptr;
        QPushButton *header = nullptr;
        QLabel *chevron = nullptr;
        QLabel *empty = nullptr;
        QListView *list = nullptr;
        ChatListModel *model = nullptr;
        ChatListTile *tile = nullptr;
        DismissibleChatTile *actions = nullptr;
        QString emptyMessage;
        bool decided = false;
        bool expanded = false;
    };

    void buildSection(SectionParts &parts, const QString &icon, bool bold, QToolButton *extra);
    void showSection(SectionParts &parts);
    void fitList(SectionParts &parts);
    void applyLatestEvent();
    void repaintLists();
    SectionParts &parts(Section section);
    const SectionParts &parts(Section section) const;

    platform::ProviderContainer &m_container;
    std::shared_ptr<DismissibleChatTile::MenuSlot> m_menuSlot;
    MessageImageStore *m_images = nullptr;
    QWidget *m_column = nullptr;
    QToolButton *m_huddle = nullptr;
    QToolButton *m_newChat = nullptr;
    QToolButton *m_createTeam = nullptr;
    QList<SectionParts> m_sections;
    std::optional<Chat> m_current;
    bool m_hasChats = false;
};

} // namespace pelorin::convo
