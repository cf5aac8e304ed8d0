/*
 * Lists a team conversation's members and sends changes to them to the chat service. The search
 * field, the row controls and the role menu lead to addMember, changeRole and removeMember, which
 * all go through apply. That method marks the dialog busy, sends one request, reloads the members
 * provider and lets render bring the list back. What is shown follows from the busy flag and the
 * provider's value, so the code never edits the rows by hand. Requests are coroutines that may
 * outlive the dialog, hence the guarded pointers around each wait.
 */
#include "manage_team_members_dialog.h"

#include "convo/services/chat_providers.h"
#include "convo/widgets/chat_dialog.h"
#include "convo/widgets/list_states.h"
#include "convo/widgets/member_search.h"
#include "convo/widgets/team_member_delegate.h"
#include "convo/widgets/team_member_list_model.h"
#include "global/utils/app_exception.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/field_icon.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/member_role_menu.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/row_controls.h"
#include "global/widgets/theme.h"
#include "global/widgets/type_ahead_field.h"
#include "platform/state/provider_container.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QProgressBar>
#include <QSet>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace pelorin::convo {

using global::Theme;

ManageTeamMembersDialog::ManageTeamMembersDialog(Chat chat,
                                                 platform::ProviderContainer &container,
                                                 QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_chat(std::move(chat))
{
    setObjectName(QStringLiteral("manageTeamMembers"));
    setAccessibleName(QStringLiteral("Manage Team Members"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 4, 16, 16);
    column->setSpacing(10);

    auto *addRow = new QHBoxLayout;
    m_search = new global::TypeAheadField(this);
    m_search->setObjectName(QStringLiteral("addMemberSearch"));
    m_search->setPlaceholderText(QStringLiteral("Add Member: Search user by name or email"));
    m_search->setAccessibleName(QStringLiteral("Add Member"));
    global::addLeadingIcon(m_search, QStringLiteral("account-plus"), QStringLiteral("Add Member"));
    m_search->setEmptyText(QStringLiteral("No matching users found"));
    m_search->setErrorText(QStringLiteral("Error: %1"));
    m_search->setAfterChoice(global::TypeAheadField::AfterChoice::Cleared);
    m_search->setSuggestionFunction(
        [this](QString text) { return suggestionsFor(std::move(text)); });
    connect(m_search,
            &global::TypeAheadField::suggestionChosen,
            this,
            [this](const global::Suggestion &chosen) {
                // The suggestion carries the user id as its data; its subtitle serves as the email
                // in the confirmation. The returned task is dropped, as in the row handlers below:
                // a QCoro task starts at once and runs on without its handle.
                addMember(chosen.data.toString(), chosen.subtitle);
            });
    addRow->addWidget(m_search, 1);
    m_newRole = new QComboBox(this);
    m_newRole->setObjectName(QStringLiteral("newMemberRole"));
    m_newRole->setAccessibleName(QStringLiteral("Role for new members"));
    for (const QString &role : roles())
        m_newRole->addItem(TeamMemberListModel::capitalize(role), role);
    m_newRole->setCurrentIndex(roles().indexOf(QStringLiteral("member")));
    addRow->addWidget(m_newRole);
    column->addLayout(addRow);

    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("teamMemberList"));
    m_list->setAccessibleName(QStringLiteral("Members"));
    m_list->setToolTip(QStringLiteral("Enter or the menu key changes the role; Delete removes"));
    m_model = new TeamMemberListModel(m_list);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new TeamMemberDelegate(TeamMemberDelegate::Mode::Manage, m_list));
    m_list->setUniformItemSizes(true);
    ListStates::prepareList(m_list);
    // The three functions handle a click, handle a key and tell which control lies under a point.
    // Clicks and hit tests ask the delegate for the same rectangles, so a change to the row's
    // layout belongs there and not here.
    new global::RowControls(
        m_list,
        [this](int row, const QRect &rowRect, QPoint at) {
            if (TeamMemberDelegate::removeRect(rowRect).contains(at)) {
                removeMember(m_model->recordAt(row).id());
                return true;
            }
            if (TeamMemberDelegate::roleRect(rowRect).contains(at)) {
                openRoleMenu(row, TeamMemberDelegate::roleRect(rowRect).bottomLeft());
                return true;
            }
            return false;
        },
        [this](int row, const QRect &rowRect, const QKeyEvent &key) {
            // The menu key as well as the keys every member list takes.
            const auto openMenu = [this, rowRect](int menuRow) {
                // A null menu becomes false, so the key does not count as handled when no menu
                // opened.
                return openRoleMenu(menuRow, TeamMemberDelegate::roleRect(rowRect).bottomLeft())
                       != nullptr;
            };
            const auto remove = [this](int removedRow) {
                removeMember(m_model->recordAt(removedRow).id());
            };
            if (global::RowControls::isMenuKey(key))
                return openMenu(row);
            return global::takeMemberRowKey(key, m_model->index(row), openMenu, remove);
        },
        [](int, const QRect &rowRect, QPoint at) {
            // The control numbers are 0 for remove and 1 for the role; -1 means the point lies on
            // neither.
            if (TeamMemberDelegate::removeRect(rowRect).contains(at))
                return 0;
            return TeamMemberDelegate::roleRect(rowRect).contains(at) ? 1 : -1;
        });
    m_states = new ListStates(m_list, QStringLiteral("Loading members"), this);
    m_message = m_states->textLabel();
    column->addWidget(m_states, 1);

    // Each change of the members provider leads to render, including the reload that apply
    // triggers.
    m_container.watch(
        channelMembersProvider(m_chat.id()), this, [this](const auto &) { render(); });
}

