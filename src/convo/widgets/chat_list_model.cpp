/*
 * Supplies the rows of one channel list section and decides when a row has to be drawn again.
 * RecordListModel finds a channel by its id, and the comparison given in the constructor says
 * which changes to a channel matter. ChatListTile reads the records and the current id straight
 * from the model, while recordData() serves the standard roles with matching texts.
 */
#include "chat_list_model.h"

#include "convo/widgets/chat_list_tile.h"
#include "convo/widgets/message_bubble.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"
#include "platform/date_format/clock.h"

namespace pelorin::convo {

namespace {

// The members matter to a row only through the other member's picture.
bool samePictures(const std::optional<QList<Member>> &a, const std::optional<QList<Member>> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    // Both are known to agree here, so an empty a means two empty lists, and the dereferences
    // below are sound.
    if (!a)
        return true;
    if (a->size() != b->size())
        return false;
    // Compared place by place, since ChatListTile::buildChatAvatar() takes the first member who is
    // not the user: a new order can mean another picture.
    for (qsizetype i = 0; i < a->size(); ++i) {
        if (a->at(i).id() != b->at(i).id()
            || a->at(i).profilePicture() != b->at(i).profilePicture())
            return false;
    }
    return true;
}

} // namespace

ChatListModel::ChatListModel(QObject *parent)
    : RecordListModel([](const Chat &chat) { return chat.id(); }, parent)
{
    // Lists what a row shows or names. A field newly drawn by the tile belongs here too, or a
    // change to it alone would pass for no change.
    setSame([](const Chat &a, const Chat &b) {
        return a.name() == b.name() && a.isGroup() == b.isGroup() && a.isMeeting() == b.isMeeting()
               && a.isStarred() == b.isStarred() && a.isArchived() == b.isArchived()
               && a.unreadCount() == b.unreadCount() && a.lastMessage() == b.lastMessage()
               && a.lastMessageTime() == b.lastMessageTime() && a.avatar() == b.avatar()
               && samePictures(a.members(), b.members());
    });
}

QVariant ChatListModel::recordData(const Chat &chat, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return chat.name();
    case Qt::DecorationRole:
        return global::IconFont::icon(chat.isGroup() || chat.isMeeting()
                                          ? QStringLiteral("account-multiple")
                                          : QStringLiteral("account"),
                                      global::Theme::colors().primary,
                                      22);
    case Qt::AccessibleTextRole: {
        // What the row shows, in its order: name, last message, its time, unread, star.
        QStringList parts{chat.name()};
        // The row shows one line of the message; a reader needs no more of a long one.
        const QString preview = previewOf(chat.lastMessage()).simplified();
        // Empty parts are left out, so a reader hears no bare commas: "Design, See you, Yesterday,
        // 3 unread, starred", or just "Design".
        if (!preview.isEmpty())
            parts.append(preview);
        if (chat.lastMessageTime()) {
            parts.append(ChatListTile::formatTime(*chat.lastMessageTime(),
                                                  platform::Clock::current().now()));
        }
        if (chat.unreadCount() > 0)
            parts.append(QString::number(chat.unreadCount()) + QStringLiteral(" unread"));
        if (chat.isStarred())
            parts.append(QStringLiteral("starred"));
        return parts.join(QStringLiteral(", "));
    }
    default:
        return {};
    }
}

QString ChatListModel::previewOf(const QString &lastMessage)
{
    // Line breaks and runs of white space become single spaces, which lets the text fit the row's
    // one line.
    return MessageBubble::shownText(lastMessage, nullptr, previewChars).simplified();
}

void ChatListModel::setCurrentId(const QString &id)
{
    if (id == m_currentId)
        return;
    const int before = rowOfId(m_currentId);
    // Set before the signals, because the tile compares each channel's id with currentId() while
    // painting.
    m_currentId = id;
    const int after = rowOfId(id);
    // The old row loses its highlight and the new one gains it; a negative row means that the id
    // is not listed in this section.
    for (int row : {before, after}) {
        if (row >= 0)
            Q_EMIT dataChanged(index(row), index(row));
    }
}

void ChatListModel::updateChat(const Chat &chat)
{
    const int row = rowOfId(chat.id());
    // A channel of another section is ignored here, never added.
    if (row >= 0)
        replaceRecord(row, chat);
}

} // namespace pelorin::convo
