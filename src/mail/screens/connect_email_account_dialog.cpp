#include "connect_email_account_dialog.h"

#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "mail/widgets/mail_look.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace pelorin::mail {

namespace {
QLineEdit *
addField(QVBoxLayout *layout, const QString &label, global::PlainLabel **error, QWidget *parent)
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
    : QDialog(parent)
    , m_onConnect(std::move(onConnect))
{
    setObjectName(QStringLiteral("connectEmailAccountDialog"));
    setWindowTitle(QStringLiteral("Connect New Email Account"));
    setAccessibleName(QStringLiteral("Connect New Email Account"));
    setModal(true);
    MailLook::apply(this);
    setMinimumWidth(420);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(0);
    auto *title = global::makeLabel(QStringLiteral("Connect New Email Account"), this, true);
    title->setFont(MailLook::font(20, QFont::Bold));
    layout->addWidget(title);
    layout->addSpacing(20);

    m_name = addField(layout, QStringLiteral("Account Name"), &m_nameError, this);
    m_name->setObjectName(QStringLiteral("accountNameField"));
    m_email = addField(layout, QStringLiteral("Email Address"), &m_emailError, this);
    m_email->setObjectName(QStringLiteral("accountEmailField"));
    m_password = addField(layout, QStringLiteral("Password"), &m_passwordError, this);
    m_password->setObjectName(QStringLiteral("accountPasswordField"));
    m_password->setEchoMode(QLineEdit::Password);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setAccessibleName(QStringLiteral("Cancel"));
    m_cancel->setAutoDefault(false);
    global::Theme::setButtonVariant(m_cancel, global::Theme::ButtonVariant::Text);
    m_connect = new QPushButton(QStringLiteral("Connect"), this);
    m_connect->setAccessibleName(QStringLiteral("Connect"));
    m_connect->setDefault(true);
    global::Theme::setButtonVariant(m_connect, global::Theme::ButtonVariant::Filled);
    actions->addWidget(m_cancel);
    actions->addWidget(m_connect);
    layout->addSpacing(4);
    layout->addLayout(actions);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_connect, &QPushButton::clicked, this, &ConnectEmailAccountDialog::connectAccount);
}

ConnectEmailAccountDialog::Errors ConnectEmailAccountDialog::validate(const QString &name,
                                                                      const QString &email,
                                                                      const QString &password)
{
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
        label->setVisible(!text.isEmpty());
    }
    m_name->setAccessibleDescription(errors.name);
    m_email->setAccessibleDescription(errors.email);
    m_password->setAccessibleDescription(errors.password);
    adjustSize();
}

void ConnectEmailAccountDialog::connectAccount()
{
    const Errors errors = validate(m_name->text(), m_email->text(), m_password->text());
    showErrors(errors);
    if (!errors.isEmpty()) {
        if (!errors.name.isEmpty())
            m_name->setFocus();
        else if (!errors.email.isEmpty())
            m_email->setFocus();
        else
            m_password->setFocus();
        return;
    }
    const EmailAccount account{m_name->text(), m_email->text()};
    if (m_onConnect)
        m_onConnect(account);
    accept();
}

void ConnectEmailAccountDialog::done(int result)
{
    // The password is only ever checked for presence; it leaves no copy behind.
    m_password->clear();
    QDialog::done(result);
}

} // namespace pelorin::mail
