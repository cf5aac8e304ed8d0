/*
 * Builds the members card and carries out additions, role changes and removals through the
 * service. The list's signals and the search field's chosen suggestion start coroutines that send
 * the request and then call m_reload. No row is altered here: new data comes back through
 * setMembers(). The card can be destroyed while a request is pending, so these coroutines copy
 * what they need before the first co_await and test a QPointer before they touch the card again.
 */
#include "corvale_members_card.h"

#include "core/models/corvale_roles.h"
#include "core/screens/corvale_member_list_model.h"
#include "core/screens/corvale_member_list_view.h"
#include "core/services/corvale_service.h"
#include "global/services/secure_storage.h"
#include "global/utils/app_exception.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/confirm_dialog.h"
#include "global/widgets/member_search_field.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/type_ahead_field.h"
#include "platform/json/json_text.h"
#include "platform/state/provider_container.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace pelorin::core {

CorvaleMembersCard::CorvaleMembersCard(platform::ProviderContainer &container,
                                       QString corvaleId,
                                       Reload reload,
                                       QWidget *parent)
    : WorkspaceCard(parent)
    , m_container(container)
    , m_corvaleId(std::move(corvaleId))
    , m_reload(std::move(reload))
{
    m_heading = global::makeLabel(QStringLiteral("Corvale Members"), this);
    m_heading->setObjectName(QStringLiteral("membersHeading"));
    m_heading->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 16px;"));
    column()->addWidget(m_heading);
    column()->addSpacing(4);
    m_addLine = buildAddLine();
    column()->addWidget(m_addLine);
    m_list = new CorvaleMemberListView(this);
    column()->addWidget(m_list);
    connect(m_list,
            &CorvaleMemberListView::roleChosen,
            this,
            [this](const QString &membershipId, const QString &role, const QString &name) {
                // The task is not awaited; it runs on after the signal handler returns. The
                // coroutine takes its strings by value, so they outlive the signal's references.
                changeRole(membershipId, role, name);
            });
    connect(m_list,
            &CorvaleMemberListView::removalRequested,
            this,
            [this](const QString &membershipId, const QString &name) {
                confirmRemoveMember(membershipId, name);
            });
}

// Also sets m_search and m_addRoleBox, so it must run before setMembers(), which fills the role
// box.
QWidget *CorvaleMembersCard::buildAddLine()
{
    auto *line = new QWidget(this);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(8);
    // searchUsers hands over its failure as the shown text ("Exception: " and the message).
    m_search = global::makeMemberSearchField(
        QStringLiteral("Add Member: Search pelorin users by name or email"), line);
    m_search->setObjectName(QStringLiteral("addMemberSearch"));
    m_search->setSuggestionFunction([this](QString text) { return searchUsers(std::move(text)); });
    layout->addWidget(m_search, 1);
    m_addRoleBox = new QComboBox(line);
    m_addRoleBox->setObjectName(QStringLiteral("addRoleSelector"));
    m_addRoleBox->setAccessibleName(QStringLiteral("Role for new members"));
    layout->addWidget(m_addRoleBox);
    // activated is emitted for a choice by the user, not for changes made in code, so refilling
    // the box in setMembers() leaves m_addRole as it was.
    connect(m_addRoleBox, &QComboBox::activated, this, [this](int index) {
        m_addRole = m_addRoleBox->itemData(index).toString();
    });
    connect(m_search,
            &global::TypeAheadField::suggestionChosen,
            this,
            [this](const global::Suggestion &suggestion) {
                // The suggestion carries the whole user object that searchUsers() stored in it.
                const QJsonObject user = suggestion.data.toJsonObject();
                addMember(platform::textOfValue(user.value(QStringLiteral("id"))),
                          user.value(QStringLiteral("email")).toString());
            });
    return line;
}

void CorvaleMembersCard::setMembers(const QList<CorvaleMember> &members, const QString &currentRole)
{
    const bool manager = CorvaleRoles::isManager(currentRole);
    m_heading->setText(manager ? QStringLiteral("Manage Members")
                               : QStringLiteral("Corvale Members"));
    m_addLine->setVisible(manager);
    // The roles on offer depend on the current user's role, so the box is filled anew with each
    // update.
    m_addRoleBox->clear();
    for (const auto &[label, value] : CorvaleRoles::roleOptions(currentRole))
        m_addRoleBox->addItem(label, value);
    // Restores the role picked before the refill, "member" at first. If the new options lack it,
    // findData() returns -1 and the box shows no selection.
    m_addRoleBox->setCurrentIndex(m_addRoleBox->findData(m_addRole));
    m_list->memberModel()->setMembers(members, currentRole);
}

