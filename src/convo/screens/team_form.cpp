/*
 * Lets the user build a team and creates it on request. Picks from the search field go through
 * addMember into m_members, the single list behind the chips; each change of it ends in showChips,
 * which builds the chips anew from that list. A chip leads back to removeMember or, through a
 * second dialog, to setRole. submit checks the input, waits for the encryption key and then for
 * the created team, and hands that team to the surrounding dialog, which open awaits. Since the
 * form can be destroyed during either wait, submit looks again before it touches a member.
 */
#include "team_form.h"

#include "convo/services/chat_providers.h"
#include "convo/widgets/chat_dialog.h"
#include "convo/widgets/member_search.h"
#include "core/screens/flow_layout.h"
#include "global/services/secure_storage.h"
#include "global/utils/app_exception.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/chip.h"
#include "global/widgets/field_icon.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "global/widgets/type_ahead_field.h"
#include "platform/state/provider_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin::convo {

using global::Theme;

TeamForm::TeamForm(platform::ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("teamForm"));
    setAccessibleName(QStringLiteral("Create New Team"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 8, 20, 16);
    column->setSpacing(12);
    column->addWidget(buildNameField());
    column->addWidget(buildMemberField());
    column->addStretch(1);

    auto *footer = new QHBoxLayout;
    footer->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Theme::setButtonVariant(cancel, Theme::ButtonVariant::Text);
    m_create = new QPushButton(QStringLiteral("Create Team"), this);
    Theme::setButtonVariant(m_create, Theme::ButtonVariant::Filled);
    m_create->setDefault(true);
    footer->addWidget(cancel);
    footer->addWidget(m_create);
    column->addLayout(footer);
    // Leaves without a team, so that the caller of open gets none. Outside a ChatDialog there is
    // nothing to close and the click does nothing.
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (ChatDialog *dialog = ChatDialog::of(this))
            dialog->dismiss();
    });
    connect(m_create, &QPushButton::clicked, this, [this] { submit(); });
}

QWidget *TeamForm::buildNameField()
{
    auto *box = new QWidget(this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *label = global::makeLabel(QStringLiteral("Team Name"), box);
    m_name = new QLineEdit(box);
    m_name->setObjectName(QStringLiteral("teamName"));
    m_name->setAccessibleName(QStringLiteral("Team Name"));
    global::addLeadingIcon(m_name, QStringLiteral("account-multiple"), QStringLiteral("Team Name"));
    label->setBuddy(m_name);
    // Starts empty; submit writes "Required" here or empties it again.
    m_nameError = global::makeLabel(QString(), box);
    m_nameError->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::colors().error.name()));
    global::reserveLine(m_nameError);
    layout->addWidget(label);
    layout->addWidget(m_name);
    layout->addWidget(m_nameError);
    return box;
}

