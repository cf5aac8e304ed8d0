/*
 * Builds the dialog for a new board and hands its input to the board service. The constructor lays
 * out the fields and wires the submit button to submitForm(), which checks the two text fields,
 * wraps the service call in a lambda and passes it to save() together with the follow-up work and
 * the success text. The container reference is kept for the dialog's whole life, so the container
 * has to outlive it.
 */
#include "board_form.h"

#include "board/services/board_providers.h"
#include "board/widgets/form_field.h"
#include "board/widgets/member_picker.h"
#include "platform/state/provider_container.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <tuple>

namespace pelorin::board {

BoardForm::BoardForm(QWidget *origin, platform::ProviderContainer &container)
    : BoardDialog(origin, QStringLiteral("Create New Board"), Sizing{600, 0.9})
    , m_container(container)
{
    setObjectName(QStringLiteral("BoardForm"));
    QVBoxLayout *body = bodyLayout();
    std::tie(m_name, m_nameField) =
        addNameField(QStringLiteral("view-dashboard"), QStringLiteral("Board Name"));
    m_description = new QPlainTextEdit(this);
    m_description->setTabChangesFocus(true);
    // Room for five text lines plus 24 pixels: a line spacing of 16 gives 16 * 5 + 24 = 104.
    m_description->setFixedHeight(m_description->fontMetrics().lineSpacing() * 5 + 24);
    m_descriptionField = new FormField(QStringLiteral("Board Description"), m_description, this);
    body->addWidget(m_descriptionField);
    platform::ProviderContainer *scope = &container;
    m_members = new MemberPicker(
        [scope](QString text) {
            return scope->read(boardServiceProvider)->getOtherMembersUsers(text);
        },
        this);
    body->addWidget(new FormField(QStringLiteral("Assign Members"), m_members, this));
    m_submit = addSubmitButtons(QStringLiteral("Create Board"), [this] { submitForm(); });
}

QCoro::Task<> BoardForm::submitForm()
{
    // Both results are stored before they are tested. Joining the calls with || would skip the
    // description's check whenever the name's check fails.
    const bool nameFilled = m_nameField->checkFilled();
    const bool descriptionFilled = m_descriptionField->checkFilled();
    if (!nameFilled || !descriptionFilled)
        co_return;
    platform::ProviderContainer *scope = &m_container;
    // The fields are read when save() runs this lambda, not when it is created, so it needs the
    // form to be alive at that moment.
    auto write = [this, scope] {
        return scope->read(boardServiceProvider)
            ->createBoard(
                m_name->text().trimmed(), m_description->toPlainText().trimmed(), m_members->ids());
    };
    // Listed at once in the switcher; the selection stays as it is.
    co_await save(
        scope,
        std::move(write),
        [scope] { scope->refresh(boardListProvider); },
        QStringLiteral("Board created successfully"));
}

} // namespace pelorin::board