const QStringList &ManageTeamMembersDialog::roles()
{
    // The order here is the order in the combo box and in the role menu. The preselected "member"
    // is found by its text, so reordering the list keeps that default.
    static const QStringList list{
        QStringLiteral("admin"), QStringLiteral("moderator"), QStringLiteral("member")};
    return list;
}

ManageTeamMembersDialog *
ManageTeamMembersDialog::open(QWidget *origin, platform::ProviderContainer &container, Chat chat)
{
    auto *content = new ManageTeamMembersDialog(std::move(chat), container);
    ChatDialog::Placement sizing = ChatDialog::capped(600, 1.0, 0.8);
    sizing.fillHeight = true;
    ChatDialog::open(origin, QStringLiteral("Manage Team Members"), content, sizing);
    return content;
}

int ManageTeamMembersDialog::stateIndex() const
{
    return m_states->currentIndex();
}

void ManageTeamMembersDialog::render()
{
    // Busy wins over the provider's value. A notification that arrives in the middle of a request
    // therefore cannot bring the old rows back too early.
    if (m_busy) {
        m_states->showLoading();
        return;
    }
    m_states->show(m_container.read(channelMembersProvider(m_chat.id())),
                   QStringLiteral("Error: "),
                   [this](const QList<Member> &members) {
                       m_model->setRecords(members);
                       return QString();
                   });
}

QCoro::Task<QList<global::Suggestion>> ManageTeamMembersDialog::suggestionsFor(QString text)
{
    QSet<QString> listed;
    // The ids are collected before the wait, and after it the coroutine touches only its own
    // locals, so it does not depend on the dialog still being there. A chat without a member list
    // filters nobody out.
    if (m_chat.members()) {
        for (const Member &member : *m_chat.members())
            listed.insert(member.id());
    }
    const QList<global::Suggestion> found =
        co_await otherMemberSuggestions(m_container.read(chatServiceProvider), std::move(text));
    QList<global::Suggestion> offered;
    for (const global::Suggestion &suggestion : found) {
        if (!listed.contains(suggestion.data.toString()))
            offered.append(suggestion);
    }
    co_return offered;
}

// Sends one change and reloads the list. The result is true only if both the request and the
// reload succeed; every exception ends in the handler, which yields false after showing its text
// if the dialog still exists.
QCoro::Task<bool> ManageTeamMembersDialog::apply(Change::Kind kind, QString userId, QString role)
{
    QPointer<ManageTeamMembersDialog> self(this);
    // The container and the channel id are copied out of the object because the dialog may be
    // destroyed during a wait, while the request still has to be followed by the reload.
    platform::ProviderContainer *container = &m_container;
    const QString channelId = m_chat.id();
    m_busy = true;
    render();
    try {
        auto service = container->read(chatServiceProvider);
        if (kind == Change::Add)
            co_await service->addTeamMember(role, channelId, userId);
        else if (kind == Change::Role)
            co_await service->changeTeamMemberRole(role, channelId, userId);
        else
            co_await service->removeTeamMember(channelId, userId);
        // Waiting for the reload before leaving the busy state makes the list reappear with the
        // changed members instead of the earlier ones.
        co_await container->refresh(channelMembersProvider(channelId));
        if (self) {
            m_busy = false;
            render();
        }
        co_return true;
    } catch (...) {
        // The text is fetched inside the handler because the function takes no argument and works
        // from the exception being handled. Busy must end on this path too, or the dialog would
        // stay on the progress display.
        const QString error = global::currentShownFailureText();
        if (self) {
            m_busy = false;
            render();
            global::AppFrame::showMessage(this, error);
        }
    }
    co_return false;
}

QCoro::Task<> ManageTeamMembersDialog::addMember(QString userId, QString email)
{
    QPointer<ManageTeamMembersDialog> self(this);
    // The role is read before the wait, so the confirmation names the role that was sent even if
    // the combo box changes meanwhile.
    const QString role = m_newRole->currentData().toString();
    const bool added = co_await apply(Change::Add, userId, role);
    if (added && self)
        global::AppFrame::showMessage(
            this, email + QStringLiteral(" added as ") + TeamMemberListModel::capitalize(role));
}

QCoro::Task<> ManageTeamMembersDialog::changeRole(Member member, QString role)
{
    // Choosing the role the member already has sends nothing and spares the list a reload.
    if (member.role() == role)
        co_return;
    co_await apply(Change::Role, member.id(), role);
}

QCoro::Task<> ManageTeamMembersDialog::removeMember(QString memberId)
{
    // The role is empty because the removal branch of apply does not use it.
    co_await apply(Change::Remove, memberId, QString());
}

QMenu *ManageTeamMembersDialog::openRoleMenu(int row, QPoint at)
{
    if (row < 0 || row >= m_model->rowCount())
        return nullptr;
    // The menu's callback holds a copy of the member, not the row number. If the list reloads
    // while the menu is open, the choice still applies to the member it was opened for.
    const Member member = m_model->recordAt(row);
    global::MemberRoleMenu menu;
    menu.memberName = member.name();
    menu.current = member.role();
    for (const QString &role : roles())
        menu.roles.append({TeamMemberListModel::capitalize(role), role});
    return global::popupMemberRoleMenu(
        this,
        std::move(menu),
        m_list->viewport()->mapToGlobal(at),
        [this, member](const QString &role) { changeRole(member, role); });
}

} // namespace pelorin::convo