QWidget *TeamForm::buildMemberField()
{
    auto *box = new QWidget(this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *label = global::makeLabel(QStringLiteral("Add Team Members"), box);
    m_picker = new global::TypeAheadField(box);
    m_picker->setObjectName(QStringLiteral("teamMembers"));
    m_picker->setAccessibleName(QStringLiteral("Add Team Members"));
    global::addLeadingIcon(
        m_picker, QStringLiteral("account-plus"), QStringLiteral("Add Team Members"));
    m_picker->setPromptText(QStringLiteral("Start typing to search for members"));
    m_picker->setEmptyText(QStringLiteral("No users match your search"));
    m_picker->setErrorText(QStringLiteral("Error: %1"));
    m_picker->setAfterChoice(global::TypeAheadField::AfterChoice::Cleared);
    label->setBuddy(m_picker);
    // The suggestion function holds the container's address and not the form, so it needs no
    // living form; the container must outlive the field.
    platform::ProviderContainer *held = &m_container;
    m_picker->setSuggestionFunction([held](QString text) {
        return otherMemberSuggestions(held->read(chatServiceProvider),
                                      std::move(text),
                                      {false, global::SuggestionPicture::Letter});
    });
    connect(m_picker,
            &global::TypeAheadField::suggestionChosen,
            this,
            [this](const global::Suggestion &chosen) {
                // A suggestion carries the user's id in data and the name to show in title.
                addMember(chosen.data.toString(), chosen.title);
            });
    m_chipBox = new QWidget(box);
    m_chips = new core::FlowLayout(m_chipBox, 8);
    m_chips->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(m_picker);
    layout->addWidget(m_chipBox);
    return box;
}

// Static, so that no form is needed while the caller waits. The wait ends with the team that
// submit gives to finish, or with none after a dismissal.
QCoro::Task<std::optional<Chat>> TeamForm::open(QWidget *origin,
                                                platform::ProviderContainer &container)
{
    ChatDialog *dialog = ChatDialog::open(origin,
                                          QStringLiteral("Create New Team"),
                                          new TeamForm(container),
                                          ChatDialog::capped(600, 1.0, 0.9));
    co_return co_await ChatDialog::result(dialog);
}

void TeamForm::addMember(const QString &id, const QString &name)
{
    // Ids are unique in m_members: picking the same person twice leaves one chip and keeps a role
    // set before.
    for (const Member &member : std::as_const(m_members)) {
        if (member.id() == id)
            return;
    }
    m_members.append(
        Member(id, std::nullopt, name, std::nullopt, QStringLiteral("Member"), std::nullopt));
    showChips();
}

void TeamForm::removeMember(const QString &id)
{
    m_members.removeIf([&id](const Member &member) { return member.id() == id; });
    showChips();
}

void TeamForm::setRole(const QString &id, const QString &role)
{
    // A match is replaced by a whole new Member that differs in its role alone. An unknown id
    // changes nothing.
    for (Member &member : m_members) {
        if (member.id() == id)
            member = Member(member.id(),
                            member.memberId(),
                            member.name(),
                            member.email(),
                            role,
                            member.profilePicture());
    }
    showChips();
}

// A member "Ann" with the role "Admin" gives "Ann (Admin)". Text i belongs to member i, which
// showChips relies on.
QStringList TeamForm::chipTexts() const
{
    QStringList texts;
    for (const Member &member : m_members)
        texts.append(member.name() + QStringLiteral(" (") + member.role() + QLatin1Char(')'));
    return texts;
}

void TeamForm::showChips()
{
    // takeAt hands the item over to the caller, and a layout item does not own its widget, so both
    // are deleted, the widget first while the item can still name it.
    while (QLayoutItem *item = m_chips->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QStringList texts = chipTexts();
    for (qsizetype i = 0; i < m_members.size(); ++i) {
        // Copied, because the handlers below run long after this loop, when the list may have
        // changed and an index or reference would no longer fit.
        const QString id = m_members.at(i).id();
        auto *chip = new global::Chip(texts.at(i), m_chipBox);
        chip->setClosable(true);
        chip->setAccessibleName(texts.at(i));
        chip->setToolTip(QStringLiteral("Change Role"));
        m_chips->addWidget(chip);
        connect(chip, &global::Chip::closeRequested, this, [this, id] { removeMember(id); });
        connect(chip, &global::Chip::clicked, this, [this, id] { openRoleDialog(id); });
    }
    // Another number of chips can need another number of rows, so the parent layout has to ask for
    // the size again.
    m_chipBox->updateGeometry();
}

void TeamForm::openRoleDialog(const QString &id)
{
    auto *content = new QWidget;
    content->setAccessibleName(QStringLiteral("Change Role"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(12, 0, 12, 12);
    // The role dialog may still be open when the form is gone; the choice is then dropped and the
    // dialog just closes.
    QPointer<TeamForm> self(this);
    for (const QString &role :
         {QStringLiteral("Admin"), QStringLiteral("Moderator"), QStringLiteral("Member")}) {
        auto *choice = new QPushButton(role, content);
        Theme::setButtonVariant(choice, Theme::ButtonVariant::Text);
        layout->addWidget(choice);
        // The connection is tied to content and ends with it. The id and the role are copied,
        // since both the argument and the loop's list are gone by the time of a click.
        connect(choice, &QPushButton::clicked, content, [content, self, id, role] {
            if (self)
                self->setRole(id, role);
            if (ChatDialog *dialog = ChatDialog::of(content))
                dialog->dismiss();
        });
    }
    ChatDialog::open(
        this, QStringLiteral("Change Role"), content, ChatDialog::capped(320, 0.9, 0.9));
}

// Runs as a coroutine whose task the click handler drops, so a failure is shown here rather than
// passed on.
QCoro::Task<> TeamForm::submit()
{
    // Stops a second call while one is under way, even a direct one that does not go through the
    // disabled button.
    if (m_submitting)
        co_return;
    const QString name = m_name->text().trimmed();
    // A name of blanks alone counts as empty after trimming. With the name "Ops" and one member
    // this label stays empty, and only the message below tells what is lacking.
    m_nameError->setText(name.isEmpty() ? QStringLiteral("Required") : QString());
    if (name.isEmpty() || m_members.size() < 2) {
        global::AppFrame::showMessage(this,
                                      QStringLiteral("Enter a name and select at least 2 members"));
        co_return;
    }
    // Both locals live in the coroutine's frame, so they can still be used after the form is
    // destroyed, when m_container cannot.
    QPointer<TeamForm> self(this);
    platform::ProviderContainer *container = &m_container;
    m_submitting = true;
    m_create->setEnabled(false);
    try {
        const QByteArray key = co_await container->future(global::encryptionKeyProvider);
        if (!self)
            co_return;
        // Takes copies of the name and the members, so that chips changed during the request do
        // not alter the team being created.
        auto params =
            std::make_shared<const CreateTeamParams>(CreateTeamParams{name, m_members, key});
        const Chat team = co_await container->future(createTeamProvider(params));
        // Comes before the check of self: the team exists now, so the list must reload even if the
        // form was closed meanwhile.
        container->invalidate(getTeamsProvider);
        if (!self)
            co_return;
        // The form is put back in order before finish, as closing the dialog may end the form's
        // life.
        m_submitting = false;
        m_create->setEnabled(true);
        if (ChatDialog *dialog = ChatDialog::of(this))
            dialog->finish(team);
    } catch (...) {
        // Unlocks the form with its input kept, so that the user can try again. If the form is
        // gone, there is nowhere to show the failure.
        if (self) {
            m_submitting = false;
            m_create->setEnabled(true);
            global::AppFrame::showMessage(
                this, QStringLiteral("Error creating team: ") + global::currentShownFailureText());
        }
    }
}

} // namespace pelorin::convo
