/*
 * Builds a form of three checked fields and hands the entered name and address to a callback.
 * Pressing Connect makes connectAccount() read the fields, validate() judge the texts without
 * touching a widget, and showErrors() put the outcome under the fields. If a check fails, the
 * dialog stays open with the focus in the first failing field; otherwise the callback runs and the
 * dialog is accepted. The password takes part in the check but is not in the account passed on.
 */
#include "connect_email_account_dialog.h"

#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "mail/widgets/mail_look.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin::mail {

namespace {
// Appends caption, field and a hidden error label to the layout. The field is returned and the
// label comes back through error, which is written at once and so must not be null.
QLineEdit *addCheckedField(QVBoxLayout *layout,
                           const QString &label,
                           global::PlainLabel **error,
                           QWidget *parent)
{
    auto *caption = global::makeLabel(label, parent);
    caption->setFont(MailLook::font(13, QFont::Medium));
    auto *field = new QLineEdit(parent);
    field->setAccessibleName(label);
    caption->setBuddy(field);
    *error = global::makeLabel(QString(), parent, true);
    (*error)->setFont(MailLook::font(12));
    (*error)->setStyleSheet(QStringLiteral("color: %1;").arg(MailLook::danger().name()));
    (*error)->hide();
    layout->addWidget(caption);
    layout->addSpacing(4);
    layout->addWidget(field);
    layout->addWidget(*error);
    layout->addSpacing(12);
    return field;
}
} // namespace

ConnectEmailAccountDialog::ConnectEmailAccountDialog(
    std::function<void(const EmailAccount &)> onConnect, QWidget *parent)
    : FormDialog(QStringLiteral("Connect New Email Account"), parent)
    , m_onConnect(std::move(onConnect))
{
    setObjectName(QStringLiteral("connectEmailAccountDialog"));
    // The mail frame's font and blue buttons, inside the kit's frame.
    MailLook::apply(panel());

    QVBoxLayout *layout = contentLayout();
    // addCheckedField() sets its own gaps of 4 and 12; the layout's spacing would be added on top.
    layout->setSpacing(0);
    m_name = addCheckedField(layout, QStringLiteral("Account Name"), &m_nameError, panel());
    m_name->setObjectName(QStringLiteral("accountNameField"));
    m_email = addCheckedField(layout, QStringLiteral("Email Address"), &m_emailError, panel());
    m_email->setObjectName(QStringLiteral("accountEmailField"));
    m_password = addCheckedField(layout, QStringLiteral("Password"), &m_passwordError, panel());
    m_password->setObjectName(QStringLiteral("accountPasswordField"));
    m_password->setEchoMode(QLineEdit::Password);

    m_cancel = addButton(QStringLiteral("Cancel"));
    m_connect = addButton(QStringLiteral("Connect"), true);
    m_connect->setDefault(true);
    connect(m_connect, &QPushButton::clicked, this, &ConnectEmailAccountDialog::connectAccount);
    // The password is only ever checked for presence; it leaves no copy behind, however the
    // dialog closes.
    connect(this, &PanelDialog::closed, m_password, &QLineEdit::clear);
}

ConnectEmailAccountDialog::Errors ConnectEmailAccountDialog::validate(const QString &name,
                                                                      const QString &email,
                                                                      const QString &password)
{
    // Each field is judged by itself, so one press can report several. An empty name, "team" and
    // "x" give "Please enter a name" and "Please enter a valid email", with no password error. An
    // address only needs an "@" somewhere, so "a@" passes.
    Errors errors;
    if (name.isEmpty())
        errors.name = QStringLiteral("Please enter a name");
    if (email.isEmpty())
        errors.email = QStringLiteral("Please enter an email");
    else if (!email.contains(QLatin1Char('@')))
        errors.email = QStringLiteral("Please enter a valid email");
    if (password.isEmpty())
        errors.password = QStringLiteral("Please enter a password");
    return errors;
}

ConnectEmailAccountDialog::Errors ConnectEmailAccountDialog::shownErrors() const
{
    // isHidden() looks at the label's own state. isVisible() would also be false while the dialog
    // itself is not on screen and so lose the errors.
    return {m_nameError->isHidden() ? QString() : m_nameError->text(),
            m_emailError->isHidden() ? QString() : m_emailError->text(),
            m_passwordError->isHidden() ? QString() : m_passwordError->text()};
}

void ConnectEmailAccountDialog::showErrors(const Errors &errors)
{
    const std::pair<global::PlainLabel *, QString> shown[] = {
        {m_nameError, errors.name},
        {m_emailError, errors.email},
        {m_passwordError, errors.password},
    };
    for (const auto &[label, text] : shown) {
        label->setText(text);
        // A passing field's label is hidden, so it takes no room, and a message from an earlier
        // press goes away once its field is right.
        label->setVisible(!text.isEmpty());
    }
    // Ties each message to its field for screen readers; an empty text clears the former one.
    m_name->setAccessibleDescription(errors.name);
    m_email->setAccessibleDescription(errors.email);
    m_password->setAccessibleDescription(errors.password);
}

void ConnectEmailAccountDialog::connectAccount()
{
    const Errors errors = validate(m_name->text(), m_email->text(), m_password->text());
    // Done before the result is tested, so a passing check clears old messages too.
    showErrors(errors);
    if (!errors.isEmpty()) {
        // Goes from top to bottom. The last branch needs no test: with name and address right,
        // only the password can have failed.
        if (!errors.name.isEmpty())
            m_name->setFocus();
        else if (!errors.email.isEmpty())
            m_email->setFocus();
        else
            m_password->setFocus();
        return;
    }
    const EmailAccount account{m_name->text(), m_email->text()};
    // Calling an empty std::function would throw; without a callback the dialog just closes as
    // accepted.
    if (m_onConnect)
        m_onConnect(account);
    accept();
}

} // namespace pelorin::mail
