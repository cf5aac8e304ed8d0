/*
 * Sorts chats into five collapsible sections on one scrolling page, each with its own header,
 * list, model, delegate and row actions. setChats fills the models, then showSection decides
 * whether each section shows and whether it is open, and fitList sizes its list. Between full
 * lists, applyLatestEvent updates rows in place from the latest chat event. The sections share one
 * current chat, one image store and one menu slot.
 */
#include "chat_list_categories.h"

#include "convo/services/chat_providers.h"
#include "convo/widgets/chat_list_model.h"
#include "convo/widgets/chat_list_tile.h"
#include "convo/widgets/message_image_store.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/icon_tool_button.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "platform/state/provider_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelorin::convo {

namespace {

QToolButton *iconButton(const QString &icon, const QString &tip, QWidget *parent, int size = 22)
{
    global::IconButtonLook look;
    look.iconSize = size;
    look.color = global::Theme::colors().primary;
    look.clickFocus = true;
    return global::makeIconButton(icon, tip, parent, look);
}

// Named because setBottomRoom adds its room to this margin.
constexpr int columnBottom = 8;

} // namespace

// The order of the steps matters: the image store and the team button must exist before
// buildSection uses them, and the sections must be built before the subscriptions at the end,
// whose callbacks walk over their models and lists.
ChatListCategories::ChatListCategories(platform::ProviderContainer &container, QWidget *parent)
    : QScrollArea(parent)
    , m_container(container)
    , m_menuSlot(std::make_shared<DismissibleChatTile::MenuSlot>())
{
    setObjectName(QStringLiteral("chatListCategories"));
    setAccessibleName(QStringLiteral("Chats"));
    setFrameShape(QFrame::NoFrame);
    // The rows' lists and buttons take the focus, not the page around them.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_images = new MessageImageStore(this);
    // The store is shared by the sections, so the lists are all repainted rather than looking for
    // the rows that show the image.
    connect(m_images, &MessageImageStore::imageSettled, this, [this] { repaintLists(); });

    m_column = new QWidget;
    m_column->setObjectName(QStringLiteral("chatListColumn"));
    auto *layout = new QVBoxLayout(m_column);
    layout->setContentsMargins(0, 4, 0, columnBottom);
    layout->setSpacing(0);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 4, 8, 4);
    m_huddle = iconButton(QStringLiteral("phone"), QStringLiteral("Huddle"), m_column);
    m_newChat = iconButton(QStringLiteral("plus"), QStringLiteral("New Chat"), m_column);
    // Stretches of 1, 2 and 1 make the gap between the buttons twice the one at either side: 100
    // px to spare become 25, 50 and 25.
    buttons->addStretch(1);
    buttons->addWidget(m_huddle);
    buttons->addStretch(2);
    buttons->addWidget(m_newChat);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(m_huddle, &QToolButton::clicked, this, &ChatListCategories::huddleRequested);
    connect(m_newChat, &QToolButton::clicked, this, &ChatListCategories::newChatRequested);

    m_createTeam =
        iconButton(QStringLiteral("plus"), QStringLiteral("Create New Team"), m_column, 20);
    connect(m_createTeam, &QToolButton::clicked, this, &ChatListCategories::createTeamRequested);

    // This order is the order on the page and also the index that parts uses, so it must follow
    // the values of Section. A new section needs its place in both.
    const QList<std::pair<Section, QString>> titles = {
        {Section::Starred, QStringLiteral("Starred")},
        {Section::Teams, QStringLiteral("Teams")},
        {Section::DMs, QStringLiteral("DMs")},
        {Section::Meetings, QStringLiteral("Meetings")},
        {Section::Archived, QStringLiteral("Archived")}};
    for (const auto &[section, title] : titles) {
        SectionParts added;
        added.section = section;
        added.title = title;
        m_sections.append(added);
    }
    // Set once the loop has filled m_sections, as parts indexes into it, and before buildSection,
    // which reads the message a single time to make the label.
    parts(Section::Teams).emptyMessage = QStringLiteral("No team chats yet");
    parts(Section::DMs).emptyMessage = QStringLiteral("No direct messages");
    buildSection(parts(Section::Starred), QStringLiteral("star"), true, nullptr);
    buildSection(parts(Section::Teams), QStringLiteral("account-multiple"), true, m_createTeam);
    buildSection(parts(Section::DMs), QStringLiteral("account"), true, nullptr);
    buildSection(parts(Section::Meetings), QStringLiteral("video"), true, nullptr);
    buildSection(parts(Section::Archived), QStringLiteral("archive"), false, nullptr);
    for (SectionParts &section : m_sections)
        layout->addWidget(section.box);
    layout->addStretch(1);
    setWidget(m_column);

    // Read once for the models, unlike the user id below, which is watched and passed on at each
    // change.
    const QString base = m_container.read(chatServiceProvider)->baseUrl();
    for (SectionParts &section : m_sections)
        section.model->setBaseUrl(base);
    m_container.watch(currentUserIdProvider, this, [this](const std::optional<QString> &id) {
        for (SectionParts &section : m_sections)
            section.model->setUserId(id);
        repaintLists();
    });
    // The arguments are ignored because applyLatestEvent reads the event itself, which lets
    // setChats use the same path.
    m_container.listen(
        chatEventsProvider, this, [this](const auto &, const auto &) { applyLatestEvent(); });
}