QCoro::Task<QList<global::Suggestion>> CorvaleMembersCard::searchUsers(QString text)
{
    QList<global::Suggestion> suggestions;
    // Blank input gives an empty list without a request.
    if (text.trimmed().isEmpty())
        co_return suggestions;
    // Nothing after the first co_await uses the card, so this coroutine needs no QPointer.
    platform::ProviderContainer *container = &m_container;
    QJsonArray users;
    try {
        const std::shared_ptr<CorvaleService> service = co_await readyCorvaleService(container);
        users = co_await service->searchUsers(text);
    } catch (...) {
        // Failures to get the service and failures of the search both leave as one exception type
        // whose message is ready to show.
        throw global::AppException(global::currentShownFailureText());
    }
    for (const QJsonValue &value : std::as_const(users)) {
        const QJsonObject user = value.toObject();
        QString title = user.value(QStringLiteral("full_name")).toString();
        // The title falls back from the full name to the email and then to "Unknown", so no
        // suggestion has an empty title.
        if (title.isEmpty())
            title = user.value(QStringLiteral("email")).toString();
        if (title.isEmpty())
            title = QStringLiteral("Unknown");
        suggestions.append(global::Suggestion{
            title, user.value(QStringLiteral("email")).toString(), QVariant::fromValue(user)});
    }
    co_return suggestions;
}

QCoro::Task<> CorvaleMembersCard::addMember(QString userId, QString email)
{
    QPointer<CorvaleMembersCard> self(this);
    platform::ProviderContainer *container = &m_container;
    const QString id = m_corvaleId;
    // The role is fixed before waiting. If the user picks another one meanwhile, the request and
    // the message still name the same role.
    const QString role = m_addRole;
    try {
        const std::shared_ptr<CorvaleService> service = co_await readyCorvaleService(container);
        co_await service->addCorvaleMember(userId, role, id);
    } catch (...) {
        // Nothing shown, no reload: the field keeps its text.
        co_return;
    }
    // The member has been added by now; if the card is gone, just the clearing, reload and message
    // are dropped.
    if (!self)
        co_return;
    // The field is cleared after the request has succeeded and before the reload, so it does not
    // wait for the new list.
    self->m_search->clear();
    self->m_search->hidePopup();
    co_await self->reloadThenShow(email + QStringLiteral(" added as ") + role);
}

QCoro::Task<> CorvaleMembersCard::changeRole(QString membershipId, QString role, QString name)
{
    QPointer<CorvaleMembersCard> self(this);
    platform::ProviderContainer *container = &m_container;
    const QString id = m_corvaleId;
    try {
        const std::shared_ptr<CorvaleService> service = co_await readyCorvaleService(container);
        co_await service->changeCorvaleMemberRole(membershipId, role, id);
    } catch (...) {
        // The row keeps showing the stored role.
        co_return;
    }
    // The row takes on the new role when the reload passes the members to setMembers() again.
    if (self)
        co_await self->reloadThenShow(QStringLiteral("Role updated for ") + name);
}

QCoro::Task<> CorvaleMembersCard::reloadThenShow(QString message)
{
    QPointer<CorvaleMembersCard> self(this);
    try {
        // The message waits for the reload, so it appears when the list is up to date. If the
        // reload throws, the message is skipped.
        co_await m_reload();
        if (self)
            global::AppFrame::showMessage(self, message);
    } catch (...) {
        // The reload shows its own message.
    }
}

QCoro::Task<> CorvaleMembersCard::confirmRemoveMember(QString membershipId, QString name)
{
    QPointer<CorvaleMembersCard> self(this);
    try {
        const QString question =
            QStringLiteral("Remove ") + name + QStringLiteral(" from this corvale?");
        // The name is for the question alone; the membership id is what goes on to removeMember().
        const bool confirmed = co_await global::ConfirmDialog::ask(this,
                                                                   QStringLiteral("Remove Member?"),
                                                                   question,
                                                                   QStringLiteral("Remove"),
                                                                   QStringLiteral("Cancel"));
        // The dialog may stay open for a long time, so the card is checked again before the
        // removal starts. Cancel ends here without a request.
        if (confirmed && self)
            co_await self->removeMember(membershipId);
    } catch (...) {
        // removeMember shows its own failures.
    }
}

// Unlike an addition or a role change, a removal reports its failure on the card, and its success
// message comes before the reload.
QCoro::Task<> CorvaleMembersCard::removeMember(QString membershipId)
{
    QPointer<CorvaleMembersCard> self(this);
    platform::ProviderContainer *container = &m_container;
    const QString id = m_corvaleId;
    try {
        const std::shared_ptr<CorvaleService> service = co_await readyCorvaleService(container);
        co_await service->removeCorvaleMember(membershipId, id);
        // Without this check a card destroyed during the request would be used for the message and
        // the reload.
        if (!self)
            co_return;
        global::AppFrame::showMessage(
            self, QStringLiteral("Member removed"), global::MessageKind::Success);
        // The removal does not wait for the reload.
        self->m_reload();
    } catch (...) {
        // The request can also fail after the card is gone, and then there is nowhere to show the
        // error.
        if (self)
            global::AppFrame::showMessage(
                self, QStringLiteral("Error removing member"), global::MessageKind::Error);
    }
}

} // namespace pelorin::core
