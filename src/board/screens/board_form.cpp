#include "board_form.h"

#include "board/services/board_providers.h"
#include "board/widgets/form_field.h"
#include "board/widgets/member_picker.h"
#include "global/services/secure_storage.h"
#include "global/utils/app_exception.h"
#include "global/widgets/icon_font.h"
#include "platform/state/provider_container.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace pelorin::board {

BoardForm::BoardForm(QWidget *origin, platform::ProviderContainer &container)
    : BoardDialog(origin, QStringLiteral("Create New Board"), Sizing{600, 0.9})
    , m_container(container)
{
    setObjectName(QStringLiteral("BoardForm"));
    QVBoxLayout *body = bodyLayout();
    m_name = new QLineEdit(this);
    m_name
        ->addAction(global::IconFont::icon(QStringLiteral("view-dashboard"), {}, 20),
                    QLineEdit::LeadingPosition)
        ->setText(QStringLiteral("Board Name"));
    m_nameField = new FormField(QStringLiteral("Board Name"), m_name, this);
    body->addWidget(m_nameField);
    m_description = new QPlainTextEdit(this);
    m_description->setTabChangesFocus(true);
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
    addCancelButton();
    m_submit = addPrimaryButton(QStringLiteral("Create Board"));
    connect(m_submit, &QPushButton::clicked, this, [this] { submitForm(); });
}

BoardForm *BoardForm::openOver(QWidget *origin, platform::ProviderContainer &container)
{
    auto *form = new BoardForm(origin, container);
    form->open();
    return form;
}

QCoro::Task<> BoardForm::submitForm()
{
    QPointer<BoardForm> self(this);
    const bool nameMissing = m_name->text().isEmpty();
    const bool descriptionMissing = m_description->toPlainText().isEmpty();
    m_nameField->setError(nameMissing ? QStringLiteral("Required field") : QString());
    m_descriptionField->setError(descriptionMissing ? QStringLiteral("Required field") : QString());
    if (nameMissing || descriptionMissing)
        co_return;
    platform::ProviderContainer *scope = &m_container;
    try {
        co_await scope->future(global::encryptionKeyProvider);
        if (!self || !self->isOpen())
            co_return;
        co_await scope->read(boardServiceProvider)
            ->createBoard(
                m_name->text().trimmed(), m_description->toPlainText().trimmed(), m_members->ids());
        if (!self || !self->isOpen())
            co_return;
        // Listed at once in the switcher; the selection stays as it is.
        scope->refresh(boardListProvider);
        showMessage(QStringLiteral("Board created successfully"), global::MessageKind::Success);
        dismiss();
    } catch (...) {
        const QString text = global::currentShownFailureText();
        if (self && self->isOpen())
            self->showMessage(QStringLiteral("Error: ") + text, global::MessageKind::Error);
    }
}

} // namespace pelorin::board