ChatListCategories::SectionParts &ChatListCategories::parts(Section section)
{
    return m_sections[int(section)];
}

const ChatListCategories::SectionParts &ChatListCategories::parts(Section section) const
{
    return m_sections[int(section)];
}

// Fills parts with its widgets. Its section, title and emptyMessage must be set beforehand, since
// names and texts are worked out from them here. The box starts hidden and stays so until
// showSection runs with chats in hand.
void ChatListCategories::buildSection(SectionParts &parts,
                                      const QString &icon,
                                      bool bold,
                                      QToolButton *extra)
{
    const auto &colors = global::Theme::colors();
    parts.box = new QWidget(m_column);
    parts.box->setObjectName(parts.title.toLower() + QStringLiteral("Section"));
    auto *layout = new QVBoxLayout(parts.box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(8, 2, 8, 2);
    headerRow->setSpacing(4);
    parts.header = new QPushButton(
        global::IconFont::icon(icon, colors.onSurfaceVariant, 20), parts.title, parts.box);
    global::Theme::setButtonVariant(parts.header, global::Theme::ButtonVariant::Text);
    parts.header->setCheckable(true);
    parts.header->setAccessibleName(parts.title);
    parts.header->setCursor(Qt::PointingHandCursor);
    parts.header->setFont(global::Theme::font(10.5, bold ? QFont::Bold : QFont::Normal));
    parts.header->setStyleSheet(QStringLiteral("text-align: left; color: %1; font-weight: %2;")
                                    .arg(colors.onSurface.name(),
                                         bold ? QStringLiteral("bold") : QStringLiteral("normal")));
    headerRow->addWidget(parts.header, 1);
    if (extra) {
        extra->setParent(parts.box);
        headerRow->addWidget(extra);
        // Made before the sections, it is reached where it shows: after its section's header.
        QWidget::setTabOrder(parts.header, extra);
    }
    parts.chevron = new QLabel(parts.box);
    parts.chevron->setFixedSize(20, 20);
    headerRow->addWidget(parts.chevron);
    layout->addLayout(headerRow);

    // A section without a message of its own gets one from its title, such as "No Starred".
    parts.empty = global::makeLabel(
        parts.emptyMessage.isEmpty() ? QStringLiteral("No ") + parts.title : parts.emptyMessage,
        parts.box,
        true);
    parts.empty->setContentsMargins(20, 6, 16, 10);
    parts.empty->setStyleSheet(QStringLiteral("color: %1;").arg(colors.onSurfaceVariant.name()));
    layout->addWidget(parts.empty);

    parts.list = new QListView(parts.box);
    parts.list->setObjectName(parts.title.toLower() + QStringLiteral("List"));
    parts.list->setAccessibleName(parts.title + QStringLiteral(" chats"));
    // The list is the parent of its model, delegate and actions, so they are deleted together with
    // it.
    parts.model = new ChatListModel(parts.list);
    parts.list->setModel(parts.model);
    parts.tile = new ChatListTile(m_images, parts.list);
    parts.list->setItemDelegate(parts.tile);
    // Fits the fixed row height that fitList multiplies by; rows of differing heights would break
    // both.
    parts.list->setUniformItemSizes(true);
    parts.list->setFrameShape(QFrame::NoFrame);
    parts.list->setSelectionMode(QAbstractItemView::SingleSelection);
    parts.list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    parts.list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    parts.list->setMouseTracking(true);
    parts.list->setAutoFillBackground(false);
    parts.list->viewport()->setAutoFillBackground(false);
    parts.list->setToolTip(QStringLiteral("Right-click or the menu key for options; S stars"));
    layout->addWidget(parts.list);
    parts.actions =
        new DismissibleChatTile(parts.list, parts.tile, m_container, m_menuSlot, parts.list);
    // Rows of Archived get no callbacks, so chatDeleted and chatArchived are not sent for them
    // from here.
    if (parts.section != Section::Archived) {
        parts.actions->setNotifications([this](const Chat &chat) { Q_EMIT chatDeleted(chat); },
                                        [this](const Chat &chat) { Q_EMIT chatArchived(chat); });
    }
    ChatListModel *model = parts.model;
    // Mouse clicks and activation, such as by Enter, share this slot. A double click can bring
    // both signals, so chatSelected may repeat for the same chat. The row is checked against the
    // model before the record is read.
    auto select = [this, model](const QModelIndex &index) {
        if (index.isValid() && index.row() < model->rowCount())
            Q_EMIT chatSelected(model->recordAt(index.row()));
    };
    connect(parts.list, &QListView::clicked, this, select);
    connect(parts.list, &QListView::activated, this, select);
    // The enum value is captured rather than the reference to parts, so the slot looks up its
    // entry in m_sections anew at each toggle.
    const Section section = parts.section;
    connect(parts.header, &QPushButton::toggled, this, [this, section](bool on) {
        setExpanded(section, on);
    });
    parts.box->setVisible(false);
}

// Each chat lands in exactly one section. Archived wins over everything, then starred, then group,
// then meeting, and the rest are DMs: a starred team chat is listed under Starred alone, and once
// archived under Archived alone. A changed condition here must keep the others in step, or a chat
// shows twice or vanishes. The order of the input is kept.
QList<Chat> ChatListCategories::sectionChats(Section section, const QList<Chat> &chats)
{
    QList<Chat> out;
    for (const Chat &chat : chats) {
        bool in = false;
        switch (section) {
        case Section::Starred:
            in = chat.isStarred() && !chat.isArchived();
            break;
        case Section::Teams:
            in = chat.isGroup() && !chat.isArchived() && !chat.isStarred();
            break;
        case Section::DMs:
            in = !chat.isGroup() && !chat.isMeeting() && !chat.isArchived() && !chat.isStarred();
            break;
        case Section::Meetings:
            // Listed nowhere else: meeting channels that are neither starred nor archived.
            in = chat.isMeeting() && !chat.isGroup() && !chat.isArchived() && !chat.isStarred();
            break;
        case Section::Archived:
            in = chat.isArchived();
            break;
        }
        if (in)
            out.append(chat);
    }
    return out;
}

void ChatListCategories::setChats(const QList<Chat> &chats)
{
    // Until this is set showSection hides every section, so no "No team chats yet" appears before
    // the first list has arrived.
    m_hasChats = true;
    for (SectionParts &section : m_sections) {
        // The records go in before showSection, which reads the row count and searches the rows
        // for the current chat.
        section.model->setRecords(sectionChats(section.section, chats));
        showSection(section);
    }
    // The new records replaced the rows, and the list may be older than the latest event, so that
    // event is applied once more.
    applyLatestEvent();
}

void ChatListCategories::showSection(SectionParts &parts)
{
    const int rows = parts.model->rowCount();
    // Starred, Teams and DMs show even without rows, so that their empty message can be read;
    // Meetings and Archived show only with rows.
    const bool shown =
        m_hasChats
        && (rows > 0 || (parts.section != Section::Archived && parts.section != Section::Meetings));
    if (!shown) {
        // A section that comes back decides its expansion anew.
        parts.decided = false;
        parts.box->setVisible(false);
        return;
    }
    // Decided once each time the section appears, so later lists leave the user's choice alone.
    // Starred starts open, another section only when it holds the current chat: with a team chat
    // current, Teams opens and DMs stays closed.
    if (!parts.decided) {
        parts.decided = true;
        bool expanded = parts.section == Section::Starred;
        if (!expanded && m_current)
            expanded = parts.model->rowOfId(m_current->id()) >= 0;
        parts.expanded = expanded;
        // Without the blocker setChecked would emit toggled, and its slot would run showSection
        // again from within this call.
        const QSignalBlocker blocker(parts.header);
        parts.header->setChecked(expanded);
    }
    parts.box->setVisible(true);
    parts.chevron->setPixmap(global::IconFont::pixmap(
        parts.expanded ? QStringLiteral("chevron-up") : QStringLiteral("chevron-down"),
        global::Theme::colors().onSurfaceVariant,
        20,
        devicePixelRatioF()));
    parts.empty->setVisible(parts.expanded && rows == 0);
    parts.list->setVisible(parts.expanded && rows > 0);
    fitList(parts);
}

// Must follow each change in the number of rows, since the height does not track the model by
// itself. With no rows it is 0.
void ChatListCategories::fitList(SectionParts &parts)
{
    // The page scrolls, not the section: the list is as tall as its rows.
    parts.list->setFixedHeight(parts.model->rowCount() * ChatListTile::rowHeight);
}

void ChatListCategories::setBottomRoom(int pixels)
{
    QMargins margins = m_column->layout()->contentsMargins();
    // Counts from the constant, not from the margin in place, so repeated calls do not add up: 60
    // gives 68 each time, and a negative value gives 8.
    margins.setBottom(columnBottom + std::max(0, pixels));
    m_column->layout()->setContentsMargins(margins);
}

// Marks the chat in the models but opens no section. m_current is kept for showSection, which uses
// it when a section next appears.
void ChatListCategories::setCurrentChat(const std::optional<Chat> &chat)
{
    m_current = chat;
    for (SectionParts &section : m_sections)
        section.model->setCurrentId(chat ? chat->id() : QString());
}

// Serves the header's toggled signal as well as direct calls. For a section that is not shown the
// choice does not last, because showSection decides anew when the section appears.
void ChatListCategories::setExpanded(Section section, bool expanded)
{
    SectionParts &target = parts(section);
    target.expanded = expanded;
    // After a click the header already has the new state; only a direct call has to bring it in
    // line, with its signal blocked to avoid a second round.
    if (target.header->isChecked() != expanded) {
        const QSignalBlocker blocker(target.header);
        target.header->setChecked(expanded);
    }
    showSection(target);
}

// Runs at each event and after each setChats, so the same event can be applied more than once and
// must give the same row again.
void ChatListCategories::applyLatestEvent()
{
    const auto latest = m_container.read(chatEventsProvider);
    if (!latest.hasValue())
        return;
    // The cast gives null for other kinds of event and for a null pointer alike, and both are
    // passed over.
    const auto *event = dynamic_cast<const NewMessageEvent *>(latest.value().get());
    if (!event)
        return;
    const Message &message = event->message();
    const QString channelId = message.channel();
    for (SectionParts &section : m_sections) {
        // A channel missing from a section's model is skipped; this function adds no rows, so a
        // chat not listed yet has to come through setChats.
        const int row = section.model->rowOfId(channelId);
        if (row < 0)
            continue;
        if (event->isUpdate()) {
            // The row may show a pushed message the channel list does not hold yet.
            const Chat &shown = section.model->recordAt(row);
            const std::optional<QDateTime> time = message.createdLocalTime();
            // A changed message matters to the row only if it is the one shown there; a change to
            // an older message leaves the row as it is. A message without content is passed on as
            // empty text.
            if (shown.showsMessage(message.id(), time)) {
                section.model->updateChat(shown.withChangedMessage(
                    message.id(), time, message.content().value_or(QString())));
            }
            continue;
        }
        // For a new message the whole entry is taken from the channel's provider. One with a
        // different id does not belong to this row, so the row then keeps what it shows.
        const Chat entry = m_container.read(chatUpdatesProvider(channelId));
        if (entry.id() == channelId)
            section.model->updateChat(entry);
    }
}

void ChatListCategories::repaintLists()
{
    // An item view paints its rows on its viewport, so updating the list widget itself would not
    // redraw them.
    for (SectionParts &section : m_sections)
        section.list->viewport()->update();
}

bool ChatListCategories::isSectionShown(Section section) const
{
    // isHidden asks for the box's own flag, so the answer holds even while the page is not on
    // screen, when isVisible would be false.
    return !parts(section).box->isHidden();
}

bool ChatListCategories::isExpanded(Section section) const
{
    return parts(section).expanded;
}

QString ChatListCategories::emptyText(Section section) const
{
    const SectionParts &target = parts(section);
    // The label is up only in an open section without rows; otherwise the result is an empty
    // string.
    return target.empty->isHidden() ? QString() : target.empty->text();
}

QListView *ChatListCategories::listOf(Section section) const
{
    return parts(section).list;
}

// The model belongs to the section's list, so the caller must not delete it or use it after this
// widget is gone.
ChatListModel *ChatListCategories::modelOf(Section section) const
{
    return parts(section).model;
}

DismissibleChatTile *ChatListCategories::actionsOf(Section section) const
{
    return parts(section).actions;
}

QPushButton *ChatListCategories::headerOf(Section section) const
{
    return parts(section).header;
}

} // namespace pelorin::convo
